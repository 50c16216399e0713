// The bank accounts dialog as a real widget on a real store: the party's
// accounts, the edit states, the IBAN check and Close.

#include "DirectoryTests.h"
#include "RecordingBoxes.h"
#include "StoreTestTools.h"
#include "TestStore.h"
#include "WidgetTestTools.h"
#include "uBankAccountsForm.h"
#include "uDirectoryGrid.h"
#include "uLabeledEdit.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include <memory>

namespace {

// Inserts one account for the party and returns its new ID. BANK_CODE is "BIC-" plus the bank
// name, so "Банка 1" reads back as "BIC-Банка 1" in the BIC edit. ACCOUNT_NUMBER 'N-1' and
// ACCOUNT_TYPE 7 are fixed values that no edit on the dialog sets, which lets
// editedAccountIBANCheck tell that a save kept them. STATUS 0 shows as an active account and 1 as
// inactive.
int AddAccount(int agentID, const QString& iban, const QString& bank, int status = 0)
{
    return DM->InsertReturningID(QStringLiteral(
                                     "INSERT INTO BANK_ACCOUNTS (AGENT_ID, IBAN, BANK_NAME, BANK_CODE, STATUS, "
                                     "ACCOUNT_NUMBER, ACCOUNT_TYPE) VALUES (?, ?, ?, ?, ?, 'N-1', 7)"),
                                 {agentID, iban, bank, QStringLiteral("BIC-") + bank, status});
}

// Reads the stored row by ID, so checks see the store rather than what the dialog displays.
QSqlRecord AccountRow(int id)
{
    return StoredRow("BANK_ACCOUNTS", id);
}
int AccountCount()
{
    return StoredCount("BANK_ACCOUNTS");
}
// The IBAN column of the grid's rows, in the order shown, for comparing with QStringList literals.
QStringList Listed(TDirectoryGrid* grid)
{
    return ListedValues(grid, "IBAN");
}

} // namespace

class TstBankAccounts : public QObject {
    Q_OBJECT

private:
    // Created once in initTestCase and emptied by init before each test, so every test starts from
    // an empty store.
    std::unique_ptr<TTestStore> m_store;
    // Collects each message box as text such as "error: ..." instead of showing it. It is
    // reassigned in init, so its shown list starts empty in each test.
    TRecordingBoxes m_boxes;
    // Replaced by each Open and destroyed in cleanup, so no dialog outlives its test.
    std::unique_ptr<TfmBankAccounts> m_dialog;

    // The party's ID, name and type are assigned before InitForm runs. The type code goes through
    // AgentTypeOfCode, with 1 for a sender and 2 for a recipient, as the title rows show. open()
    // shows the dialog without a blocking exec, so the test keeps driving its widgets.
    TfmBankAccounts& Open(int agentID, int agentType, const QString& name = QStringLiteral("Фирма"))
    {
        m_dialog = std::make_unique<TfmBankAccounts>(nullptr, m_boxes);
        m_dialog->FAgentID = agentID;
        m_dialog->FAgentName = name;
        m_dialog->FAgentType = AgentTypeOfCode(agentType);
        m_dialog->InitForm();
        m_dialog->open();
        return *m_dialog;
    }

    // Edit Save Cancel New, the list and the edits.
    QString Enabled() const
    {
        // One character per widget, in the listed order. "1001100" is browsing an account (Edit,
        // New and the list). "0110111" is a new entry (Save, Cancel, the list, IBAN and Active).
        // "0110011" is editing an existing account, with the list and New off. "0001100" leaves
        // New and the list.
        return EnabledMask({m_dialog->bnEdit, m_dialog->bnSave, m_dialog->bnCancelEdit, m_dialog->bnNew,
                            m_dialog->grdNames, m_dialog->edIBAN, m_dialog->chkActive});
    }

