// The party selection dialog as a real widget on a real store: which parties
// and accounts it lists, how each edit narrows the list, what it hands back.

#include "PasteTestTools.h"
#include "RecordingBoxes.h"
#include "StoreFailureShown.h"
#include "StoreTestTools.h"
#include "TestStore.h"
#include "WidgetTestTools.h"
#include "uBusinessObjects.h"
#include "uDM.h"
#include "uResources.h"
#include "uSearchData.h"
#include "uSelectAgent.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QTest>

#include <memory>

namespace {

// Inserts one party row and returns its new ID. Passport and address are built from the name, so
// "Петров ЕООД" is stored with passport "P-Петров ЕООД" and address "ул. Петров ЕООД", which
// makeAgentRefillsTheAccountHanded reads back. LNC is stored with blanks around it so that test
// can see it comes back unchanged. Status 0 is a live party; init passes 1 for the deleted one.
int AddAgent(int type, const QString& name, const QString& bulstat = {}, const QString& egn = {}, int status = 0)
{
    return DM->InsertReturningID(QStringLiteral("INSERT INTO PAYMENT_AGENTS (AGENT_TYPE, AGENT_NAME, AGENT_BULSTAT, "
                                                "AGENT_EGN, AGENT_PASSPORT, AGENT_ADDRESS, AGENT_LNC, STATUS) "
                                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                                 {type, name, bulstat, egn, QStringLiteral("P-") + name, QStringLiteral("ул. ") + name,
                                  QStringLiteral(" lnc "), status});
}

// Bank code and account number come from the IBAN's last two characters. "BG11AAAA00000000000001"
// gives "BIC01" and "N01", the values checked after MakeAgent.
int AddAccount(int agentID, const QString& iban, const QString& bank, int status = 0)
{
    return DM->InsertReturningID(QStringLiteral("INSERT INTO BANK_ACCOUNTS (AGENT_ID, IBAN, BANK_NAME, BANK_CODE, "
                                                "ACCOUNT_NUMBER, STATUS) VALUES (?, ?, ?, ?, ?, ?)"),
                                 {agentID, iban, bank, QStringLiteral("BIC") + iban.right(2),
                                  QStringLiteral("N") + iban.right(2), status});
}

// Reads one field from each row the model holds, in model order, so a comparison checks both which
// rows are listed and their order. An empty model gives an empty list.
QStringList Column(const TPagedQueryModel& model, const char* field)
{
    QStringList values;
    for (int row = 0; row < model.rowCount(); ++row)
        values << model.record(row).value(QLatin1String(field)).toString();
    return values;
}

// Unprepared: the server does not prepare DDL.
void DropTable(const char* table)
{
    // QVERIFY here returns from this helper only; the calling test carries on with the failure
    // recorded.
    QVERIFY(ExecUnprepared(QStringLiteral("DROP TABLE ") + QLatin1String(table)));
}

} // namespace

// Each slot drives a real TfmSelectAgent against the store that init seeds. m_boxes stands in for
// the message boxes, so tests assert either that nothing was shown or exactly which store failure
// was. QtTest runs the slots in the order they are declared.
class TestSelectAgent : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    // Runs before every test function and before every data row, so each case starts from the same
    // seeded rows.
    void init();

    void listsLivePartiesOfItsType_data();
    void listsLivePartiesOfItsType();
    void editNarrowsByItsOwnColumnOnly_data();
    void editNarrowsByItsOwnColumnOnly();
    void pasteNarrowsAsOneLine_data();
    void pasteNarrowsAsOneLine();
    void accountsFollowTheParty();
    void chooseHandsBackTheRowsOnOK();
    void chooseGivesNothingOnCancelOrEmptyList();
    void makeAgentRefillsTheAccountHanded();
    // Must stay last among the slots: it drops tables that the other tests read.
    void storeErrorsAreShownNotThrown();

private:
    // Held by pointer so the store-error test can destroy it and build a fresh one.
    std::unique_ptr<TTestStore> m_store;
    TRecordingBoxes m_boxes;
    // IDs of seeded parties, kept so tests can check which party the dialog stands on or hands
    // back.
    int m_ivan = 0;
    int m_petrov = 0;
    int m_noAccounts = 0;
};

