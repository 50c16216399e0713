#include "uPagedQueryModel.h"

#include "EDatabaseError.h"
#include "uDM.h"
#include "uResources.h"

#include <algorithm>

namespace {

TRows Run(const TStatement& statement)
{
    if (!DM)
        throw EDatabaseError(ResStr(TRes::DbNotConnected));
    return DM->Select(statement.Sql, statement.Binds);
}

TLazyRows RunLazily(const TStatement& statement)
{
    if (!DM)
        throw EDatabaseError(ResStr(TRes::DbNotConnected));
    return DM->SelectLazily(statement.Sql, statement.Binds);
}

// "(a, b) > (?, ?)", or "a > ?" for one key.
QString Compare(const QStringList& keys, const QString& op)
{
    if (keys.size() == 1)
        return QStringLiteral("%1 %2 ?").arg(keys.first(), op);
    const QStringList marks(keys.size(), QStringLiteral("?"));
    return QStringLiteral("(%1) %2 (%3)").arg(keys.join(QStringLiteral(", ")), op, marks.join(QStringLiteral(", ")));
}

// How the key's value is read, to be bound again.
const QString& ValueOf(const TSortKey& key)
{
    return key.Value.isEmpty() ? key.Expression : key.Value;
}

// The items of a column list, split at the commas outside parentheses.
QStringList ColumnItems(const QString& columns)
{
    QStringList items;
    int depth = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const QChar ch = columns[i];
        if (ch == QLatin1Char('('))
            ++depth;
        else if (ch == QLatin1Char(')'))
            --depth;
        else if (ch == QLatin1Char(',') && depth == 0) {
            items << columns.mid(start, i - start).trimmed();
            start = i + 1;
        }
    }
    items << columns.mid(start).trimmed();
    return items;
}

// A page's size is written into the statement: the server then plans it
// once, where a bound LIMIT has it planned anew at every run. Other limits
// and the rows skipped are bound, so that they make no statement each.
void Limit(TStatement& statement, int limit, int skip)
{
    if (limit == TPagedQueryModel::PageRows && skip == 0) {
        statement.Sql += QStringLiteral(" LIMIT %1").arg(limit);
        return;
    }
    statement.Sql += QStringLiteral(" LIMIT ? OFFSET ?");
    statement.Binds << limit << skip;
}

bool SameColumns(const QSqlRecord& a, const QSqlRecord& b)
{
    if (a.count() != b.count())
        return false;
    for (int c = 0; c < a.count(); ++c)
        if (a.fieldName(c) != b.fieldName(c))
            return false;
    return true;
}

} // namespace

void TPagedQueryModel::OpenQuery(const TPagedQuery& query)
{
    // Read before the reset, so that a failure leaves the list as it was.
    const TPagedQuery before = m_query;
    const QList<int> keysBefore = m_keyAt;
    m_query = query;
    // A key that is one of the columns is read once, as that column; the
    // others follow the columns.
    const QStringList items = ColumnItems(query.Columns);
    const int itemsBefore = m_columnItems;
    m_columnItems = int(items.size());
    m_keyAt.clear();
    int extra = 0;
    for (const TSortKey& key : query.Keys) {
        const int column = int(items.indexOf(ValueOf(key)));
        m_keyAt << (column >= 0 ? column : int(items.size()) + extra++);
    }
    TPage page;
    try {
        page = ReadRows({}, true, PageRows);
    } catch (...) {
        m_query = before;
        m_keyAt = keysBefore;
        m_columnItems = itemsBefore;
        throw;
    }
    QSqlRecord columns = page.Columns;
    for (int k = 0; k < extra && !columns.isEmpty(); ++k)
        columns.remove(columns.count() - 1);
    beginResetModel();
    if (!SameColumns(m_columns, columns))
        m_titles.clear();
    m_columns = columns;
    // The rows held before go after the reset; their nodes hold the new ones.
    std::map<int, THeld> held;
    held.swap(m_rows);
    m_keys.clear();
    m_placed.reset();
    for (int row = 0; row < page.Rows.size(); ++row) {
        if (held.empty()) {
            m_rows.emplace_hint(m_rows.end(), row, std::move(page.Rows[row]));
            continue;
        }
        auto node = held.extract(held.begin());
        node.key() = row;
        node.mapped() = std::move(page.Rows[row]);
        m_rows.insert(m_rows.end(), std::move(node));
    }
    m_rowCount = int(page.Rows.size());
    m_end = page.Rows.size() < PageRows ? m_rowCount : -1;
    endResetModel();
}