    QStringList Fields() const
    {
        // The check box is turned into a word so that a whole screen state compares as one
        // QStringList. The BIC edit shows the stored BANK_CODE.
        return {m_dialog->edIBAN->text(), m_dialog->edBankName->text(), m_dialog->edBankBIC->text(),
                m_dialog->chkActive->isChecked() ? QStringLiteral("active") : QStringLiteral("inactive")};
    }

private slots:
    void initTestCase() { m_store = std::make_unique<TTestStore>(); }
    void cleanupTestCase() { m_store.reset(); }
    void init()
    {
        m_store->Clear();
        m_boxes = TRecordingBoxes();
    }
    void cleanup() { m_dialog.reset(); }

    void titleAndCaptions_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("title");
        // Open gets " ООД Изток " with a space at both ends, and the label carries the name
        // through untrimmed. That gives the double space after "на" and the trailing space.
        QTest::newRow("sender") << 1 << "Сметки (подател) на  ООД Изток ";
        QTest::newRow("recipient") << 2 << "Сметки (получател) на  ООД Изток ";
    }

    void titleAndCaptions()
    {
        QFETCH(int, type);
        QFETCH(QString, title);
        const int id = AddParty(type, QStringLiteral("ООД Изток"));
        TfmBankAccounts& dialog = Open(id, type, QStringLiteral(" ООД Изток "));
        QCOMPARE(dialog.lblAgent->text(), title);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Банкови сметки"));
        QCOMPARE(dialog.edBankName->EditLabel->text(), QStringLiteral("Име на банката:"));
        QCOMPARE(dialog.bnClose->text(), QStringLiteral("Затвори"));
        QCOMPARE(dialog.bnCancelEdit->text(), QStringLiteral("Отмени"));
        QVERIFY(dialog.bnClose->isDefault());
        // The title bar has no close button, so the dialog is left through Close or through Enter
        // on its default button, as the last test shows.
        QVERIFY(!(dialog.windowFlags() & Qt::WindowCloseButtonHint));
        QCOMPARE(ShownTitles(*dialog.grdNames), (QStringList{"IBAN", "Име на банката"}));
        // No account yet: only New.
        QCOMPARE(Listed(dialog.grdNames), QStringList());
        QCOMPARE(Fields(), (QStringList{"", "", "", "inactive"}));
        QCOMPARE(Enabled(), QStringLiteral("0001100"));
    }

    void listsEveryAccountOfTheParty()
    {
        const int id = AddParty(1, QStringLiteral("Фирма"));
        const int other = AddParty(1, QStringLiteral("Друга"));
        AddAccount(id, QStringLiteral("BG01"), QStringLiteral("Банка 1"));
        AddAccount(other, QStringLiteral("BG99"), QStringLiteral("Чужда"));
        // Status 1 makes BG02 inactive, yet it is still listed, so the list does not filter by
        // status. BG99 belongs to the other party and must not appear.
        AddAccount(id, QStringLiteral("BG02"), QStringLiteral("Банка 2"), 1);
        TfmBankAccounts& dialog = Open(id, 1);
        QCOMPARE(Listed(dialog.grdNames), (QStringList{"BG01", "BG02"}));
        QCOMPARE(Fields(), (QStringList{"BG01", "Банка 1", "BIC-Банка 1", "active"}));
        QCOMPARE(Enabled(), QStringLiteral("1001100"));
        // Down moves the grid's current row, and the edits follow it.
        QTest::keyClick(dialog.grdNames, Qt::Key_Down);
        QCOMPARE(Fields(), (QStringList{"BG02", "Банка 2", "BIC-Банка 2", "inactive"}));
        QTest::keyClick(dialog.grdNames, Qt::Key_Down);
        // Past the last account: still shown, no longer editable.
        QCOMPARE(Fields(), (QStringList{"BG02", "Банка 2", "BIC-Банка 2", "inactive"}));
        QCOMPARE(Enabled(), QStringLiteral("0001100"));
    }

    void newAccountIBANCheck_data()
    {
        // holderType and holderStatus describe the party that owns the stored IBAN, with status 1
        // for a deleted party. ownAccount puts the account on the dialog's own party instead, and
        // refused says whether Save must reject the typed IBAN.
        QTest::addColumn<int>("holderType");
        QTest::addColumn<int>("holderStatus");
        QTest::addColumn<int>("accountStatus");
        QTest::addColumn<bool>("ownAccount");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("refused");
        QTest::newRow("another sender's active account") << 1 << 0 << 0 << false << "BG80BNBG96611020345678"
                                                         << "BG80BNBG96611020345678" << true;
        QTest::newRow("another sender's inactive account") << 1 << 0 << 1 << false << "BG80BNBG96611020345678"
                                                           << "BG80BNBG96611020345678" << true;
        QTest::newRow("a deleted sender's account") << 1 << 1 << 0 << false << "BG80BNBG96611020345678"
                                                    << "BG80BNBG96611020345678" << true;
        // The comparison ignores letter case both ways: typed lower against stored upper here, and
        // the reverse in the next row.
        QTest::newRow("typed in lower case") << 1 << 0 << 0 << false << "BG80BNBG96611020345678"
                                             << "bg80bnbg96611020345678" << true;
        QTest::newRow("stored in lower case") << 1 << 0 << 0 << false << "bg80bnbg96611020345678"
                                              << "BG80BNBG96611020345678" << true;
        // The party's own IBAN is refused for a new account, though editedAccountIBANCheck accepts
        // another own account's IBAN on an edit.
        QTest::newRow("the party's own account") << 1 << 0 << 0 << true << "BG80BNBG96611020345678"
                                                 << "BG80BNBG96611020345678" << true;
        // A recipient's account does not block the same IBAN for a sender.
        QTest::newRow("a recipient's account") << 2 << 0 << 0 << false << "BG80BNBG96611020345678"
                                               << "BG80BNBG96611020345678" << false;
        QTest::newRow("another IBAN") << 1 << 0 << 0 << false << "BG80BNBG96611020345678"
                                      << "BG80BNBG96611020345679" << false;
        // The stored '%' and the typed quote and '_' must compare as plain characters, so these
        // two IBANs count as different and the save goes through.
        QTest::newRow("quote and wildcard are text") << 1 << 0 << 0 << false << "BG8%"
                                                     << "BG8'_" << false;
    }

    void newAccountIBANCheck()
    {
        QFETCH(int, holderType);
        QFETCH(int, holderStatus);
        QFETCH(int, accountStatus);
        QFETCH(bool, ownAccount);
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(bool, refused);
        const int id = AddParty(1, QStringLiteral("Фирма"));
        // The holder is either the dialog's own party or a separate party of holderType and
        // holderStatus.
        const int holder = ownAccount ? id : AddParty(holderType, QStringLiteral("Притежател"), holderStatus);
        AddAccount(holder, stored, QStringLiteral("Стара"), accountStatus);
        TfmBankAccounts& dialog = Open(id, 1);
        dialog.bnNew->click();
        // New moves the focus into the IBAN edit and clears the edits, with Active checked.
        QCOMPARE(dialog.focusWidget(), dialog.edIBAN);
        QCOMPARE(Fields(), (QStringList{"", "", "", "active"}));
        // TypeInto sends keys, so the edit's length limit applies. The bank name is set directly.
        TypeInto(dialog.edIBAN, typed);
        dialog.edBankName->setText(QStringLiteral("Нова"));
        const int before = AccountCount();
        dialog.bnSave->click();
        if (refused) {
            // A refusal shows one error and stores nothing. It keeps the typed IBAN and bank name,
            // stays in the new-entry state and puts the focus back on the IBAN edit.
            QCOMPARE(m_boxes.shown, QStringList{"error: Вече има сметка със този IBAN."});
            QCOMPARE(AccountCount(), before);
            QCOMPARE(Fields(), (QStringList{typed, "Нова", "", "active"}));
            QCOMPARE(Enabled(), QStringLiteral("0110111"));
            QCOMPARE(dialog.focusWidget(), dialog.edIBAN);
        } else {
            QCOMPARE(m_boxes.shown, QStringList());
            QCOMPARE(AccountCount(), before + 1);
            // AGENT_ID = id finds just the new row, since in this branch the stored account
            // belongs to another party.
            QSqlQuery q = DM->Exec(QStringLiteral("SELECT IBAN, BANK_NAME, STATUS, ACCOUNT_NUMBER FROM BANK_ACCOUNTS "
                                                  "WHERE AGENT_ID = ?"),
                                   {id});
            QVERIFY(q.next());
            // The IBAN is stored trimmed and with STATUS 0 from the checked Active box. The row
            // gets no ACCOUNT_NUMBER, unlike the 'N-1' rows from AddAccount.
            QCOMPARE(q.value(0).toString(), typed.trimmed());
            QCOMPARE(q.value(1).toString(), QStringLiteral("Нова"));
            QCOMPARE(q.value(2).toInt(), 0);
            QVERIFY(q.value(3).isNull());
        }
    }

    void newAccountIsStoredAsTyped()
    {
        const int id = AddParty(2, QStringLiteral("Фирма"));
        AddAccount(id, QStringLiteral("BG01"), QStringLiteral("Първа"));
        AddAccount(id, QStringLiteral("BG03"), QStringLiteral("Трета"));
        TfmBankAccounts& dialog = Open(id, 2);
        // Moving to BG03 before New shows that Save returns to the account that was current.
        QTest::keyClick(dialog.grdNames, Qt::Key_Down);
        dialog.bnNew->click();
        TypeInto(dialog.edIBAN, QStringLiteral("  bg02 abcd 1234 5678 9012"));
        // The edit takes 22 characters: two leading spaces, then four groups of four, each
        // followed by a space, so 2 + 4 × 5 = 22, and the last group is cut off.
        QCOMPARE(dialog.edIBAN->text(), QStringLiteral("  bg02 abcd 1234 5678 ")); // 22 characters
        dialog.edBankName->setText(QStringLiteral(" Втора "));
        dialog.edBankBIC->setText(QStringLiteral(" BIC2 "));
        dialog.chkActive->setChecked(false);
        dialog.bnSave->click();
        QCOMPARE(m_boxes.shown, QStringList());
        // Stored trimmed, in lower case and with its inner spaces, it is listed after the older
        // accounts rather than sorted among them.
        QCOMPARE(Listed(dialog.grdNames), (QStringList{"BG01", "BG03", "bg02 abcd 1234 5678"}));
        // Back on the account current when Save was pressed.
        QCOMPARE(Fields(), (QStringList{"BG03", "Трета", "BIC-Трета", "active"}));
        QCOMPARE(Enabled(), QStringLiteral("1001100"));
        QSqlQuery q = DM->Exec(QStringLiteral("SELECT BANK_NAME, BANK_CODE, STATUS FROM BANK_ACCOUNTS WHERE IBAN = ?"),
                               {QStringLiteral("bg02 abcd 1234 5678")});
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("Втора"));
        // The BIC is trimmed too, and the unchecked Active box gives STATUS 1.
        QCOMPARE(q.value(1).toString(), QStringLiteral("BIC2"));
        QCOMPARE(q.value(2).toInt(), 1);
    }

    void firstAccountBecomesCurrent()
    {
        const int id = AddParty(1, QStringLiteral("Фирма"));
        TfmBankAccounts& dialog = Open(id, 1);
        dialog.bnNew->click();
        TypeInto(dialog.edIBAN, QStringLiteral(" BG01 "));
        TypeInto(dialog.edBankName, QStringLiteral("Първа  "));
        dialog.bnSave->click();
        QCOMPARE(Listed(dialog.grdNames), QStringList{"BG01"});
        // The first account of an empty list becomes row 0, and the dialog returns to browsing.
        QCOMPARE(dialog.grdNames->CurrentRow(), 0);
        // Stored trimmed, the edits keep the text as typed.
        QCOMPARE(Fields(), (QStringList{" BG01 ", "Първа  ", "", "active"}));
        QCOMPARE(Enabled(), QStringLiteral("1001100"));
        // Counts rows matching the condition: the bank name went into the store without its
        // trailing spaces.
        QCOMPARE(StoredCount(QStringLiteral("BANK_ACCOUNTS"), QStringLiteral("AGENT_ID = ? AND BANK_NAME = ?"),
                             {id, QStringLiteral("Първа")}),
                 1);
        // Shown again from the list, the account reads as stored.
        dialog.bnEdit->click();
        // Edit followed by Cancel reloads the edits from the list's current row, which carries the
        // trimmed values.
        dialog.bnCancelEdit->click();
        QCOMPARE(Fields(), (QStringList{"BG01", "Първа", "", "active"}));
    }

    void editedAccountIBANCheck_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("refused");
        // The account's own unchanged IBAN is not counted against it.
        QTest::newRow("unchanged") << "BG01" << false;
        // Editing to another own account's IBAN is accepted, whereas a new account with the own
        // party's IBAN is refused.
        QTest::newRow("another own account's IBAN") << "BG02" << false;
        QTest::newRow("another sender's IBAN") << "BG77" << true;
        QTest::newRow("a recipient's IBAN") << "BG88" << false;
    }

    void editedAccountIBANCheck()
    {
        QFETCH(QString, typed);
        QFETCH(bool, refused);
        const int id = AddParty(1, QStringLiteral("Фирма"));
        const int account = AddAccount(id, QStringLiteral("BG01"), QStringLiteral("Първа"));
        AddAccount(id, QStringLiteral("BG02"), QStringLiteral("Втора"));
        AddAccount(AddParty(1, QStringLiteral("Друг")), QStringLiteral("BG77"), QStringLiteral("Чужда"));
        AddAccount(AddParty(2, QStringLiteral("Получател")), QStringLiteral("BG88"), QStringLiteral("Чужда"));
        TfmBankAccounts& dialog = Open(id, 1);
        dialog.bnEdit->click();
        // Editing an existing account turns off the list and New, unlike a new entry, where the
        // list stays on.
        QCOMPARE(Enabled(), QStringLiteral("0110011"));
        QCOMPARE(dialog.focusWidget(), dialog.edIBAN);
        dialog.edIBAN->setText(typed);
        dialog.edBankName->setText(QStringLiteral("Преименувана"));
        dialog.chkActive->setChecked(false);
        dialog.bnSave->click();
        const QSqlRecord row = AccountRow(account);
        // A refused edit leaves BG01 stored, while an accepted one stores the IBAN as set.
        QCOMPARE(row.value(QStringLiteral("IBAN")).toString(), refused ? QStringLiteral("BG01") : typed);
        QCOMPARE(m_boxes.shown.size(), refused ? 1 : 0);
        if (refused) {
            // After a refusal the dialog stays in the editing state until Cancel, which restores
            // the stored values, BIC included.
            QCOMPARE(Enabled(), QStringLiteral("0110011"));
            dialog.bnCancelEdit->click();
            QCOMPARE(Fields(), (QStringList{"BG01", "Първа", "BIC-Първа", "active"}));
        } else {
            // Inactive now, still listed, and the columns no screen types are kept.
            QCOMPARE(row.value(QStringLiteral("STATUS")).toInt(), 1);
            QCOMPARE(row.value(QStringLiteral("ACCOUNT_NUMBER")).toString(), QStringLiteral("N-1"));
            QCOMPARE(row.value(QStringLiteral("ACCOUNT_TYPE")).toInt(), 7);
            QCOMPARE(row.value(QStringLiteral("AGENT_ID")).toInt(), id);
            QCOMPARE(Listed(dialog.grdNames).size(), 2);
            // The BIC edit still shows the stored code, untouched by the edit.
            QCOMPARE(Fields(), (QStringList{typed, "Преименувана", "BIC-Първа", "inactive"}));
        }
        // Both outcomes end in browsing: after Cancel, or after a Save that went through.
        QCOMPARE(Enabled(), QStringLiteral("1001100"));
    }

    void refusedNewAccountIsKeptWhileMovingUntilCancel()
    {
        const int id = AddParty(1, QStringLiteral("Фирма"));
        AddAccount(id, QStringLiteral("BG01"), QStringLiteral("Първа"));
        AddAccount(id, QStringLiteral("BG02"), QStringLiteral("Втора"));
        TfmBankAccounts& dialog = Open(id, 1);
        dialog.bnNew->click();
        TypeInto(dialog.edIBAN, QStringLiteral("BG02"));
        // BG02 is the party's own account, so this new entry is refused with one error.
        dialog.bnSave->click();
        QCOMPARE(m_boxes.shown.size(), 1);
        // After the refusal the list still moves. The current row changes, but the edits keep the
        // refused entry, with its empty bank name.
        QTest::keyClick(dialog.grdNames, Qt::Key_Down);
        QCOMPARE(dialog.grdNames->CurrentRow(), 1);
        QCOMPARE(dialog.edIBAN->text(), QStringLiteral("BG02"));
        QCOMPARE(dialog.edBankName->text(), QString());
        // Cancel ends the entry and shows the now current BG02 account.
        dialog.bnCancelEdit->click();
        QCOMPARE(Fields(), (QStringList{"BG02", "Втора", "BIC-Втора", "active"}));
    }

    void newEntryEndsWhenAnotherAccountIsChosen()
    {
        const int id = AddParty(1, QStringLiteral("Фирма"));
        AddAccount(id, QStringLiteral("BG01"), QStringLiteral("Първа"));
        AddAccount(id, QStringLiteral("BG02"), QStringLiteral("Втора"));
        TfmBankAccounts& dialog = Open(id, 1);
        dialog.bnNew->click();
        QCOMPARE(Enabled(), QStringLiteral("0110111"));
        TypeInto(dialog.edIBAN, QStringLiteral("BG03"));
        // Before any Save, moving in the list drops the typed entry unsaved and shows the chosen
        // account.
        QTest::keyClick(dialog.grdNames, Qt::Key_Down);
        QCOMPARE(Fields(), (QStringList{"BG02", "Втора", "BIC-Втора", "active"}));
        QCOMPARE(Enabled(), QStringLiteral("1001100"));
        QCOMPARE(AccountCount(), 2);
    }

    void enterInAnEditClosesWithoutStoring()
    {
        const int id = AddParty(1, QStringLiteral("Фирма"));
        TfmBankAccounts& dialog = Open(id, 1);
        // The spy is made before Enter so that the finished signal sent on closing is counted.
        QSignalSpy finished(&dialog, &QDialog::finished);
        dialog.bnNew->click();
        TypeInto(dialog.edIBAN, QStringLiteral("BG01"));
        // Return in an edit goes to the default Close button. The dialog finishes Accepted and
        // hides, and the typed account is not saved.
        QTest::keyClick(dialog.edIBAN, Qt::Key_Return);
        QCOMPARE(finished.size(), 1);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.isVisible());
        QCOMPARE(AccountCount(), 0);
    }
};

// QTEST_MAIN creates the application object and runs each private slot as a test, with each _data
// slot feeding rows to its test.
QTEST_MAIN(TstBankAccounts)
#include "tst_db_bankaccounts.moc"
