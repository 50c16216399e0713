#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QVariantList>

#include <map>
#include <memory>
#include <optional>
#include <utility>

// One key of a list's order.
struct TSortKey {
    // What the rows are ordered by, as the list's index holds it.
    QString Expression;
    // How its value is read to be bound again, when the value as read would
    // not come back the same (a server's date-time); empty: the expression.
    QString Value = {};
    // Whether the key may be NULL (only the first key may); NULL sorts below
    // every value on both engines.
    bool Nullable = false;
};

// A query of a list: SELECT Columns FROM From WHERE Where ORDER BY Keys.
struct TPagedQuery {
    QString Columns;
    // The tables, joins included.
    QString From;
    // Conditions on the rows; empty: every row.
    QString Where;
    QVariantList Binds;
    // The order; the last key is the row's ID, which no two rows share.
    QList<TSortKey> Keys;
    bool Descending = false;
};

// A SQL statement with its bound values.
struct TStatement {
    QString Sql;
    QVariantList Binds;
};

// A read-only list over one ordered query that reads its rows a page at a
// time on either engine: a page is read by the keys of the row before it
// (WHERE (key, ID) > (?, ?) ORDER BY key, ID LIMIT n), so a page costs a page
// wherever it stands in the list. Rows come in as the view scrolls
// (fetchMore); a subclass may place the list at a row far down (LocateID),
// and the rows between are read when they are shown. Only a window of pages
// around the rows last read is held: pages far from it are dropped, keeping
// the keys of their first and last rows, and read again by them when they
// are shown again. Every read throws EDatabaseError on failure.
// Rows that other writers add or remove while the list is open do not shift
// the pages read later: a page starts after the row shown before it, by its
// keys, whether that row is still stored or not.
class TReadRows;

class TPagedQueryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int PageRows = 256;
    // How many rows a list holds at most, besides the keys of dropped pages.
    static constexpr int HeldRows = 4 * PageRows;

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
    // Reads the row's page unless it is held; throws EDatabaseError when the
    // store cannot be read. A row outside the list needs no read.
    void ReadRow(int row) const;
    // How many rows the list holds now; a list holds what it shows and a
    // bounded window around it.
    int RowsRead() const { return int(m_rows.size()); }
    // The statements that read the page after the row, one after another
    // until the page is full (for a look at the engine's plan); for -1 the
    // first page of the rows whose first key is not NULL.
    QList<TStatement> PageAfter(int row) const;
    // The statements whose counts add up to the rows before the row, as
    // finding a row by its ID counts them (for a look at the plan too).
    QList<TStatement> CountBeforeRow(int row) const;

protected:
    // Opens the list over the query.
    void OpenQuery(const TPagedQuery& query);
    // The row of the list that holds the ID: counts the rows before it and
    // reads its page by its keys, making the list long enough; -1 when the
    // query has no such row.
    int LocateID(int id);
    // Whether the row is held.
    bool Known(int row) const { return m_rows.count(row) > 0; }

private:
    using TKey = QVariantList;
    struct TBound {
        TKey Key;
        bool Inclusive = false;
    };

    // A row whose keys are known, as one end of the rows read between two
    // such rows; Row -1 without a bound: the list's start, or no end.
    struct TEdge {
        int Row = -1;
        std::optional<TBound> Bound;
    };

    // A row held: the rows it was read with until it is first shown, then
    // its values (most rows of a page are never shown).
    struct THeld {
        std::shared_ptr<const TReadRows> Read;
        int At = 0;
        QVariantList Values;
    };
    // Rows read, in the order read.
    struct TPage {
        QSqlRecord Columns;
        QList<THeld> Rows;
    };

    // Reads the page that holds the row, and drops pages far from it.
    void ReadPage(int page) const;
    // Reads up to `want` rows between low and high, forward from low or
    // back from high, and holds them; where it read every row between, the
    // list gets as many rows there as it found.
    void Fill(const TEdge& low, const TEdge& high, bool forward, int want) const;
    // Gives the list `rows` rows between the rows low and high.
    void Resize(int low, int high, int rows) const;
    // The nearest row before the row whose keys are known, -1 for none;
    // the nearest from the row on.
    int KnownBelow(int row) const;
    int KnownFrom(int row) const;
    TEdge EdgeAt(int row) const;
    // Up to limit rows after `from` (none: from the list's start) in the
    // list's order, or before it against the order (forward false), having
    // skipped `skip` rows, and short of `until` where it is given; in the
    // order read.
    TPage ReadRows(const std::optional<TBound>& from, bool forward, int limit, int skip = 0,
                   const std::optional<TBound>& until = std::nullopt) const;
    // How many rows lie before the key in the list's order.
    int CountBefore(const TKey& key) const;
    // Its statements, one for each stretch of the order.
    QList<TStatement> CountsBefore(const TKey& key) const;
    // The statements that read one stretch of the order (the rows of a
    // nullable first key that are NULL, or the others) after `from`, in the
    // order to run them; count: SELECT COUNT(*).
    // No stretch (nullopt): every row, in the engine's own order. Rows
    // from `until` on are left out.
    QList<TStatement> Stretch(std::optional<bool> nulls, const std::optional<TBound>& from, bool forward,
                              bool count, const std::optional<TBound>& until = std::nullopt) const;
    // The stretches in the order read.
    QList<bool> Stretches(bool forward) const;
    // Whether the engine's own ORDER BY puts NULL first keys first, read
    // forward or back.
    bool EngineNullsFirst(bool forward) const;
    // Holds the rows read from the row on, down (against the order) or up.
    void Hold(int row, const QList<THeld>& rows, bool down) const;
    // Drops held pages far from the page, keeping their edge keys.
    void DropFarFrom(int page) const;
    // The keys of the row where they are known.
    std::optional<TKey> KeyAt(int row) const;
    TKey KeyOf(const THeld& held) const;
    static QVariant HeldValue(const THeld& held, int column);
    const QVariantList& Row(int row) const;

    TPagedQuery m_query;
    // Where each key's value stands in a row read: a column's place when the
    // key is one of the columns, else after the columns.
    QList<int> m_keyAt;
    // How many items the query's column list has.
    int m_columnItems = 0;
    QSqlRecord m_columns;
    QHash<int, QVariant> m_titles;
    // The rows held, by row: the columns, then the keys that are none of them.
    mutable std::map<int, THeld> m_rows;
    // The keys of the edge rows of pages dropped.
    mutable std::map<int, TKey> m_keys;
    // A row placed by its keys (LocateID) whose page has not been read yet.
    mutable std::optional<std::pair<int, TKey>> m_placed;
    int m_rowCount = 0;
    // How many rows the query has, once a read has come to its end; -1 before.
    mutable int m_end = 0;
};