void TestSelectAgent::initTestCase()
{
    m_store = std::make_unique<TTestStore>();
}

void TestSelectAgent::init()
{
    m_store->Clear();
    // Reset together with the store so that messages shown in an earlier test are not counted in
    // this one.
    m_boxes = TRecordingBoxes();
    // Ivan's bulstat and EGN are picked so that the filters can single him out: "1000" appears
    // only in 121000111 among the live senders, and "0020" appears only in Petrov's EGN
    // 8002020020.
    m_ivan = AddAgent(1, QStringLiteral("Иван Иванов"), QStringLiteral("121000111"), QStringLiteral("7501010010"));
    m_petrov = AddAgent(1, QStringLiteral("Петров ЕООД"), QStringLiteral("200300400"), QStringLiteral("8002020020"));
    // Lower-case name, so "ИВАНОВ" must match it regardless of case. This party gets no accounts.
    m_noAccounts = AddAgent(1, QStringLiteral("иванов и сие"), QStringLiteral("555000111"), QString());
    AddAgent(1, QStringLiteral("100% Ltd"), QStringLiteral("100"), QStringLiteral("1"));
    AddAgent(1, QStringLiteral("O'Brien_Co"), QStringLiteral("300"), QStringLiteral("2"));
    // Shares the "121000" bulstat prefix with Ivan, so the bulstat rows show that a party with
    // status 1 is left out.
    AddAgent(1, QStringLiteral("Иван Изтрит"), QStringLiteral("121000999"), QString(), 1); // deleted
    // Same name and bulstat as Ivan but type 2, so only the recipient list may show it.
    AddAgent(2, QStringLiteral("Иван Иванов"), QStringLiteral("121000111"), QString());    // the other type
    AddAgent(2, QStringLiteral("Петрова"), QStringLiteral("777"), QString());
    AddAccount(m_ivan, QStringLiteral("BG11AAAA00000000000001"), QStringLiteral("Банка Едно"));
    // The inactive account sits between the two active ones. Down from the first account must
    // therefore land on ...0003, not ...0002.
    AddAccount(m_ivan, QStringLiteral("BG11AAAA00000000000002"), QStringLiteral("Банка Две"), 1); // inactive
    AddAccount(m_ivan, QStringLiteral("BG11AAAA00000000000003"), QStringLiteral("Банка Три"));
    AddAccount(m_petrov, QStringLiteral("BG22BBBB00000000000004"), QStringLiteral("Банка Четири"));
}

void TestSelectAgent::listsLivePartiesOfItsType_data()
{
    QTest::addColumn<int>("agentType");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("nameLabel");
    QTest::addColumn<QStringList>("names");
    // The expected names follow insertion order, not alphabetical order, and leave out the status
    // 1 party and the other type's rows.
    QTest::newRow("senders") << 1 << QStringLiteral("Избор на подател") << QStringLiteral("Име на подателя:")
                             << QStringList{QStringLiteral("Иван Иванов"), QStringLiteral("Петров ЕООД"),
                                            QStringLiteral("иванов и сие"), QStringLiteral("100% Ltd"),
                                            QStringLiteral("O'Brien_Co")};
    QTest::newRow("recipients") << 2 << QStringLiteral("Избор на получател") << QStringLiteral("Име на получателя:")
                                << QStringList{QStringLiteral("Иван Иванов"), QStringLiteral("Петрова")};
}

