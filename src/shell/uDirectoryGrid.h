#pragma once

#include "EDatabaseError.h"
#include "MessageBoxes.h"

#include <QTableView>

#include <exception>

// The read-only list of a directory screen (parties, bank accounts): whole
// rows, one at a time, and a cursor that knows when the user has moved down
// past the last row (end of data) while that row stays shown. Every move of
// the cursor is reported once through Scrolled().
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
    void Scrolled();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CurrentRowChanged();
    void ApplyColumns();

    bool m_atEnd = true;
    bool m_moving = false;
    QList<int> m_shownColumns;
};

// Runs a directory screen's handler; an error of the data layer is shown in
// an error box with its own text instead of leaving the event handler.
template <typename F>
void RunGuarded(TMessageBoxes& boxes, QWidget* parent, F&& handler)
{
    try {
        handler();
    } catch (const EDatabaseError& e) {
        boxes.ShowError(parent, e.Message());
    } catch (const std::exception& e) {
        boxes.ShowError(parent, QString::fromLocal8Bit(e.what()));
    }
}
