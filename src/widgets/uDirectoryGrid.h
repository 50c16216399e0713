#pragma once

#include <QTableView>

// The read-only list of a directory screen (parties, bank accounts, users):
// whole rows, one at a time, and a cursor that knows when the user has moved
// down past the last row (end of data) while that row stays shown. Every move
// of the cursor is reported once through CurrentRowMoved().
class TDirectoryGrid : public QTableView {
    Q_OBJECT
public:
    explicit TDirectoryGrid(QWidget* parent);

    void setModel(QAbstractItemModel* model) override;

    // The current row; -1 when the list is empty.
    int CurrentRow() const;
    // The list is empty, or the cursor went down past the last row.
    bool AtEnd() const { return m_atEnd; }
    // Makes the row current and reports the move; a row outside the list
    // (-1, or 0 of an empty list) leaves no row current.
    void MoveTo(int row);
    // Shows only these columns, stretched to fill the width, also after the
    // model is read again.
    void ShowColumns(const QList<int>& columns);

signals:
    void CurrentRowMoved();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CurrentRowChanged();
    void ApplyColumns();

    bool m_atEnd = true;
    bool m_moving = false;
    QList<int> m_shownColumns;
};
