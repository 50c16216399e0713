#pragma once

#include <QHash>
#include <QList>
#include <QString>

class QAbstractItemModel;
class QTableView;

// One shown column of a list: the query column's name, its title and its
// width in average characters of the list's font.
struct TGridColumn {
    QString Field;
    QString Title;
    int WidthChars;
};

// The shown columns of a read-only list over a query model, by column name.
// The query model (under any proxies) gives each column's name as its
// horizontal header data in FieldNameRole, whatever title the column shows.
// A re-query resets the view's header: Remember before it and Apply after it
// keep the widths the user has dragged from one query to the next.
class TGridColumns {
public:
    static constexpr int FieldNameRole = Qt::UserRole;

    TGridColumns(QTableView* view, QList<TGridColumn> columns);

    void Remember();
    // Titles, widths and hidden columns; the model's columns are in shown order.
    void Apply();
    // The model column of a field, -1 when the model has none.
    int IndexOf(const QString& field) const;
    // The field of a model column.
    QString FieldOf(int column) const;

private:
    QAbstractItemModel* Model() const;

    QTableView* m_view;
    QList<TGridColumn> m_columns;
    QHash<QString, int> m_widths;
};

// The read-only list style of the dialogs: whole rows, one at a time, no
// editing, grid lines, titles that do not sort.
void SetupReadOnlyGrid(QTableView* view);