void TestSelectAgent::listsLivePartiesOfItsType()
{
    QFETCH(int, agentType);
    QFETCH(QString, caption);
    QFETCH(QString, nameLabel);
    QFETCH(QStringList, names);
    TfmSelectAgent dialog(m_boxes);
    // The data column holds the raw type code, which AgentTypeOfCode turns into the dialog's type.
    dialog.FAgentType = AgentTypeOfCode(agentType);
    // InitForm reports success as a bool; it fails only in the store-error test.
    QVERIFY(dialog.InitForm());

    QCOMPARE(dialog.windowTitle(), caption);
    QCOMPARE(dialog.lblNameFilter->text(), nameLabel);
    QCOMPARE(dialog.lblBulstat->text(), QStringLiteral("Булстат:"));
    QCOMPARE(dialog.lblEGN->text(), QStringLiteral("ЕГН:"));
    QCOMPARE(dialog.bnCancel->text(), QStringLiteral("Отказ"));
    QCOMPARE(ShownTitles(*dialog.grdAgents),
             (QStringList{QStringLiteral("Име"), QStringLiteral("Булстат"), QStringLiteral("ЕГН"),
                          QStringLiteral("Паспорт")}));
    QCOMPARE(ShownTitles(*dialog.grdAccounts), (QStringList{QStringLiteral("IBAN"), QStringLiteral("Банка")}));
    // tblAgents is the paged model behind the party grid, so Column reads exactly what the grid
    // lists.
    QCOMPARE(Column(*dialog.tblAgents, "AGENT_NAME"), names);
    // It stands on the first party.
    QCOMPARE(dialog.CurrentAgent().value(QStringLiteral("AGENT_NAME")).toString(), names.first());
    QVERIFY(m_boxes.shown.isEmpty());
}

// Each row gives optional text to type into the name edit first, the object name of the edit to
// type into next, what is typed there, and the names expected to remain.
void TestSelectAgent::editNarrowsByItsOwnColumnOnly_data()
{
    QTest::addColumn<QString>("nameText");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("names");
    const QStringList all{QStringLiteral("Иван Иванов"), QStringLiteral("Петров ЕООД"), QStringLiteral("иванов и сие"),
                          QStringLiteral("100% Ltd"), QStringLiteral("O'Brien_Co")};
    // Both upper-case Cyrillic and mixed-case names are matched, so the name match ignores case.
    QTest::newRow("name, any case") << QString() << QStringLiteral("edNameFilter") << QStringLiteral("ИВАНОВ")
                                    << QStringList{QStringLiteral("Иван Иванов"), QStringLiteral("иванов и сие")};
    QTest::newRow("name, middle of a word") << QString() << QStringLiteral("edNameFilter") << QStringLiteral("ров")
                                            << QStringList{QStringLiteral("Петров ЕООД")};
    // "н И" spans the blank inside "Иван Иванов", so a typed blank is matched as a character, not
    // trimmed or split.
    QTest::newRow("name, blank kept as typed") << QString() << QStringLiteral("edNameFilter") << QStringLiteral("н И")
                                               << QStringList{QStringLiteral("Иван Иванов")};
    // "%" and "_" each find only the one name that contains them, so they match only themselves.
    QTest::newRow("percent is a letter") << QString() << QStringLiteral("edNameFilter") << QStringLiteral("%")
                                         << QStringList{QStringLiteral("100% Ltd")};
    QTest::newRow("underscore is a letter") << QString() << QStringLiteral("edNameFilter") << QStringLiteral("_")
                                            << QStringList{QStringLiteral("O'Brien_Co")};
    QTest::newRow("quote") << QString() << QStringLiteral("edNameFilter") << QStringLiteral("O'B")
                           << QStringList{QStringLiteral("O'Brien_Co")};
    // Blank-only text filters nothing and lists all five live senders.
    QTest::newRow("name, blanks only") << QString() << QStringLiteral("edNameFilter") << QStringLiteral("   ") << all;
    QTest::newRow("name, nothing found") << QString() << QStringLiteral("edNameFilter") << QStringLiteral("Гошо")
                                         << QStringList{};
    // The name edit first narrows to Petrov, yet bulstat "1000" then gives Ivan. Typing into one
    // edit replaces the other edits' filter instead of adding to it.
    QTest::newRow("bulstat digits, whatever the name says")
        << QStringLiteral("Петров") << QStringLiteral("edBulstat") << QStringLiteral("1000")
        << QStringList{QStringLiteral("Иван Иванов")};
    QTest::newRow("bulstat, deleted party not found")
        << QString() << QStringLiteral("edBulstat") << QStringLiteral("121000")
        << QStringList{QStringLiteral("Иван Иванов")};
    QTest::newRow("egn") << QStringLiteral("Иван") << QStringLiteral("edEGN") << QStringLiteral("0020")
                         << QStringList{QStringLiteral("Петров ЕООД")};
    // With "Иван" typed into the name edit, blanks typed into the EGN edit bring back all five
    // names.
    QTest::newRow("egn, blanks only drop the name")
        << QStringLiteral("Иван") << QStringLiteral("edEGN") << QStringLiteral("  ") << all;
}

