#pragma once

#include "uBusinessObjects.h"
#include "uCodes.h"
#include "uDM.h"

#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <initializer_list>
#include <stdexcept>
#include <type_traits>
#include <variant>
#include <vector>

// How a column's value passes between a member of a record and the store.
enum class TColumnKind {
    Value,       // as it stands; NULL reads as 0 or the empty text
    TrimmedText, // read trimmed
    Date,        // a record date, always written (0 included)
    DateOrNull,  // a record date; 0 is written as NULL
    AboveZero,   // written only when above 0; otherwise the stored value stays
    ReadOnly,    // read, never written
};

// One column of a record's row and the member that holds it.
template <typename Record>
struct TColumn {
    const char* Name;
    // Read from the row on load; none for a column that is only written. A
    // code is stored as its integer.
    std::variant<std::monostate, int Record::*, double Record::*, QString Record::*, TReportType Record::*,
                 TAgentType Record::*>
        Member = {};
    TColumnKind Kind = TColumnKind::Value;
    // The value written, when it is not the member's.
    QVariant (*WrittenFrom)(const Record&) = nullptr;
};

// The values of one row, with the statements that write them.
struct TRowWrite {
    const QString& InsertSQL;
    const QString& UpdateSQL; // ends in "WHERE ID = ?"
    QVariantList Values;

    // Gives the new row's ID.
    int Insert() const { return DM->InsertReturningID(InsertSQL, Values); }
    // Gives how many rows were changed: 0 when no row has the ID.
    int Update(int id) const { return DM->Write(UpdateSQL, Values + QVariantList{id}); }
    // Updates the row whose ID match (a query of one ID) finds by the keys,
    // in one statement, so that finding and writing cost a server one round
    // trip; gives its ID, -1 when match finds none.
    int UpdateFound(const QString& match, const QVariantList& keys) const
    {
        const QString sql = UpdateSQL.chopped(1) + QLatin1Char('(') + match + QStringLiteral(") RETURNING ID");
        const TRows rows = DM->Select(sql, Values + keys);
        return rows.Values.isEmpty() ? -1 : rows.Values.first().value(0).toInt();
    }
};

// The columns of a record class's table, in the order they are written: one
// list drives the load, the insert and the update. The statements are made
// once, so that the store reuses them prepared: a pair for each set of
// AboveZero columns that a record may leave out.
template <typename Record>
class TColumnTable {
public:
    TColumnTable(const char* table, std::initializer_list<TColumn<Record>> columns)
        : m_table(table)
        , m_columns(columns)
    {
        for (int c = 0; c < int(m_columns.size()); ++c)
            if (m_columns[c].Kind == TColumnKind::AboveZero)
                m_optional.push_back(c);
        if (m_optional.size() > 4)
            throw std::logic_error("Too many columns written only when above 0.");
        for (unsigned set = 0; set < (1u << m_optional.size()); ++set) {
            QStringList names;
            for (int c = 0; c < int(m_columns.size()); ++c)
                if (Written(c, set))
                    names << QLatin1String(m_columns[c].Name);
            const QStringList marks(names.size(), QStringLiteral("?"));
            m_inserts.push_back(
                QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(QLatin1String(table), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
            m_updates.push_back(QStringLiteral("UPDATE %1 SET %2 = ? WHERE ID = ?")
                                    .arg(QLatin1String(table), names.join(QStringLiteral(" = ?, "))));
        }
    }

    const char* Table() const { return m_table; }

    // The record's ID and every column that has a member, from one row.
    void Load(Record& record, const QSqlRecord& row) const
    {
        record.ID = IntOf(row.value(QStringLiteral("ID")));
        for (const TColumn<Record>& column : m_columns) {
            const QVariant value = row.value(QLatin1String(column.Name));
            std::visit([&](auto member) { Read(record, member, column.Kind, value); }, column.Member);
        }
    }

    // What the record writes. A date that cannot be stored throws here,
    // before anything is written.
    TRowWrite Write(const Record& record) const
    {
        QVariantList values;
        unsigned set = 0;
        for (int c = 0; c < int(m_columns.size()); ++c) {
            const TColumn<Record>& column = m_columns[c];
            if (column.Kind == TColumnKind::ReadOnly)
                continue;
            const QVariant value = column.WrittenFrom
                ? column.WrittenFrom(record)
                : std::visit([&](auto member) { return ValueOf(record, member); }, column.Member);
            switch (column.Kind) {
            case TColumnKind::AboveZero:
                if (!(value.toDouble() > 0))
                    continue;
                set |= 1u << OptionalIndex(c);
                values << value;
                break;
            case TColumnKind::Date: values << DateToSql(value.toDouble()); break;
            case TColumnKind::DateOrNull:
                values << (value.toDouble() == 0 ? QVariant() : DateToSql(value.toDouble()));
                break;
            default: values << value; break;
            }
        }
        return TRowWrite{m_inserts[set], m_updates[set], values};
    }

private:
    bool Written(int c, unsigned set) const
    {
        const TColumnKind kind = m_columns[c].Kind;
        if (kind == TColumnKind::ReadOnly)
            return false;
        return kind != TColumnKind::AboveZero || (set & (1u << OptionalIndex(c)));
    }

    int OptionalIndex(int c) const
    {
        for (int i = 0; i < int(m_optional.size()); ++i)
            if (m_optional[i] == c)
                return i;
        return -1;
    }

    static void Read(Record&, std::monostate, TColumnKind, const QVariant&) {}
    static void Read(Record& record, int Record::*member, TColumnKind, const QVariant& value)
    {
        record.*member = IntOf(value);
    }
    static void Read(Record& record, double Record::*member, TColumnKind kind, const QVariant& value)
    {
        const bool date = kind == TColumnKind::Date || kind == TColumnKind::DateOrNull;
        record.*member = date ? DateFromSql(value) : DoubleOf(value);
    }
    static void Read(Record& record, QString Record::*member, TColumnKind kind, const QVariant& value)
    {
        record.*member = kind == TColumnKind::TrimmedText ? TrimText(TextOf(value)) : TextOf(value);
    }
    static void Read(Record& record, TReportType Record::*member, TColumnKind, const QVariant& value)
    {
        record.*member = ReportTypeOfCode(IntOf(value));
    }
    static void Read(Record& record, TAgentType Record::*member, TColumnKind, const QVariant& value)
    {
        record.*member = AgentTypeOfCode(IntOf(value));
    }

    static QVariant ValueOf(const Record&, std::monostate) { return {}; }
    template <typename T>
    static QVariant ValueOf(const Record& record, T Record::*member)
    {
        if constexpr (std::is_enum_v<T>)
            return QVariant(CodeOf(record.*member));
        else
            return QVariant::fromValue(record.*member);
    }

    const char* m_table;
    std::vector<TColumn<Record>> m_columns;
    std::vector<int> m_optional;    // the AboveZero columns
    std::vector<QString> m_inserts; // by the set of AboveZero columns written
    std::vector<QString> m_updates;
};
