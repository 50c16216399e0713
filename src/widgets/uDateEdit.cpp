/*
 * Builds a line edit for dates with a drop-down calendar. Format turns the locale's short date
 * into the display format, and Date reads a typed text back in the same day, month and year order.
 * DateOrToday and DateOrZero turn the typed date into a record date at midnight, and SetDate
 * writes a date, or a record date, in Format. The calendar is made on its first showing and kept,
 * opened by the edit's button or by Alt+Down.
 */
#include "uDateEdit.h"

#include "DateTimes.h"
#include "uEditRules.h"
#include "uLabeledEdit.h"

#include <QAction>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLocale>
#include <QRegularExpression>
#include <QStyle>

#include <algorithm>

TDateEdit::TDateEdit(QWidget* parent)
    : QLineEdit(parent)
{
    // The trailing button in the edit opens the calendar.
    QAction* drop = addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    connect(drop, &QAction::triggered, this, &TDateEdit::ShowCalendar);
    TEditRules::Of(this);
}

QSize TDateEdit::minimumSizeHint() const
{
    // Wide enough for a whole date beside the calendar button, however the
    // page's layout squeezes it.
    QSize size = QLineEdit::minimumSizeHint();
    // A sample date with a two-digit day and month sizes the edit for the longest text Format
    // gives.
    size.setWidth(std::max(size.width(), LineEditWidthFor(this, QDate(2028, 12, 28).toString(Format()))));
    return size;
}

QString TDateEdit::Format()
{
    // The locale's short date gives the order of day, month and year and the
    // separator; the month is shown as a number and the year with four digits.
    const QString locale = QLocale().dateFormat(QLocale::ShortFormat);
    static const QRegularExpression token(QStringLiteral("d+|M+|y+"));
    QStringList parts;
    qsizetype firstEnd = -1, secondStart = -1;
    // Takes the first three day, month and year runs of the locale's pattern, keeping their order.
    for (auto it = token.globalMatch(locale); it.hasNext() && parts.size() < 3;) {
        const QRegularExpressionMatch m = it.next();
        const QString t = m.captured();
        if (t.startsWith(QLatin1Char('d')) && t.size() > 2)
            continue; // a weekday name
        // The gap between the first and second kept runs gives the separator.
        if (parts.size() == 0)
            firstEnd = m.capturedEnd();
        else if (parts.size() == 1)
            secondStart = m.capturedStart();
        // Only the year is widened and "MMM" or longer becomes "MM". Example: "M/d/yy" gives
        // "M/d/yyyy"; "d. M. yyyy" gives "d.M.yyyy", the ". " gap trimmed to ".".
        parts.append(t.startsWith(QLatin1Char('y'))       ? QStringLiteral("yyyy")
                         : t.startsWith(QLatin1Char('M')) ? (t.size() > 2 ? QStringLiteral("MM") : t)
                                                          : t);
    }
    if (parts.size() != 3)
        return QStringLiteral("dd.MM.yyyy");
    QString separator = locale.mid(firstEnd, secondStart - firstEnd).trimmed();
    // A quote marks literal text in a Qt pattern, so such a gap falls back to ".".
    if (separator.isEmpty() || separator.contains(QLatin1Char('\'')))
        separator = QStringLiteral(".");
    return parts.join(separator);
}

QDate TDateEdit::Date() const
{
    // Three numbers in the locale's day, month and year order, whatever
    // separates them, so "1.2.2026" reads as well as "01.02.2026". The year
    // has four digits: "1.2.26" is no date, it would be guessed.
    static const QRegularExpression number(QStringLiteral("\\d+"));
    QStringList numbers;
    for (auto it = number.globalMatch(text()); it.hasNext();)
        numbers.append(it.next().captured());
    if (numbers.size() != 3)
        return {};
    const QString format = Format();
    // The positions of d, M and y in the format, sorted, tell which typed number is which.
    // Example: with "M/d/yyyy", "2/13/2026" reads as 13 February 2026.
    QList<std::pair<qsizetype, QChar>> order = {{format.indexOf(QLatin1Char('d')), QLatin1Char('d')},
                                                {format.indexOf(QLatin1Char('M')), QLatin1Char('M')},
                                                {format.indexOf(QLatin1Char('y')), QLatin1Char('y')}};
    std::sort(order.begin(), order.end());
    int day = 0, month = 0, yearValue = 0;
    for (int i = 0; i < 3; ++i) {
        const QChar part = order[i].second;
        if (part == QLatin1Char('y') && numbers[i].size() != 4)
            return {};
        if (part != QLatin1Char('y') && numbers[i].size() > 2)
            return {};
        (part == QLatin1Char('d') ? day : part == QLatin1Char('M') ? month : yearValue) = numbers[i].toInt();
    }
    // Numbers out of range, such as month 13, give an invalid QDate, which callers take as no
    // date.
    return QDate(yearValue, month, day);
}

double TDateEdit::DateOrToday() const
{
    const QDate date = Date();
    return DateTimeToDouble(QDateTime(date.isValid() ? date : QDate::currentDate(), QTime(0, 0)));
}

double TDateEdit::DateOrZero() const
{
    const QDate date = Date();
    return date.isValid() ? DateTimeToDouble(QDateTime(date, QTime(0, 0))) : 0;
}

void TDateEdit::SetDate(double value)
{
    // 0 stands for no date, as DateOrZero gives it.
    if (value == 0)
        clear();
    else
        SetDate(DoubleToDateTime(value).date());
}

void TDateEdit::SetDate(const QDate& date)
{
    setText(date.isValid() ? date.toString(Format()) : QString());
}

void TDateEdit::ShowCalendar()
{
    // Made once with the edit as parent and reused on every later opening.
    if (!m_calendar) {
        m_calendar = new QCalendarWidget(this);
        m_calendar->setWindowFlags(Qt::Popup);
        m_calendar->setGridVisible(true);
        // Both a click and activation set the date, close the popup and give the focus back to the
        // edit.
        connect(m_calendar, &QCalendarWidget::activated, this, [this](const QDate& date) {
            SetDate(date);
            m_calendar->hide();
            setFocus(Qt::PopupFocusReason);
        });
        connect(m_calendar, &QCalendarWidget::clicked, m_calendar, &QCalendarWidget::activated);
    }
    const QDate date = Date();
    // Opens on the typed date, or on today when the text holds none.
    m_calendar->setSelectedDate(date.isValid() ? date : QDate::currentDate());
    m_calendar->adjustSize();
    // Placed just below the edit's left corner.
    m_calendar->move(mapToGlobal(QPoint(0, height())));
    m_calendar->show();
    m_calendar->setFocus(Qt::PopupFocusReason);
}

void TDateEdit::keyPressEvent(QKeyEvent* event)
{
    // Only Alt+Down is taken here; every other key goes to the line edit.
    if (event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier)) {
        ShowCalendar();
        return;
    }
    QLineEdit::keyPressEvent(event);
}