void TestSelectAgent::editNarrowsByItsOwnColumnOnly()
{
    QFETCH(QString, nameText);
    QFETCH(QString, edit);
    QFETCH(QString, typed);
    QFETCH(QStringList, names);
    TfmSelectAgent dialog(m_boxes);
    dialog.FAgentType = TAgentType::Sender;
    QVERIFY(dialog.InitForm());
    dialog.show();
    if (!nameText.isEmpty()) {
        dialog.edNameFilter->setFocus();
        TypeText(dialog.edNameFilter, nameText);
        // Confirms the name text really narrowed the list. This way the later result shows the
        // second edit dropped that filter rather than never meeting it.
        QVERIFY(dialog.tblAgents->rowCount() < 5);
    }
    // Finding the edit by name requires each edit's object name to match the string in the data
    // row.
    auto* target = dialog.findChild<QLineEdit*>(edit);
    QVERIFY(target);
    target->setFocus();
    TypeText(target, typed);

    QCOMPARE(Column(*dialog.tblAgents, "AGENT_NAME"), names);
    QVERIFY(m_boxes.shown.isEmpty());
}

// Every paste way is crossed with every case; rows are named like "name, " followed by the way's
// name. The pasted text carries CR LF, tabs and newlines; the expected text is one line.
void TestSelectAgent::pasteNarrowsAsOneLine_data()
{
    QTest::addColumn<int>("way");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("names");
    struct TCase {
        const char* name;
        const char* edit;
        QString pasted, text;
        QStringList names;
    };
    const TCase cases[] = {
        {"name",
         "edNameFilter",
         QStringLiteral("Петров\r\nЕООД"),
         QStringLiteral("Петров ЕООД"),
         {QStringLiteral("Петров ЕООД")}},
        {"bulstat",
         "edBulstat",
         QStringLiteral("\t200300400\n"),
         QStringLiteral("200300400"),
         {QStringLiteral("Петров ЕООД")}},
        {"egn",
         "edEGN",
         QStringLiteral("7501010010\r\n"),
         QStringLiteral("7501010010"),
         {QStringLiteral("Иван Иванов")}},
    };
    for (const TPasteWay way : AllPasteWays)
        for (const TCase& c : cases)
            QTest::addRow("%s, %s", c.name, PasteWayName(way)) << int(way) << c.edit << c.pasted << c.text << c.names;
}

