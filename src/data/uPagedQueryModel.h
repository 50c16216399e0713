#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QSqlRecord>
#include <QString>
#include <QVariantList>

#include <map>

// A read-only list over one ordered query that reads its rows a page at a
// time on either engine, so that opening a list costs its first page however
// many rows the query has. The query must order its rows completely (a unique
// last key). Rows come in as the view scrolls (fetchMore); a subclass may
// also place the list at a row far down (Reveal), and the rows between are
// read when they are shown. Every read throws EDatabaseError on failure.
// Rows that other writers add or remove while the list is open do not shift
// the pages read later: a page starts after the row shown before it, found
// by the list's ID column (by the whole row without one).
class TPagedQueryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int PageRows = 256;

    using QAbstractTableModel::QAbstractTableModel;

    // The columns, by name, also of an empty list.
    QSqlRecord record() const { return m_columns; }
    // The columns with the values of a row; an empty record outside the list.
    QSqlRecord record(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // A column's title; in Qt::UserRole its name, whatever title it shows,
    // by which the views find their columns.
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;
    bool canFetchMore(const QModelIndex& parent = QModelIndex()) const override;
    void fetchMore(const QModelIndex& parent = QModelIndex()) override;

    // Reads on where the list ends; whether rows were added (not when the
    // list is whole, nor when the read failed).
    bool FetchedMore();
    // Reads the query again with the same values, from its first page.
    void Refresh();
    // Reads the row's page unless it has been read; throws EDatabaseError
    // when the store cannot be read. A row outside the list needs no read.
    void ReadRow(int row) const;
    // How many rows have been read from the store; a list reads what it shows.
    int RowsRead() const { return int(m_rows.size()); }

protected:
    // Opens the list over a query that ends in its ORDER BY.
    void OpenQuery(const QString& sql, const QVariantList& binds);
    // Makes the list at least rows long and puts rows read by another query
    // of the same order at first, first + 1, ...; rows known before stay.
    void Reveal(int rows, int first, const QList<QVariantList>& values);
    // Whether the row has been read.
    bool Known(int row) const { return m_rows.count(row) > 0; }
    const QString& Sql() const { return m_sql; }
    const QVariantList& Binds() const { return m_binds; }

private:
    // Reads the page that starts at the row.
    void ReadPage(int first) const;
    // Keeps values[from..] as the rows from first on; fewer than wanted
    // values mean the list ends there.
    void Keep(int first, const QList<QVariantList>& values, int from, int wanted) const;
    // The same row of the store: by its ID where the list has one.
    bool SameRow(const QVariantList& a, const QVariantList& b) const;
    const QVariantList& Row(int row) const;

    QString m_sql;
    QVariantList m_binds;
    QSqlRecord m_columns;
    QHash<int, QVariant> m_titles;
    // The rows read so far, by row; the list may hold rows not read yet.
    mutable std::map<int, QVariantList> m_rows;
    int m_rowCount = 0;
    // How many rows the query has, once a read has come to its end; -1 before.
    mutable int m_end = 0;
    // How far the rows read last stand from their row in the list, in the
    // store's order, after other writers added or removed rows before them.
    mutable int m_shift = 0;
};