void TPagedQueryModel::Refresh()
{
    OpenQuery(m_query);
}

bool TPagedQueryModel::EngineNullsFirst(bool forward) const
{
    // SQLite puts NULL below every value, PostgreSQL above.
    const bool nullsLow = !(DM && DM->IsPostgres());
    return (nullsLow != m_query.Descending) == forward;
}

QList<bool> TPagedQueryModel::Stretches(bool forward) const
{
    if (m_query.Keys.isEmpty() || !m_query.Keys.first().Nullable)
        return {false};
    // NULL sorts below every value on both engines, as SQLite sorts it. Where
    // the engine puts it elsewhere (PostgreSQL: above every value) each
    // stretch is read by a statement of its own.
    const bool nullsFirst = m_query.Descending != forward;
    return nullsFirst ? QList<bool>{true, false} : QList<bool>{false, true};
}

QList<TStatement> TPagedQueryModel::Stretch(std::optional<bool> nulls, const std::optional<TBound>& from,
                                            bool forward, bool count, const std::optional<TBound>& until) const
{
    // No stretch given: every row, in the engine's own order.
    const bool nullable = m_query.Keys.first().Nullable && nulls.has_value();
    // In the stretch of NULL first keys the other keys order the rows.
    const int skipped = nulls.value_or(false) ? 1 : 0;
    QStringList keys;
    for (int k = skipped; k < m_query.Keys.size(); ++k)
        keys << m_query.Keys[k].Expression;
    QStringList conditions;
    if (!m_query.Where.isEmpty())
        conditions << QStringLiteral("(%1)").arg(m_query.Where);
    if (nullable)
        conditions << m_query.Keys.first().Expression
                + (*nulls ? QStringLiteral(" IS NULL") : QStringLiteral(" IS NOT NULL"));
    const bool ascending = forward != m_query.Descending;
    QVariantList binds = m_query.Binds;
    if (until) {
        const QString op = ascending ? QStringLiteral("<") : QStringLiteral(">");
        const QVariantList values = until->Key.mid(skipped);
        if (DM && DM->IsPostgres()) {
            conditions << Compare(keys, op);
            binds += values;
        } else {
            // SQLite ends its walk only at a bound on the first key; the row
            // value, kept off the index by a unary +, then cuts exactly.
            QStringList filtered = keys;
            for (QString& key : filtered)
                key.prepend(QLatin1Char('+'));
            conditions << QStringLiteral("%1 %2= ?").arg(keys.first(), op) << Compare(filtered, op);
            binds << values.first();
            binds += values;
        }
    }
    QString select;
    if (count) {
        select = QStringLiteral("SELECT COUNT(*) %1 WHERE ").arg(m_query.From);
    } else {
        QString values;
        for (int k = 0; k < m_query.Keys.size(); ++k) {
            if (m_keyAt.value(k, m_columnItems) >= m_columnItems)
                values += QStringLiteral(", %1 AS PAGE_KEY_%2").arg(ValueOf(m_query.Keys[k])).arg(k);
        }
        select = QStringLiteral("SELECT %1%2 %3 WHERE ").arg(m_query.Columns, values, m_query.From);
    }
    // A part orders by the keys it does not hold equal: SQLite would sort
    // rather than see that a key equal to a value orders nothing.
    const auto statement = [&](const QStringList& bounds, const QVariantList& values, int equal) {
        const QStringList all = conditions + bounds;
        QString sql = select + (all.isEmpty() ? QStringLiteral("1 = 1") : all.join(QStringLiteral(" AND ")));
        if (!count) {
            QStringList order;
            for (int k = equal; k < keys.size(); ++k)
                order << keys[k] + (ascending ? QStringLiteral(" ASC") : QStringLiteral(" DESC"));
            sql += QStringLiteral(" ORDER BY %1").arg(order.join(QStringLiteral(", ")));
        }
        return TStatement{sql, binds + values};
    };
    if (!from)
        return {statement({}, {}, 0)};
    const QString op = ascending ? QStringLiteral(">") : QStringLiteral("<");
    const QVariantList values = from->Key.mid(skipped);
    // The server walks its index from a row value; SQLite only from a bound
    // on one key, so there the rows after it are read in parts: those equal
    // to it in every key but the last, then in all but the last two, ...
    if (keys.size() == 1 || (DM && DM->IsPostgres()))
        return {statement({Compare(keys, op + (from->Inclusive ? QStringLiteral("=") : QString()))}, values, 0)};
    QList<TStatement> parts;
    for (int j = int(keys.size()) - 1; j >= 0; --j) {
        QStringList bounds;
        for (int k = 0; k < j; ++k)
            bounds << keys[k] + QStringLiteral(" = ?");
        bounds << QStringLiteral("%1 %2 ?").arg(
            keys[j], op + (from->Inclusive && j == keys.size() - 1 ? QStringLiteral("=") : QString()));
        parts << statement(bounds, values.mid(0, j + 1), j);
    }
    return parts;
}

