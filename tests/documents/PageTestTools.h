#pragma once

#include "uBaseFrame.h"
#include "uAmountEdit.h"
#include "uBusinessObjects.h"
#include "uDM.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QString>
#include <QTest>
#include <QWidget>

#include <memory>

// Types text into a widget key by key. QTest::keyClicks cannot send
// non-Latin characters, so each character goes as its own key event.
inline void TypeText(QWidget* widget, const QString& text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Shows a widget as an active window, so that focus can be checked.
inline bool ShowActive(QWidget* widget)
{
    widget->show();
    QApplication::setActiveWindow(widget->window());
    return QTest::qWaitForWindowActive(widget->window());
}

// A new document as the main window starts it: a fresh CurrentRecord of the
// type, the page on a window of its own, shown and active, then InitForm.
// Null when the window could not be activated.
template <class TPage>
TPage* NewPage(std::unique_ptr<QWidget>& window, int reportType)
{
    CurrentRecord = TMasterRecord::CreateWithType(reportType);
    window = std::make_unique<QWidget>();
    auto* page = new TPage(window.get());
    window->resize(page->size());
    if (!ShowActive(window.get()))
        return nullptr;
    page->InitForm();
    return page;
}

// A party and one of its accounts written straight into the store.
inline int AddParty(int type, const QString& name, int status = 0)
{
    return DM->InsertReturningID(QStringLiteral("INSERT INTO PAYMENT_AGENTS (AGENT_TYPE, AGENT_NAME, STATUS) VALUES (?, ?, ?)"),
                                 {type, name, status});
}

inline int AddAccount(int agentID, const QString& iban, const QString& bic, const QString& bank, int status = 0)
{
    return DM->InsertReturningID(QStringLiteral("INSERT INTO BANK_ACCOUNTS (AGENT_ID, IBAN, BANK_CODE, BANK_NAME, STATUS) "
                                                "VALUES (?, ?, ?, ?, ?)"),
                                 {agentID, iban, bic, bank, status});
}

// Today as a record date, without a time of day.
inline double TodayAsRecordDate()
{
    return DateTimeToDouble(QDateTime(QDate::currentDate(), QTime(0, 0)));
}

// The main window's fill of a page from CurrentRecord after a save, on Esc
// and on opening a stored document.
inline void ShowRecordAsSaved(TBaseFrame* page)
{
    page->Updating = true;
    page->ShowRecord();
    page->Saved = true;
    page->Updating = false;
    page->SetEditable(false);
}

// Presses Enter in the focused control and checks that the focus walks the
// controls in the order given, starting from the first.
inline bool EnterWalks(const QList<QWidget*>& order)
{
    if (!QTest::qWaitFor([&] { return order.first()->hasFocus(); }))
        return false;
    for (qsizetype i = 1; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        if (!order[i]->hasFocus()) {
            qWarning("Enter did not reach step %d (%s)", int(i), qPrintable(order[i]->objectName()));
            return false;
        }
    }
    return true;
}

// Spoils a control for the check that the pages make of it: blanks in a
// text edit, 0 in an amount, no text in a combo. IBAN and EGN edits want a
// text one character too short instead; the tests write that themselves.
inline void SpoilControl(QWidget* control)
{
    if (auto* amount = qobject_cast<TAmountEdit*>(control))
        amount->SetValue(0);
    else if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->setText(QStringLiteral("  "));
    else if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->isEditable())
        combo->setEditText(QString());
    else if (combo)
        combo->setCurrentIndex(-1);
}

// Runs the page's checks and tells whether they stopped where expected: at
// the control named focus, which then has the focus, or, with focus empty,
// nowhere, the focus staying on the control that had it.
inline bool ValidateStopsAt(TBaseFrame* page, const QString& focus)
{
    QWidget* before = QApplication::focusWidget();
    if (page->Validate() != focus.isEmpty())
        return false;
    QWidget* expected = focus.isEmpty() ? before : page->findChild<QWidget*>(focus);
    return expected && QTest::qWaitFor([&] { return expected->hasFocus(); });
}

// Types the keys and then Ctrl+V into a digits-only edit; gives back the
// text it took.
inline QString TypeIntoDigitsOnly(QLineEdit* edit, const char* keys)
{
    QTest::keyClicks(edit, keys);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    return edit->text();
}