void TestSelectAgent::pasteNarrowsAsOneLine()
{
    QFETCH(int, way);
    QFETCH(QString, edit);
    QFETCH(QString, pasted);
    QFETCH(QString, text);
    QFETCH(QStringList, names);
    // Middle-click paste needs a selection clipboard, which not every platform has.
    if (!PlatformPastes(TPasteWay(way)))
        QSKIP("the platform has no selection clipboard for a middle click to paste");
    TfmSelectAgent dialog(m_boxes);
    dialog.FAgentType = TAgentType::Sender;
    QVERIFY(dialog.InitForm());
    // A real paste needs the window active and the edit focused, so both are checked before
    // pasting.
    QVERIFY(ShowActive(&dialog));
    auto* target = dialog.findChild<QLineEdit*>(edit);
    QVERIFY(target);
    QVERIFY(FocusOn(target));
    QVERIFY(PasteInto(target, pasted, TPasteWay(way)));
    QCOMPARE(target->text(), text);
    QCOMPARE(Column(*dialog.tblAgents, "AGENT_NAME"), names);
    QVERIFY(m_boxes.shown.isEmpty());
}

void TestSelectAgent::accountsFollowTheParty()
{
    TfmSelectAgent dialog(m_boxes);
    dialog.FAgentType = TAgentType::Sender;
    QVERIFY(dialog.InitForm());
    dialog.show();

    // Ivan: two active accounts of three, standing on the first.
    QCOMPARE(Column(*dialog.tblAccounts, "IBAN"),
             (QStringList{QStringLiteral("BG11AAAA00000000000001"), QStringLiteral("BG11AAAA00000000000003")}));
    // With no prior move the account grid stands on its first active row.
    QCOMPARE(dialog.CurrentAccount().value(QStringLiteral("IBAN")).toString(),
             QStringLiteral("BG11AAAA00000000000001"));

    // Down in the party list moves the accounts with it.
    dialog.grdAgents->setFocus();
    // Petrov is second in the list, so one Down moves onto him and reloads his single account.
    QTest::keyClick(dialog.grdAgents, Qt::Key_Down);
    QCOMPARE(dialog.CurrentAgent().value(QStringLiteral("ID")).toInt(), m_petrov);
    QCOMPARE(Column(*dialog.tblAccounts, "IBAN"), QStringList{QStringLiteral("BG22BBBB00000000000004")});

    QTest::keyClick(dialog.grdAgents, Qt::Key_Down);
    QCOMPARE(dialog.CurrentAgent().value(QStringLiteral("ID")).toInt(), m_noAccounts);
    QCOMPARE(dialog.tblAccounts->rowCount(), 0);
    // A party with no active accounts leaves CurrentAccount as an empty record.
    QVERIFY(dialog.CurrentAccount().isEmpty());

    // A filter that finds nobody empties both lists.
    dialog.edNameFilter->setFocus();
    // The filter leaves only Petrov, and the dialog stands on his one account.
    TypeText(dialog.edNameFilter, QStringLiteral("Петров"));
    QCOMPARE(dialog.CurrentAccount().value(QStringLiteral("IBAN")).toString(),
             QStringLiteral("BG22BBBB00000000000004"));
    TypeText(dialog.edNameFilter, QStringLiteral("ХХ"));
    // With no party listed, CurrentAgent is an empty record and the account list is empty as well.
    QVERIFY(dialog.CurrentAgent().isEmpty());
    QCOMPARE(dialog.tblAccounts->rowCount(), 0);
}

