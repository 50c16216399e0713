#include "uDirectoryGrid.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>

TDirectoryGrid::TDirectoryGrid(QWidget* parent)
    : QTableView(parent)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setTabKeyNavigation(false);
    setWordWrap(false);
    verticalHeader()->hide();
    // One fixed line height: sizing rows to their contents would read every
    // row of a list that is read a page at a time, up to the one shown.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setHighlightSections(false);
    // The selection keeps its colour when the list loses the focus.
    QPalette p = palette();
    p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText, p.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(p);
}

void TDirectoryGrid::setModel(QAbstractItemModel* model)
{
    QTableView::setModel(model);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TDirectoryGrid::CurrentRowChanged);
    connect(model, &QAbstractItemModel::modelReset, this, &TDirectoryGrid::ApplyColumns);
}

int TDirectoryGrid::CurrentRow() const
{
    return currentIndex().isValid() ? currentIndex().row() : -1;
}

void TDirectoryGrid::MoveTo(int row)
{
    m_moving = true;
    if (row < 0 || !model() || row >= model()->rowCount()) {
        setCurrentIndex(QModelIndex());
        clearSelection();
        m_atEnd = true;
    } else {
        // The cursor sits in a shown column, or the arrow keys would not move it.
        int column = 0;
        while (column < model()->columnCount() - 1 && isColumnHidden(column))
            ++column;
        const QModelIndex index = model()->index(row, column);
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(index);
        m_atEnd = false;
    }
    m_moving = false;
    emit CurrentRowMoved();
}

void TDirectoryGrid::ShowColumns(const QList<int>& columns)
{
    m_shownColumns = columns;
    ApplyColumns();
}

void TDirectoryGrid::ApplyColumns()
{
    if (!model() || m_shownColumns.isEmpty())
        return;
    for (int c = 0; c < model()->columnCount(); ++c)
        setColumnHidden(c, !m_shownColumns.contains(c));
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
}

void TDirectoryGrid::CurrentRowChanged()
{
    if (m_moving)
        return;
    m_atEnd = CurrentRow() < 0;
    emit CurrentRowMoved();
}

void TDirectoryGrid::keyPressEvent(QKeyEvent* event)
{
    const int row = CurrentRow();
    if (event->key() == Qt::Key_Down && event->modifiers() == Qt::NoModifier && model() && row >= 0) {
        if (row == model()->rowCount() - 1 && model()->canFetchMore(QModelIndex()))
            model()->fetchMore(QModelIndex());
        if (row == model()->rowCount() - 1) {
            // Past the last row: the row stays current, the cursor is at the end.
            if (!m_atEnd) {
                m_atEnd = true;
                emit CurrentRowMoved();
            }
            event->accept();
            return;
        }
    }
    const bool wasAtEnd = m_atEnd;
    QTableView::keyPressEvent(event);
    // Moving up from the end onto the same row (a list of one) leaves the end.
    if (wasAtEnd && row >= 0 && CurrentRow() == row && event->key() == Qt::Key_Up) {
        m_atEnd = false;
        emit CurrentRowMoved();
    }
}