TPagedQueryModel::TPage TPagedQueryModel::ReadRows(const std::optional<TBound>& from, bool forward, int limit, int skip,
                                 const std::optional<TBound>& until) const
{
    QList<std::optional<bool>> stretches;
    for (const bool nulls : Stretches(forward))
        stretches << nulls;
    // From the list's start the engine's own order reads both stretches in
    // one statement, when it puts them as the list does.
    if (!from && !until && stretches.size() > 1 && stretches.first() == EngineNullsFirst(forward))
        stretches = {std::nullopt};
    const int first = from && stretches.size() > 1 ? int(stretches.indexOf(from->Key.value(0).isNull())) : 0;
    const int last =
        until && stretches.size() > 1 ? int(stretches.indexOf(until->Key.value(0).isNull())) : int(stretches.size()) - 1;
    TPage rows;
    for (int s = first; s <= last; ++s) {
        const std::optional<TBound> after = s == first ? from : std::nullopt;
        const std::optional<TBound> before = s == last ? until : std::nullopt;
        const QList<TStatement> parts = Stretch(stretches[s], after, forward, false, before);
        for (int p = 0; p < parts.size() && rows.Rows.size() < limit; ++p) {
            TStatement part = parts[p];
            Limit(part, int(limit - rows.Rows.size()), skip);
            const TLazyRows read = RunLazily(part);
            if (rows.Columns.isEmpty())
                rows.Columns = read.Columns;
            const int count = read.Rows->Count();
            if (count == 0 && skip > 0) {
                // The rows skipped go on into the next part.
                const TRows counted = Run(Stretch(stretches[s], after, forward, true, before)[p]);
                skip = std::max(0, skip - (counted.Values.isEmpty() ? 0 : counted.Values.first().value(0).toInt()));
                continue;
            }
            skip = 0;
            rows.Rows.reserve(rows.Rows.size() + count);
            for (int r = 0; r < count; ++r)
                rows.Rows.append({read.Rows, r, {}});
        }
    }
    return rows;
}

QList<TStatement> TPagedQueryModel::CountsBefore(const TKey& key) const
{
    const QList<bool> stretches = Stretches(false);
    const int first = stretches.size() > 1 ? int(stretches.indexOf(key.value(0).isNull())) : 0;
    QList<TStatement> counts;
    for (int s = first; s < stretches.size(); ++s) {
        const std::optional<TBound> after = s == first ? std::optional<TBound>(TBound{key, false}) : std::nullopt;
        counts << Stretch(stretches[s], after, false, true);
    }
    return counts;
}

int TPagedQueryModel::CountBefore(const TKey& key) const
{
    int rows = 0;
    for (const TStatement& count : CountsBefore(key)) {
        const TRows counted = Run(count);
        rows += counted.Values.isEmpty() ? 0 : counted.Values.first().value(0).toInt();
    }
    return rows;
}

QList<TStatement> TPagedQueryModel::CountBeforeRow(int row) const
{
    const std::optional<TKey> key = KeyAt(row);
    return key ? CountsBefore(*key) : QList<TStatement>{};
}

QList<TStatement> TPagedQueryModel::PageAfter(int row) const
{
    const std::optional<TKey> key = row < 0 ? std::nullopt : KeyAt(row);
    const std::optional<TBound> after = key ? std::optional<TBound>(TBound{*key, false}) : std::nullopt;
    const bool nulls = after && m_query.Keys.first().Nullable && after->Key.value(0).isNull();
    QList<TStatement> parts = Stretch(nulls, after, true, false);
    for (TStatement& part : parts)
        Limit(part, PageRows, 0);
    return parts;
}

