#include "uPagedQueryModel.h"

#include "EDatabaseError.h"
#include "uDM.h"

#include <algorithm>

namespace {

TRows ReadRows(const QString& sql, const QVariantList& binds, int first, int rows = TPagedQueryModel::PageRows)
{
    if (!DM)
        throw EDatabaseError(QStringLiteral("The database is not connected."));
    return DM->Select(sql + QStringLiteral(" LIMIT ? OFFSET ?"), binds + QVariantList{rows, first});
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

void TPagedQueryModel::OpenQuery(const QString& sql, const QVariantList& binds)
{
    // Read before the reset, so that a failure leaves the list as it was.
    const TRows page = ReadRows(sql, binds, 0);
    beginResetModel();
    if (!SameColumns(m_columns, page.Columns))
        m_titles.clear();
    m_sql = sql;
    m_binds = binds;
    m_columns = page.Columns;
    m_rows.clear();
    for (int i = 0; i < page.Values.size(); ++i)
        m_rows.emplace(i, page.Values[i]);
    m_rowCount = int(page.Values.size());
    m_end = page.Values.size() < PageRows ? m_rowCount : -1;
    m_shift = 0;
    endResetModel();
}

void TPagedQueryModel::Refresh()
{
    OpenQuery(m_sql, m_binds);
}

void TPagedQueryModel::ReadPage(int first) const
{
    const auto before = m_rows.find(first - 1);
    if (first == 0 || before == m_rows.end()) {
        Keep(first, ReadRows(m_sql, m_binds, std::max(0, first + m_shift)).Values, 0, PageRows);
        return;
    }
    // Another writer may have added or removed rows ahead of this one since
    // the rows before were read: the page then starts after the last of them
    // still in the store, where it is now, so that the list shows no row
    // twice and skips none.
    const TRows joined = ReadRows(m_sql, m_binds, std::max(0, first - 1 + m_shift), PageRows + 1);
    if (!joined.Values.isEmpty() && SameRow(joined.Values.first(), before->second)) {
        Keep(first, joined.Values, 1, PageRows + 1);
        return;
    }
    const int windowStart = std::max(0, first - 1 + m_shift - PageRows);
    const TRows window = ReadRows(m_sql, m_binds, windowStart, 3 * PageRows);
    for (int known = first - 1; known >= std::max(0, first - 1 - PageRows); --known) {
        const auto row = m_rows.find(known);
        if (row == m_rows.end())
            break;
        for (int i = 0; i < window.Values.size(); ++i) {
            if (SameRow(window.Values[i], row->second)) {
                m_shift = windowStart + i + 1 - first;
                Keep(first, ReadRows(m_sql, m_binds, first + m_shift).Values, 0, PageRows);
                return;
            }
        }
    }
    // None of them is near: the page is read where it stood.
    Keep(first, joined.Values, 1, PageRows + 1);
}

void TPagedQueryModel::Keep(int first, const QList<QVariantList>& values, int from, int wanted) const
{
    for (int i = from; i < values.size(); ++i)
        m_rows.emplace(first + i - from, values[i]);
    if (values.size() < wanted)
        m_end = first + std::max(0, int(values.size()) - from);
}

bool TPagedQueryModel::SameRow(const QVariantList& a, const QVariantList& b) const
{
    const int id = m_columns.indexOf(QStringLiteral("ID"));
    return id >= 0 ? a.value(id) == b.value(id) : a == b;
}

void TPagedQueryModel::ReadRow(int row) const
{
    if (row >= 0 && row < m_rowCount && !Known(row))
        ReadPage(row - row % PageRows);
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
    return it == m_rows.end() ? none : it->second;
}

void TPagedQueryModel::Reveal(int rows, int first, const QList<QVariantList>& values)
{
    for (int i = 0; i < values.size(); ++i)
        m_rows.emplace(first + i, values[i]);
    if (rows > m_rowCount) {
        beginInsertRows(QModelIndex(), m_rowCount, rows - 1);
        m_rowCount = rows;
        endInsertRows();
    }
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
    if (!index.isValid() || index.row() >= m_rowCount || (role != Qt::DisplayRole && role != Qt::EditRole))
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
            ReadPage(m_rowCount);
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
