/*
 * Shows only a chosen list of query columns in a table view, matching each by the field name it
 * carries in its header data. Remember stores the widths of shown columns by field. Apply hides
 * every model column, then shows, titles and sizes the listed ones, a remembered width winning
 * over the computed one.
 */
#include "uGridColumns.h"

#include <QAbstractProxyModel>
#include <QHeaderView>
#include <QTableView>

TGridColumns::TGridColumns(QTableView* view, QList<TGridColumn> columns)
    : m_view(view)
    , m_columns(std::move(columns))
{
}

void TGridColumns::Remember()
{
    for (const TGridColumn& column : m_columns) {
        const int c = IndexOf(column.Field);
        // Hidden or zero-width columns are skipped, so a field already stored keeps its earlier
        // width rather than taking zero.
        if (c >= 0 && !m_view->isColumnHidden(c) && m_view->columnWidth(c) > 0)
            m_widths.insert(column.Field, m_view->columnWidth(c));
    }
}

QAbstractItemModel* TGridColumns::Model() const
{
    return m_view->model();
}

// Matching ignores case; with no model the loop never runs and the result is -1.
int TGridColumns::IndexOf(const QString& field) const
{
    // Through a proxy the columns are the query's own, one for one.
    for (int c = 0; Model() && c < Model()->columnCount(); ++c)
        if (FieldOf(c).compare(field, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

QString TGridColumns::FieldOf(int column) const
{
    const QAbstractItemModel* model = Model();
    // Walks down any chain of proxies to the innermost model, which holds the field names.
    while (const auto* proxy = qobject_cast<const QAbstractProxyModel*>(model))
        model = proxy->sourceModel();
    return model ? model->headerData(column, Qt::Horizontal, FieldNameRole).toString().toUpper() : QString();
}

void TGridColumns::Apply()
{
    QAbstractItemModel* model = Model();
    if (!model)
        return;
    const int charWidth = m_view->fontMetrics().averageCharWidth();
    for (int c = 0; c < model->columnCount(); ++c)
        m_view->setColumnHidden(c, true);
    for (const TGridColumn& column : m_columns) {
        const int c = IndexOf(column.Field);
        if (c < 0)
            continue;
        m_view->setColumnHidden(c, false);
        model->setHeaderData(c, Qt::Horizontal, column.Title);
        // The default for 12 characters at an average of 7 pixels is 12 * 7 + 8 = 92 pixels.
        m_view->setColumnWidth(c, m_widths.value(column.Field, column.WidthChars * charWidth + 8));
    }
}

void SetupReadOnlyGrid(QTableView* view)
{
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setShowGrid(true);
    view->setSortingEnabled(false);
    view->setTabKeyNavigation(false); // Tab leaves the list for the next control
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 4);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setHighlightSections(false);
}