QVariant TPagedQueryModel::HeldValue(const THeld& held, int column)
{
    return held.Read ? held.Read->Value(held.At, column) : held.Values.value(column);
}

TPagedQueryModel::TKey TPagedQueryModel::KeyOf(const THeld& held) const
{
    TKey key;
    key.reserve(m_keyAt.size());
    for (const int at : m_keyAt)
        key << HeldValue(held, at);
    return key;
}

std::optional<TPagedQueryModel::TKey> TPagedQueryModel::KeyAt(int row) const
{
    const auto held = m_rows.find(row);
    if (held != m_rows.end())
        return KeyOf(held->second);
    const auto kept = m_keys.find(row);
    if (kept != m_keys.end())
        return kept->second;
    if (m_placed && m_placed->first == row)
        return m_placed->second;
    return std::nullopt;
}

void TPagedQueryModel::Hold(int row, const QList<THeld>& rows, bool down) const
{
    for (int i = 0; i < rows.size(); ++i) {
        const int at = down ? row - i : row + i;
        m_rows.insert_or_assign(at, rows[i]);
        m_keys.erase(at);
    }
}

namespace {

// Moves the map's entries from the row on by delta rows.
template <typename Map>
void ShiftRows(Map& map, int from, int delta)
{
    Map moved;
    for (auto it = map.lower_bound(from); it != map.end();) {
        auto node = map.extract(it++);
        node.key() += delta;
        moved.insert(std::move(node));
    }
    map.merge(moved);
}

} // namespace

int TPagedQueryModel::KnownBelow(int row) const
{
    int known = -1;
    const auto below = [&](const auto& map) {
        const auto it = map.lower_bound(row);
        if (it != map.begin())
            known = std::max(known, std::prev(it)->first);
    };
    below(m_rows);
    below(m_keys);
    if (m_placed && m_placed->first < row)
        known = std::max(known, m_placed->first);
    return known;
}

int TPagedQueryModel::KnownFrom(int row) const
{
    int known = -1;
    const auto from = [&](const auto& map) {
        const auto it = map.lower_bound(row);
        if (it != map.end() && (known < 0 || it->first < known))
            known = it->first;
    };
    from(m_rows);
    from(m_keys);
    if (m_placed && m_placed->first >= row && (known < 0 || m_placed->first < known))
        known = m_placed->first;
    return known;
}

TPagedQueryModel::TEdge TPagedQueryModel::EdgeAt(int row) const
{
    if (row < 0)
        return {};
    return {row, TBound{*KeyAt(row), false}};
}

void TPagedQueryModel::Fill(const TEdge& low, const TEdge& high, bool forward, int want) const
{
    // Rows between two rows whose keys are known: when this read may take
    // every row between them, it reads on until it has, so that the rows
    // join those two by their keys whatever others wrote since.
    const int gap = high.Row >= 0 ? high.Row - low.Row - 1 : -1;
    const bool closes = gap >= 0 && want >= gap;
    int limit = closes ? gap + PageRows : want;
    const std::optional<TBound>& start = forward ? low.Bound : high.Bound;
    const std::optional<TBound>& until = forward ? high.Bound : low.Bound;
    QList<THeld> rows = ReadRows(start, forward, limit, 0, until).Rows;
    while (closes && rows.size() >= limit) {
        rows += ReadRows(TBound{KeyOf(rows.last()), false}, forward, PageRows, 0, until).Rows;
        limit += PageRows;
    }
    const bool whole = gap >= 0 && rows.size() < limit;
    if (whole && rows.size() != gap)
        Resize(low.Row, high.Row, int(rows.size()));
    if (forward)
        Hold(low.Row + 1, rows, false);
    else
        Hold(whole ? low.Row + int(rows.size()) : high.Row - 1, rows, true);
    if (forward && high.Row < 0) {
        const int end = low.Row + 1 + int(rows.size());
        if (rows.size() < want)
            m_end = end;
        else if (m_end >= 0 && m_end < end)
            m_end = -1;
    }
}