void TestSelectAgent::chooseHandsBackTheRowsOnOK()
{
    // Opened narrowed by the page's name; the second account chosen, Enter.
    OnceShown<TfmSelectAgent>([](TfmSelectAgent& dialog) {
        // Choose puts its name argument into the name edit before the dialog is shown.
        QCOMPARE(dialog.edNameFilter->text(), QStringLiteral("иван"));
        QCOMPARE(Column(*dialog.tblAgents, "AGENT_NAME"),
                 (QStringList{QStringLiteral("Иван Иванов"), QStringLiteral("иванов и сие")}));
        dialog.grdAccounts->setFocus();
        // Down moves from ...0001 to ...0003 because the inactive ...0002 is not listed. Return
        // then accepts the dialog with that row.
        QTest::keyClick(dialog.grdAccounts, Qt::Key_Down);
        QTest::keyClick(dialog.grdAccounts, Qt::Key_Return);
    });
    const std::optional<TAgentChoice> choice =
        TfmSelectAgent::Choose(TAgentType::Sender, QStringLiteral("иван"), m_boxes);
    QVERIFY(choice);
    QCOMPARE(choice->AgentType, TAgentType::Sender);
    QCOMPARE(choice->Agent.value(QStringLiteral("ID")).toInt(), m_ivan);
    QVERIFY(choice->HasAccount());
    QCOMPARE(choice->Account.value(QStringLiteral("IBAN")).toString(), QStringLiteral("BG11AAAA00000000000003"));

    // A party without active accounts comes back without an account.
    OnceShown<TfmSelectAgent>([this](TfmSelectAgent& dialog) {
        dialog.grdAgents->setFocus();
        // "иванов" lists Ivan and then "иванов и сие", so one Down reaches the party with no
        // accounts.
        QTest::keyClick(dialog.grdAgents, Qt::Key_Down);
        QCOMPARE(dialog.CurrentAgent().value(QStringLiteral("ID")).toInt(), m_noAccounts);
        dialog.bnOK->click();
    });
    const std::optional<TAgentChoice> bare =
        TfmSelectAgent::Choose(TAgentType::Sender, QStringLiteral("иванов"), m_boxes);
    QVERIFY(bare);
    QCOMPARE(bare->Agent.value(QStringLiteral("ID")).toInt(), m_noAccounts);
    QVERIFY(!bare->HasAccount());
    QVERIFY(m_boxes.shown.isEmpty());
}

void TestSelectAgent::chooseGivesNothingOnCancelOrEmptyList()
{
    // Escape cancels, and Choose then yields no value.
    OnceShown<TfmSelectAgent>([](TfmSelectAgent& dialog) { QTest::keyClick(dialog.edNameFilter, Qt::Key_Escape); });
    QVERIFY(!TfmSelectAgent::Choose(TAgentType::Recipient, QString(), m_boxes));

    OnceShown<TfmSelectAgent>([](TfmSelectAgent& dialog) {
        QCOMPARE(dialog.tblAgents->rowCount(), 0);
        // Return on an empty list still yields no value, because there is no party to hand back.
        QTest::keyClick(dialog.edNameFilter, Qt::Key_Return);
    });
    QVERIFY(!TfmSelectAgent::Choose(TAgentType::Recipient, QStringLiteral("Никой"), m_boxes));
}

