#pragma once

#include <QList>
#include <QSqlQuery>
#include <QVariant>

#include <memory>

// The rows of a query whose values become QVariants only when asked for: a
// list reads a page and a view shows a screenful of it. A value is the one
// Select gives for it.
class TReadRows {
public:
    virtual ~TReadRows() = default;
    virtual int Count() const = 0;
    virtual QVariant Value(int row, int column) const = 0;
    // Every column of the row.
    virtual QVariantList Row(int row) const = 0;
};

// Every row of a query that ran, each value converted by Qt's driver.
QList<QVariantList> ConvertedRows(QSqlQuery& q, int columns);

// Every row of a query that ran: on a server kept as it sent them and
// converted when asked for, elsewhere converted now.
std::shared_ptr<const TReadRows> LazyRowsOf(QSqlQuery& q, int columns);