void TPagedQueryModel::Resize(int low, int high, int rows) const
{
    // The rows between were counted, or shown, before other writers added
    // or removed some of them.
    const int delta = rows - (high - low - 1);
    auto* self = const_cast<TPagedQueryModel*>(this);
    const bool shown = high <= m_rowCount;
    if (shown && delta < 0)
        self->beginRemoveRows(QModelIndex(), low + 1, low - delta);
    else if (shown)
        self->beginInsertRows(QModelIndex(), low + 1, low + delta);
    ShiftRows(m_rows, high, delta);
    ShiftRows(m_keys, high, delta);
    if (m_placed && m_placed->first >= high)
        m_placed->first += delta;
    if (m_end >= high)
        m_end += delta;
    if (!shown)
        return;
    self->m_rowCount += delta;
    if (delta < 0)
        self->endRemoveRows();
    else
        self->endInsertRows();
}

void TPagedQueryModel::ReadPage(int page) const
{
    const int lo = page * PageRows;
    const int hi = lo + PageRows;
    const auto dropPage = [&] {
        m_rows.erase(m_rows.lower_bound(lo), m_rows.lower_bound(hi));
        m_keys.erase(m_keys.lower_bound(lo), m_keys.lower_bound(hi));
    };
    if (m_placed && m_placed->first >= lo && m_placed->first < hi) {
        // The placed row's page: the rows before it back from it, then the
        // row and those after it.
        dropPage();
        const int placedAt = m_placed->first;
        if (placedAt > lo)
            Fill(EdgeAt(KnownBelow(lo)), {placedAt, TBound{m_placed->second, false}}, false, placedAt - lo);
        // The rows before it may have moved it.
        const auto [at, key] = *m_placed;
        m_placed.reset();
        Fill({at - 1, TBound{key, true}}, EdgeAt(KnownFrom(at + 1)), true, hi - at);
    } else if (lo > 0 && KeyAt(lo - 1)) {
        dropPage();
        Fill(EdgeAt(lo - 1), EdgeAt(KnownFrom(hi)), true, PageRows);
    } else if (const auto own = lo > 0 ? KeyAt(lo) : std::nullopt) {
        // A page dropped starts again at its first row.
        dropPage();
        Fill({lo - 1, TBound{*own, true}}, EdgeAt(KnownFrom(hi)), true, PageRows);
    } else if (lo == 0) {
        dropPage();
        Fill({}, EdgeAt(KnownFrom(hi)), true, PageRows);
    } else if (KeyAt(hi)) {
        dropPage();
        Fill(EdgeAt(KnownBelow(lo)), EdgeAt(hi), false, PageRows);
    } else {
        // Far from every row read (a jump into rows never read): the rows
        // between are skipped from the nearer known row.
        const int below = KnownBelow(lo);
        const int above = KnownFrom(hi);
        const int skipFrom = lo - below - 1;
        if (above >= 0 && above - hi < skipFrom) {
            const TPage read = ReadRows(TBound{*KeyAt(above), false}, false, PageRows, above - hi);
            dropPage();
            Hold(hi - 1, read.Rows, true);
        } else {
            const std::optional<TBound> from =
                below >= 0 ? std::optional<TBound>(TBound{*KeyAt(below), false}) : std::nullopt;
            const TPage read = ReadRows(from, true, PageRows, skipFrom);
            dropPage();
            Hold(lo, read.Rows, false);
            if (read.Rows.size() < PageRows)
                m_end = lo + int(read.Rows.size());
            else if (m_end >= 0 && m_end < hi)
                m_end = -1;
        }
    }
    DropFarFrom(page);
}

void TPagedQueryModel::DropFarFrom(int page) const
{
    while (int(m_rows.size()) > HeldRows) {
        const int firstPage = m_rows.begin()->first / PageRows;
        const int lastPage = m_rows.rbegin()->first / PageRows;
        const int victim = page - firstPage >= lastPage - page ? firstPage : lastPage;
        if (victim == page)
            return;
        const auto begin = m_rows.lower_bound(victim * PageRows);
        const auto end = m_rows.lower_bound((victim + 1) * PageRows);
        // The keys of the edges stay, so that the pages beside it are read
        // on from them, and the page itself again.
        for (auto it = begin; it != end; ++it) {
            const int row = it->first;
            const bool edge = it == begin || std::next(it) == end || !m_rows.count(row - 1) || !m_rows.count(row + 1);
            if (edge)
                m_keys[row] = KeyOf(it->second);
        }
        m_rows.erase(begin, end);
    }
}