void TestSelectAgent::makeAgentRefillsTheAccountHanded()
{
    TAgentChoice choice;
    choice.AgentType = TAgentType::Recipient;
    {
        // Fills the choice from real rows, as the dialog would: the whole party record and his
        // first account.
        QSqlQuery q = DM->Exec(QStringLiteral("SELECT * FROM PAYMENT_AGENTS WHERE ID = ?"), {m_ivan});
        QVERIFY(q.next());
        choice.Agent = q.record();
        // ORDER BY ID makes the first record ...0001, the account the checks below expect.
        QSqlQuery a = DM->Exec(QStringLiteral("SELECT * FROM BANK_ACCOUNTS WHERE AGENT_ID = ? ORDER BY ID"), {m_ivan});
        QVERIFY(a.next());
        choice.Account = a.record();
    }
    // The account of the document's previous party, holding another IBAN.
    auto previous = TBankAccount::Create();
    // Stands for the bank account the document already holds for its previous party, with an ID
    // and IBAN unlike the chosen row's.
    previous->ID = 999;
    previous->SetIBAN(QStringLiteral("BG99OLD"));
    const auto agent = choice.MakeAgent(previous);
    QCOMPARE(agent->AgentType, TAgentType::Recipient);
    QCOMPARE(agent->ID, m_ivan);
    QCOMPARE(agent->Name, QStringLiteral("Иван Иванов"));
    QCOMPARE(agent->Passport, QStringLiteral("P-Иван Иванов"));
    QCOMPARE(agent->Address, QStringLiteral("ул. Иван Иванов"));
    QCOMPARE(agent->LNC, QStringLiteral(" lnc ")); // as stored
    // MakeAgent keeps the handed account object and overwrites its fields from the chosen row,
    // IBAN and ID included.
    QCOMPARE(agent->BankAccount, previous);        // taken over, not replaced
    QCOMPARE(previous->IBAN, QStringLiteral("BG11AAAA00000000000001"));
    QCOMPARE(previous->BankName, QStringLiteral("Банка Едно"));
    QCOMPARE(previous->BankCode, QStringLiteral("BIC01"));
    QCOMPARE(previous->AccountNumber, QStringLiteral("N01"));
    QCOMPARE(previous->AgentID, m_ivan);
    QVERIFY(previous->ID > 0); // the row's, although the IBAN changed
    // The ID comes from the chosen account row, not the old 999.
    QCOMPARE(previous->ID, choice.Account.value(QStringLiteral("ID")).toInt());

    // An empty account record makes MakeAgent build a new account with ID -1. It carries only the
    // party's ID and an empty IBAN, and leaves the handed object aside.
    choice.Account = QSqlRecord();
    const auto bare = choice.MakeAgent(previous);
    QVERIFY(bare->BankAccount != previous);
    QCOMPARE(bare->BankAccount->ID, -1);
    QCOMPARE(bare->BankAccount->AgentID, m_ivan);
    QVERIFY(bare->BankAccount->IBAN.isEmpty());
}

// Runs last: it drops tables, and builds a fresh store afterwards.
void TestSelectAgent::storeErrorsAreShownNotThrown()
{
    {
        // Scoped so the dialog is destroyed before the store is rebuilt.
        TfmSelectAgent dialog(m_boxes);
        dialog.FAgentType = TAgentType::Sender;
        QVERIFY(dialog.InitForm());
        dialog.show();
        // Dropped while the dialog is open, so the next party move fails when it looks up
        // accounts.
        DropTable("BANK_ACCOUNTS");
        dialog.grdAgents->setFocus();
        QTest::keyClick(dialog.grdAgents, Qt::Key_Down);
        // The failure is shown once through the recorder and does not escape as an exception.
        QCOMPARE(m_boxes.shown.size(), 1);
        // On failure the shown text is printed, to tell which message appeared.
        QVERIFY2(ShowsStoreFailure(m_boxes.shown.first(), TRes::OpLookingUpAccounts, QStringLiteral("BANK_ACCOUNTS")),
                 qPrintable(m_boxes.shown.first()));

        // With the party table gone, any filter edit fails when the party list is requested again.
        DropTable("PAYMENT_AGENTS");
        dialog.edBulstat->setFocus();
        TypeText(dialog.edBulstat, QStringLiteral("1"));
        QCOMPARE(m_boxes.shown.size(), 2);
        QVERIFY2(ShowsStoreFailure(m_boxes.shown.last(), TRes::OpLookingUpParties, QStringLiteral("PAYMENT_AGENTS")),
                 qPrintable(m_boxes.shown.last()));

        TfmSelectAgent second(m_boxes);
        // A fresh dialog cannot load its list, so InitForm reports failure.
        QVERIFY(!second.InitForm());
        // Nothing is shown modally: it returns at once.
        QVERIFY(!TfmSelectAgent::Choose(TAgentType::Sender, QString(), m_boxes));
        // The failing InitForm and Choose together add two more messages to the two above.
        QCOMPARE(m_boxes.shown.size(), 4);
    }
    // Destroys the old store before building a new one with all tables present again.
    m_store.reset();
    m_store = std::make_unique<TTestStore>();
}

// Creates the application object the widgets need and runs the slots in declaration order. The
// .moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestSelectAgent)
#include "tst_db_selectagent.moc"
