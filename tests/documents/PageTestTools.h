#pragma once

#include "uBaseFrame.h"
#include "uBusinessObjects.h"
#include "uDM.h"

#include <QApplication>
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
