#pragma once

// Driving real widgets in a test: typing, showing, focus, and what a list
// shows.

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <functional>

// A widget that is a part of another control (a combo's edit, a list's
// header and scroll bars, an edit's buttons): that control answers for it.
inline bool PartOfControl(const QWidget* widget)
{
    for (const QWidget* p = widget->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractItemView*>(p)
            || qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QLineEdit*>(p))
            return true;
    return false;
}

// Types text into a widget key by key. QTest::keyClicks cannot send
// non-Latin characters, so each character goes as its own key event.
inline void TypeText(QWidget* widget, const QString& text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Types text key by key with the keys' own codes where QTest knows them (a
// text all ASCII), else as TypeText does.
inline void TypeKeys(QWidget* widget, const QString& text)
{
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; }))
        QTest::keyClicks(widget, text.toLatin1().constData());
    else
        TypeText(widget, text);
}

// Gives the widget the focus, then types into it.
inline void TypeInto(QWidget* widget, const QString& text)
{
    widget->setFocus();
    TypeText(widget, text);
}

// An amount as an amount edit shows it out of focus: in the locale's
// notation with its group separators (the C locale leaves them out by
// default).
inline QString ShownAmount(QLocale locale, double value)
{
    locale.setNumberOptions(QLocale::DefaultNumberOptions);
    return locale.toString(value, 'f', 2);
}

// Shows a widget as an active window, so that focus can be checked.
inline bool ShowActive(QWidget* widget)
{
    widget->show();
    QApplication::setActiveWindow(widget->window());
    return QTest::qWaitForWindowActive(widget->window());
}

// Moves the focus to the widget and waits until it has it.
inline bool FocusOn(QWidget* widget)
{
    widget->setFocus();
    return QTest::qWaitFor([widget] { return widget->hasFocus(); });
}

// The titles of a table's columns that are not hidden, left to right.
inline QStringList ShownTitles(const QTableView& view)
{
    QStringList titles;
    for (int c = 0; c < view.model()->columnCount(); ++c)
        if (!view.isColumnHidden(c))
            titles << view.model()->headerData(c, Qt::Horizontal).toString();
    return titles;
}

// Runs check on the modal dialog of the type once it is shown (waiting for
// it while other windows come and go first); a check that fails before
// closing it leaves it cancelled, so that the test goes on.
template <class TDialog>
void OnceShown(std::function<void(TDialog&)> check, int waitedMs = 0)
{
    QTimer::singleShot(waitedMs == 0 ? 0 : 10, [check, waitedMs] {
        auto* dialog = qobject_cast<TDialog*>(QApplication::activeModalWidget());
        if (!dialog && waitedMs < 5000) {
            OnceShown<TDialog>(check, waitedMs + 10);
            return;
        }
        QVERIFY(dialog);
        check(*dialog);
        if (dialog->isVisible())
            dialog->reject();
    });
}
