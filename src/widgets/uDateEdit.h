#pragma once

#include <QDate>
#include <QLineEdit>

class QCalendarWidget;

// A date in the locale's day, month and year order with a four-digit year,
// with a drop-down calendar (the button in the edit, or Alt+Down). The edit
// may be empty; what an empty or invalid text means is the page's choice.
class TDateEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TDateEdit(QWidget* parent = nullptr);

    // The date typed, or an invalid date when the text holds none.
    QDate Date() const;
    // As a record date (days since 30 Dec 1899, no time of day): the typed
    // date, or today's when the text holds none.
    double DateOrToday() const;
    // As a record date, 0 when the text holds none.
    double DateOrZero() const;
    // Shows a record date; 0 empties the edit.
    void SetDate(double value);
    void SetDate(const QDate& date);

    // The display format: the locale's short date with a four-digit year.
    static QString Format();

    void ShowCalendar();

    QSize minimumSizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QCalendarWidget* m_calendar = nullptr;
};
