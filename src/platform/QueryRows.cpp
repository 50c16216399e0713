#include "QueryRows.h"

#include <QSqlResult>

#include <libpq-fe.h>

#include <cstdlib>
#include <cstring>
#include <vector>

QList<QVariantList> ConvertedRows(QSqlQuery& q, int columns)
{
    QList<QVariantList> rows;
    while (q.next()) {
        QVariantList values;
        values.reserve(columns);
        for (int c = 0; c < columns; ++c)
            values.append(q.value(c));
        rows.append(std::move(values));
    }
    return rows;
}

namespace {

// Rows converted as they were read.
class TConvertedRows : public TReadRows {
public:
    explicit TConvertedRows(QList<QVariantList> values)
        : m_values(std::move(values))
    {
    }
    int Count() const override { return int(m_values.size()); }
    QVariant Value(int row, int column) const override { return m_values[row].value(column); }
    QVariantList Row(int row) const override { return m_values[row]; }

private:
    QList<QVariantList> m_values;
};

// A server's rows kept as the text it sent: turning every value into a
// QVariant costs more than the server's whole answer, and a view shows a
// screenful of a page. Whole numbers and texts are converted here as Qt's
// driver converts them; a column of any other type is converted by the
// driver as it is read.
class TServerRows : public TReadRows {
public:
    TServerRows(QSqlQuery& q, const PGresult* result)
        : m_rows(PQntuples(result))
        , m_columns(PQnfields(result))
    {
        QList<int> driverColumns;
        for (int c = 0; c < m_columns; ++c) {
            const TKind kind = KindOf(PQftype(result, c));
            m_kinds << kind;
            m_driverAt << (kind == TKind::Driver ? int(driverColumns.size()) : -1);
            if (kind == TKind::Driver)
                driverColumns << c;
        }
        KeepText(result);
        m_driverColumns = int(driverColumns.size());
        KeepDriven(q, driverColumns);
    }

    int Count() const override { return m_rows; }

    QVariant Value(int row, int column) const override
    {
        if (row < 0 || row >= m_rows || column < 0 || column >= m_columns)
            return {};
        const TKind kind = m_kinds[column];
        if (kind == TKind::Driver)
            return m_driven.value(qsizetype(row) * m_driverColumns + m_driverAt[column]);
        const TValueAt at = m_at[size_t(row) * size_t(m_columns) + size_t(column)];
        const QMetaType type(kind == TKind::Int ? QMetaType::Int : QMetaType::QString);
        if (at.Offset < 0)
            return QVariant(type, nullptr);
        const char* text = m_text.constData() + at.Offset;
        if (kind == TKind::Int)
            return std::atoi(text);
        return QString::fromUtf8(text, at.Length);
    }

    QVariantList Row(int row) const override
    {
        QVariantList values;
        values.reserve(m_columns);
        for (int c = 0; c < m_columns; ++c)
            values.append(Value(row, c));
        return values;
    }

private:
    enum class TKind { Int, Text, Driver };

    // Where each value goes, then the values in one piece, each ending with
    // a NUL as the driver's text does.
    void KeepText(const PGresult* result)
    {
        std::vector<const char*> texts;
        texts.reserve(size_t(m_rows) * size_t(m_columns));
        m_at.reserve(texts.capacity());
        qsizetype size = 0;
        for (int row = 0; row < m_rows; ++row) {
            for (int c = 0; c < m_columns; ++c) {
                // Only an empty value may be NULL.
                const int length = PQgetlength(result, row, c);
                if (m_kinds[c] == TKind::Driver || (length == 0 && PQgetisnull(result, row, c))) {
                    m_at.push_back({-1, 0});
                    texts.push_back(nullptr);
                    continue;
                }
                m_at.push_back({int(size), length});
                texts.push_back(PQgetvalue(result, row, c));
                size += length + 1;
            }
        }
        m_text.resize(size);
        char* text = m_text.data();
        for (size_t v = 0; v < texts.size(); ++v)
            if (texts[v])
                std::memcpy(text + m_at[v].Offset, texts[v], size_t(m_at[v].Length) + 1);
    }

    // The values of the columns the driver converts, row by row.
    void KeepDriven(QSqlQuery& q, const QList<int>& columns)
    {
        if (columns.isEmpty())
            return;
        m_driven.reserve(qsizetype(m_rows) * columns.size());
        for (int row = 0; row < m_rows && q.seek(row); ++row)
            for (const int c : columns)
                m_driven << q.value(c);
    }

    struct TValueAt {
        int Offset; // -1: NULL, or converted by the driver
        int Length;
    };

    static TKind KindOf(Oid type)
    {
        switch (type) {
        case 21: // int2
        case 23: // int4
            return TKind::Int;
        case 25:   // text
        case 1042: // char(n)
        case 1043: // varchar(n)
            return TKind::Text;
        default: return TKind::Driver;
        }
    }

    int m_rows;
    int m_columns;
    int m_driverColumns = 0;
    QList<TKind> m_kinds;
    QList<int> m_driverAt; // a driver-converted column's place in a row of m_driven
    std::vector<TValueAt> m_at;
    QByteArray m_text;
    QVariantList m_driven;
};

// The result behind a server's query; none on SQLite.
const PGresult* ServerResult(const QSqlQuery& q)
{
    const QVariant handle = q.result() ? q.result()->handle() : QVariant();
    // Qt names the type by the struct behind libpq's typedef or by the typedef.
    if (!handle.isValid()
        || (qstrcmp(handle.typeName(), "PGresult*") != 0 && qstrcmp(handle.typeName(), "pg_result*") != 0))
        return nullptr;
    return *static_cast<const PGresult* const*>(handle.constData());
}

} // namespace

std::shared_ptr<const TReadRows> LazyRowsOf(QSqlQuery& q, int columns)
{
    if (const PGresult* result = ServerResult(q))
        return std::make_shared<TServerRows>(q, result);
    return std::make_shared<TConvertedRows>(ConvertedRows(q, columns));
}
