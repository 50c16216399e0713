#pragma once

#include "RecordDates.h"
#include "StoreTestTools.h"
#include "WidgetTestTools.h"
#include "uAmountEdit.h"
#include "uBaseFrame.h"
#include "uBusinessObjects.h"
#include "uDM.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateTime>
#include <QHash>
#include <QLineEdit>
#include <QString>
#include <QTest>
#include <QWidget>

#include <functional>
#include <memory>

// An account of a party written straight into the store.
inline int AddAccount(int agentID, const QString& iban, const QString& bic, const QString& bank, int status = 0)
{
    return DM->InsertReturningID(QStringLiteral(
                                     "INSERT INTO BANK_ACCOUNTS (AGENT_ID, IBAN, BANK_CODE, BANK_NAME, STATUS) "
                                     "VALUES (?, ?, ?, ?, ?)"),
                                 {agentID, iban, bic, bank, status});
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

// F10 as the main window runs it; the stored document's ID, or -1 when the
// checks refused it.
inline int Save(TBaseFrame* page)
{
    if (!page->Validate())
        return -1;
    page->FormToRecord();
    CurrentRecord->SaveToDB();
    return CurrentRecord->ID;
}

// One document page at a time on a window of its own, as the main window
// starts it: a fresh CurrentRecord of the type, the page shown and active,
// then InitForm. The page is made by the function given.
class TPageWindow {
public:
    using TMaker = std::function<TBaseFrame*(QWidget*)>;

    // A new document on a fresh page, in place of the one open; null when
    // the window could not be activated.
    TBaseFrame* Open(int reportType, const TMaker& make)
    {
        Close();
        CurrentRecord = TMasterRecord::CreateWithType(ReportTypeOfCode(reportType));
        m_window = std::make_unique<QWidget>();
        TBaseFrame* page = make(m_window.get());
        m_window->resize(page->size());
        if (!ShowActive(m_window.get()))
            return nullptr;
        page->InitForm();
        return page;
    }

    // A stored document opened on a fresh page and shown as saved.
    TBaseFrame* Reopen(int reportType, const TMaker& make, int id)
    {
        TBaseFrame* page = Open(reportType, make);
        if (page) {
            CurrentRecord->LoadByID(id);
            ShowRecordAsSaved(page);
        }
        return page;
    }

    void Close()
    {
        m_window.reset();
        CurrentRecord.reset();
    }

    QWidget* Window() const { return m_window.get(); }

private:
    std::unique_ptr<QWidget> m_window;
};

// The same for one page class.
template <class TPage>
class TPageFixture {
public:
    explicit TPageFixture(int reportType)
        : m_reportType(reportType)
    {
    }

    TPage* Open() { return static_cast<TPage*>(m_window.Open(m_reportType, Make)); }
    TPage* Reopen(int id) { return static_cast<TPage*>(m_window.Reopen(m_reportType, Make, id)); }
    void Close() { m_window.Close(); }

private:
    static TBaseFrame* Make(QWidget* parent) { return new TPage(parent); }

    int m_reportType;
    TPageWindow m_window;
};

// A recipient and a sender that the directory does not hold, each with an
// IBAN of the right length. The names go first: typing a name empties that
// side's account edits.
template <class TPage>
void TypeNewParties(TPage* page, const QString& recipient, const QString& sender)
{
    TypeText(page->edToName, recipient);
    TypeText(page->edFromName, sender);
    QTest::keyClicks(page->edToIBAN, "BG00TEST12345678901234");
    QTest::keyClicks(page->edFromIBAN, "BG00TEST12345678905678");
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

// Spoils the named controls of a page: each by the test's own spoiler where
// it has one (an IBAN a character short, a kind none of the list), the
// others as SpoilControl does.
using TSpoilers = QHash<QString, std::function<void()>>;
inline void SpoilControls(QWidget* page, const QStringList& names, const TSpoilers& own = {})
{
    for (const QString& name : names) {
        if (own.contains(name))
            own[name]();
        else
            SpoilControl(page->findChild<QWidget*>(name));
    }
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

// Where a caption stands by its field on a shown page: on its left, level
// with it, or above it.
enum class TCaptionPlace { Left, Above };
inline bool CaptionStands(const QWidget* caption, const QWidget* field, TCaptionPlace place)
{
    const QRect c = caption->geometry();
    const QRect f = field->geometry();
    const bool level = c.center().y() >= f.top() && c.center().y() <= f.bottom();
    if (place == TCaptionPlace::Left)
        return c.right() < f.left() && level;
    return c.bottom() <= f.top() && !level && c.left() < f.right() && c.right() > f.left();
}

// Types the keys into a digits-only edit, then pastes by Ctrl+V a text that
// holds no digit; gives back the text it took.
inline QString TypeIntoDigitsOnly(QLineEdit* edit, const char* keys)
{
    QTest::keyClicks(edit, keys);
    QGuiApplication::clipboard()->setText(QStringLiteral("a-b/c"));
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    return edit->text();
}