void TPagedQueryModel::ReadRow(int row) const
{
    if (row >= 0 && row < m_rowCount && !Known(row))
        ReadPage(row / PageRows);
}

int TPagedQueryModel::LocateID(int id)
{
    for (const auto& [row, held] : m_rows) {
        if (row < m_rowCount && HeldValue(held, m_keyAt.last()).toLongLong() == id)
            return row;
    }
    // The ID's keys, then how many rows stand before them.
    QStringList values;
    for (const TSortKey& key : m_query.Keys)
        values << ValueOf(key);
    QString where = m_query.Where.isEmpty() ? QString() : QStringLiteral("(%1) AND ").arg(m_query.Where);
    const TRows found =
        Run({QStringLiteral("SELECT %1 %2 WHERE %3%4 = ?")
                 .arg(values.join(QStringLiteral(", ")), m_query.From, where, m_query.Keys.last().Expression),
             m_query.Binds + QVariantList{id}});
    if (found.Values.isEmpty())
        return -1;
    const TKey key = found.Values.first();
    const int row = CountBefore(key);
    // Rows held on its page may stand elsewhere by now: the page is read
    // again around it when it is shown.
    const int lo = row - row % PageRows;
    m_rows.erase(m_rows.lower_bound(lo), m_rows.lower_bound(lo + PageRows));
    m_keys.erase(m_keys.lower_bound(lo), m_keys.lower_bound(lo + PageRows));
    m_placed = std::make_pair(row, key);
    if (m_end >= 0 && m_end <= row)
        m_end = -1;
    if (row >= m_rowCount) {
        beginInsertRows(QModelIndex(), m_rowCount, row);
        m_rowCount = row + 1;
        endInsertRows();
    }
    return row;
}

const QVariantList& TPagedQueryModel::Row(int row) const
{
    static const QVariantList none;
    try {
        ReadRow(row);
    } catch (const EDatabaseError&) {
        // Called while the view paints: the row shows empty.
        return none;
    }
    const auto it = m_rows.find(row);
    if (it == m_rows.end())
        return none;
    THeld& held = it->second;
    if (held.Read) {
        held.Values = held.Read->Row(held.At);
        held.Read.reset();
    }
    return held.Values;
}

QSqlRecord TPagedQueryModel::record(int row) const
{
    if (row < 0 || row >= m_rowCount)
        return {};
    return RecordOf(m_columns, Row(row));
}

int TPagedQueryModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rowCount;
}

int TPagedQueryModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_columns.count();
}

QVariant TPagedQueryModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rowCount || index.column() >= m_columns.count()
        || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return Row(index.row()).value(index.column());
}

QVariant TPagedQueryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::UserRole && section >= 0 && section < m_columns.count())
        return m_columns.fieldName(section);
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        const auto it = m_titles.constFind(section);
        if (it != m_titles.constEnd())
            return it.value();
        if (section >= 0 && section < m_columns.count())
            return m_columns.fieldName(section);
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool TPagedQueryModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role)
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()
        || (role != Qt::EditRole && role != Qt::DisplayRole))
        return false;
    m_titles.insert(section, value);
    emit headerDataChanged(orientation, section, section);
    return true;
}

bool TPagedQueryModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && (m_end < 0 || m_rowCount < m_end);
}

void TPagedQueryModel::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent))
        return;
    if (!Known(m_rowCount)) {
        try {
            ReadPage(m_rowCount / PageRows);
        } catch (const EDatabaseError&) {
            // Called by the view as it scrolls: nothing is added now, and the
            // next scroll tries again, so a store that comes back (a server
            // restarted) does not leave the list cut short.
            return;
        }
    }
    int last = m_rowCount;
    while (last - m_rowCount < PageRows && Known(last) && (m_end < 0 || last < m_end))
        ++last;
    if (last == m_rowCount) {
        m_end = m_rowCount;
        return;
    }
    beginInsertRows(QModelIndex(), m_rowCount, last - 1);
    m_rowCount = last;
    endInsertRows();
}

bool TPagedQueryModel::FetchedMore()
{
    if (!canFetchMore())
        return false;
    const int before = m_rowCount;
    fetchMore();
    return m_rowCount > before;
}
