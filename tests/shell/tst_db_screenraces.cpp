// Several clerks pressing Save on the directory screens at the same moment:
// this test program started again as worker processes, each with a real
// screen (users page, parties page, bank accounts dialog) or a document save,
// released at one moment round after round. Counted: twin rows, and boxes
// that show the engine's text instead of the screen's own duplicate message.

#include "EDatabaseError.h"
#include "RecordingBoxes.h"
#include "StoreTestTools.h"
#include "TestStore.h"
#include "WorkerProcess.h"
#include "uAgentsFrame.h"
#include "uBankAccountsForm.h"
#include "uBusinessObjects.h"
#include "uDM.h"
#include "uLabeledEdit.h"
#include "uResources.h"
#include "uUMAdmin.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QtTest>

#include <memory>
#include <vector>

namespace {

const QString kPassword = QStringLiteral("тайна-1");

// A Bulgarian IBAN of the bank and number with its right check digits.
QString IBANOf(const QString& bank, int number)
{
    const QString bban = bank + QStringLiteral("9155%1").arg(number, 10, 10, QLatin1Char('0'));
    int rest = 0;
    for (const QChar c : bban + QStringLiteral("BG00")) {
        const int value = c.isDigit() ? c.digitValue() : c.toLatin1() - 'A' + 10;
        rest = (rest * (value < 10 ? 10 : 100) + value) % 97;
    }
    return QStringLiteral("BG%1").arg(98 - rest, 2, 10, QLatin1Char('0')) + bban;
}

// A document to the recipient and its account, as a clerk's page leaves it.
std::shared_ptr<TMasterRecord> DocumentTo(const QString& recipient, const QString& iban)
{
    auto record = TMasterRecord::CreateWithType(TReportType::Credit);
    auto issuer = TPaymentAgent::CreateWithType(TAgentType::Sender);
    issuer->SetName(QStringLiteral("Наредител"));
    issuer->BankAccount->SetIBAN(IBANOf(QStringLiteral("BNBG"), 1));
    record->SetIssuer(issuer);
    auto receiver = TPaymentAgent::CreateWithType(TAgentType::Recipient);
    receiver->SetName(recipient);
    receiver->BankAccount->SetIBAN(iban);
    record->SetReceiver(receiver);
    record->GetDetail(0)->SetAmount(100);
    record->GetDetail(0)->SetPaymentReason(QStringLiteral("Наем"));
    return record;
}

// What a screen showed for its Save: "saved" when no box came.
QString Outcome(TRecordingBoxes& boxes)
{
    return boxes.shown.isEmpty() ? QStringLiteral("saved") : boxes.shown.join(QStringLiteral(" | "));
}

// One clerk. Lines from the test, fields split by tabs:
//   prepare FIELDS  the screen gets a new entry with the fields typed in
//   go MOMENT       at the moment, Save is pressed
// after which it says "ready" and the Save's outcome. The roles:
//   users NAME                the users page
//   parties NAME              the parties page, recipients
//   accounts ID NAME IBAN     the bank accounts dialog of party ID
//   document NAME IBAN        a document to NAME and IBAN, saved
int RunWorker(const QStringList& args)
{
    const QString folder = args.value(0);
    const QString role = args.value(1);
    TDM dm;
    try {
        dm.ConnectFromFile(folder);
    } catch (const EDatabaseError& e) {
        Say(QStringLiteral("error ") + e.Message());
        return 1;
    }
    CurrentUserID = 1;
    CurrentUserName = QStringLiteral("admin");
    TRecordingBoxes boxes;
    std::unique_ptr<TfmUMAdmin> users;
    std::unique_ptr<TfrmAgents> parties;
    std::unique_ptr<TfmBankAccounts> accounts;
    std::shared_ptr<TMasterRecord> document;
    std::function<void()> save;
    if (role == QLatin1String("users")) {
        users = std::make_unique<TfmUMAdmin>(nullptr, boxes);
        users->InitForm();
        save = [&] { users->bnSave->click(); };
    } else if (role == QLatin1String("parties")) {
        parties = std::make_unique<TfrmAgents>(nullptr, boxes);
        parties->InitForm();
        parties->cbAgentType->setCurrentIndex(1);
        save = [&] { parties->bnSave->click(); };
    } else if (role == QLatin1String("accounts")) {
        save = [&] { accounts->bnSave->click(); };
    } else if (role == QLatin1String("document")) {
        save = [&] {
            try {
                document->SaveToDB();
            } catch (const EDatabaseError& e) {
                boxes.ShowError(nullptr, e.Message());
            }
        };
    } else {
        Say(QStringLiteral("error unknown role ") + role);
        return 2;
    }

    for (;;) {
        const QStringList line = Heard().split(QLatin1Char('\t'));
        const QString command = line.value(0);
        if (command == QLatin1String("prepare")) {
            boxes.shown.clear();
            if (users) {
                users->bnCancelEdit->click(); // after a refused save
                users->bnNew->click();
                users->edUsername->setText(line.value(1));
                users->edNewPassword1->setText(kPassword);
                users->edNewPassword2->setText(kPassword);
            } else if (parties) {
                parties->bnCancel->click();
                parties->bnNew->click();
                parties->edName->setText(line.value(1));
            } else if (role == QLatin1String("accounts")) {
                accounts = std::make_unique<TfmBankAccounts>(nullptr, boxes);
                accounts->FAgentID = line.value(1).toInt();
                accounts->FAgentName = line.value(2);
                accounts->FAgentType = TAgentType::Recipient;
                accounts->InitForm();
                accounts->bnNew->click();
                accounts->edIBAN->setText(line.value(3));
            } else {
                document = DocumentTo(line.value(1), line.value(2));
            }
            Say(boxes.shown.isEmpty() ? QStringLiteral("ready") : Outcome(boxes));
        } else if (command == QLatin1String("go")) {
            WaitForMoment(line.value(1).toLongLong());
            save();
            Say(Outcome(boxes));
        } else {
            return 0;
        }
    }
}

} // namespace

class TestScreenRaces : public QObject {
    Q_OBJECT

    std::unique_ptr<TTestStore> m_store;
    std::vector<std::unique_ptr<TWorker>> m_workers;
    // Rounds of one case: few, since each forces the window.
    static constexpr int kRounds = 5;

    void Start(const QStringList& roles)
    {
        for (const QString& role : roles)
            m_workers.push_back(std::make_unique<TWorker>(QStringList{m_store->Folder(), role}));
    }

    // One round: each worker gets its line of fields, then all press Save at
    // one moment. Gives each worker's outcome; empty when one was not ready.
    QStringList Round(const QList<QStringList>& fields)
    {
        for (size_t w = 0; w < m_workers.size(); ++w)
            m_workers[w]->Tell((QStringList{QStringLiteral("prepare")} + fields.value(int(w))).join(QLatin1Char('\t')));
        for (auto& worker : m_workers) {
            const QString ready = worker->ReadLine();
            if (ready != QLatin1String("ready")) {
                qWarning("worker not ready: %s", qPrintable(ready));
                return {};
            }
        }
        const QString go = QStringLiteral("go\t%1").arg(MomentAhead());
        for (auto& worker : m_workers)
            worker->Tell(go);
        QStringList outcomes;
        for (auto& worker : m_workers)
            outcomes << worker->ReadLine();
        return outcomes;
    }

    // Tallies of a case over its rounds.
    struct TTally {
        int twins = 0;       // rows beyond the one that the key may have
        QStringList strange; // outcomes other than a save or the screen's message
        int saved = 0;
    };

    static void Count(TTally& tally, int rows, const QStringList& outcomes, const QString& refusal)
    {
        tally.twins += qMax(0, rows - 1);
        for (const QString& outcome : outcomes) {
            if (outcome == QLatin1String("saved"))
                ++tally.saved;
            else if (outcome != refusal)
                tally.strange << outcome;
        }
    }

    static void Verify(const TTally& tally, int rounds)
    {
        QVERIFY2(tally.strange.isEmpty(), qPrintable(tally.strange.join(QLatin1Char('\n'))));
        QCOMPARE(tally.twins, 0);
        // Each round the key was stored once, by whoever came first.
        QVERIFY(tally.saved >= rounds);
    }

    // A store made by the previous version: the name indexes without UNIQUE,
    // and twins in them from those days, so that start-up cannot make them
    // unique either.
    static void MakeOldStore()
    {
        QVERIFY(AllowTwinParties());
        QVERIFY(AllowTwinUsers());
        AddParty(2, QStringLiteral("Близнак"));
        AddParty(2, QStringLiteral("БЛИЗНАК"));
        DM->Write(QStringLiteral("INSERT INTO USERS (USERNAME, ROLE, ACTIVE) VALUES (?, 0, 1), (?, 0, 1)"),
                  {QStringLiteral("двойник"), QStringLiteral("ДВОЙНИК")});
    }

    static void StoreKinds()
    {
        QTest::addColumn<bool>("oldStore");
        QTest::newRow("new store") << false;
        QTest::newRow("old store with twins") << true;
    }

private slots:
    void init()
    {
        m_store = std::make_unique<TTestStore>();
        m_store->WriteLinkFile(m_store->Folder());
    }
    void cleanup()
    {
        for (auto& worker : m_workers)
            worker->Tell(QStringLiteral("quit"));
        m_workers.clear();
        m_store.reset();
    }

    void usersPageAgainstUsersPage_data() { StoreKinds(); }
    void usersPageAgainstUsersPage()
    {
        QFETCH(bool, oldStore);
        if (oldStore)
            MakeOldStore();
        Start({QStringLiteral("users"), QStringLiteral("users")});
        TTally tally;
        for (int round = 0; round < kRounds; ++round) {
            const QString name = QStringLiteral("петър-%1").arg(round);
            const QStringList outcomes = Round({{name}, {name.toUpper()}});
            QCOMPARE(outcomes.size(), 2);
            Count(tally, StoredCount(QStringLiteral("USERS"), QStringLiteral("KFOLD(USERNAME) = KFOLD(?)"), {name}),
                  outcomes, QStringLiteral("error: ") + ResStr(TRes::UsersUserExists));
        }
        Verify(tally, kRounds);
    }

    void partiesPageAgainstPartiesPage_data() { StoreKinds(); }
    void partiesPageAgainstPartiesPage()
    {
        QFETCH(bool, oldStore);
        if (oldStore)
            MakeOldStore();
        Start({QStringLiteral("parties"), QStringLiteral("parties"), QStringLiteral("parties")});
        TTally tally;
        for (int round = 0; round < kRounds; ++round) {
            const QString name = QStringLiteral("Фирма %1").arg(round);
            const QStringList outcomes = Round({{name}, {name.toUpper()}, {name.toLower()}});
            QCOMPARE(outcomes.size(), 3);
            Count(tally,
                  StoredCount(QStringLiteral("PAYMENT_AGENTS"),
                              QStringLiteral("AGENT_TYPE = 2 AND KFOLD(AGENT_NAME) = KFOLD(?)"), {name}),
                  outcomes, QStringLiteral("error: ") + ResStr(TRes::AgentsRecipientExists));
        }
        Verify(tally, kRounds);
    }

    void partiesPageAgainstDocumentSave_data() { StoreKinds(); }
    void partiesPageAgainstDocumentSave()
    {
        QFETCH(bool, oldStore);
        if (oldStore)
            MakeOldStore();
        Start({QStringLiteral("parties"), QStringLiteral("document"), QStringLiteral("parties"),
               QStringLiteral("document")});
        TTally tally;
        for (int round = 0; round < kRounds; ++round) {
            const QString name = QStringLiteral("Получател %1").arg(round);
            const QString iban = IBANOf(QStringLiteral("RZBB"), round);
            const QStringList outcomes = Round({{name}, {name.toUpper(), iban}, {name.toLower()}, {name, iban}});
            QCOMPARE(outcomes.size(), 4);
            // The documents are never refused.
            QCOMPARE(outcomes.value(1), QStringLiteral("saved"));
            QCOMPARE(outcomes.value(3), QStringLiteral("saved"));
            Count(tally,
                  StoredCount(QStringLiteral("PAYMENT_AGENTS"),
                              QStringLiteral("AGENT_TYPE = 2 AND KFOLD(AGENT_NAME) = KFOLD(?)"), {name}),
                  outcomes, QStringLiteral("error: ") + ResStr(TRes::AgentsRecipientExists));
        }
        Verify(tally, kRounds);
    }

    void accountsDialogAgainstDocumentSave_data() { StoreKinds(); }
    void accountsDialogAgainstDocumentSave()
    {
        QFETCH(bool, oldStore);
        if (oldStore)
            MakeOldStore();
        Start({QStringLiteral("accounts"), QStringLiteral("document"), QStringLiteral("accounts"),
               QStringLiteral("document")});
        TTally tally;
        for (int round = 0; round < kRounds; ++round) {
            const QString name = QStringLiteral("Титуляр %1").arg(round);
            const int party = AddParty(2, name);
            const QString iban = IBANOf(QStringLiteral("UBBS"), round);
            const QStringList dialog{QString::number(party), name, iban};
            const QStringList outcomes = Round({dialog, {name, iban.toLower()}, dialog, {name, iban}});
            QCOMPARE(outcomes.size(), 4);
            QCOMPARE(outcomes.value(1), QStringLiteral("saved"));
            QCOMPARE(outcomes.value(3), QStringLiteral("saved"));
            Count(tally,
                  StoredCount(QStringLiteral("BANK_ACCOUNTS"),
                              QStringLiteral("AGENT_ID = ? AND KFOLD(IBAN) = KFOLD(?)"), {party, iban}),
                  outcomes, QStringLiteral("error: ") + ResStr(TRes::AccountsIBANExists));
        }
        Verify(tally, kRounds);
    }

    // Two clerks add one new IBAN, each to another recipient, through the
    // bank accounts dialog: the check looks across every recipient, so one
    // of them is stored and the other refused. With documents to the same
    // two recipients and IBAN saved at the same moment, no save waits on
    // another for ever and no dialog stores an IBAN that the other stored.
    void accountsDialogAgainstAccountsDialog_data()
    {
        QTest::addColumn<bool>("withDocuments");
        QTest::newRow("two dialogs") << false;
        QTest::newRow("two dialogs and two documents") << true;
    }
    void accountsDialogAgainstAccountsDialog()
    {
        QFETCH(bool, withDocuments);
        QStringList roles{QStringLiteral("accounts"), QStringLiteral("accounts")};
        if (withDocuments)
            roles << QStringLiteral("document") << QStringLiteral("document");
        Start(roles);
        const QString refusal = QStringLiteral("error: ") + ResStr(TRes::AccountsIBANExists);
        // More rounds than the other cases: two different parties' keys let
        // both dialogs through in only some of the rounds.
        constexpr int rounds = 3 * kRounds;
        QStringList strange;
        int bothStored = 0, noneStored = 0, twins = 0;
        for (int round = 0; round < rounds; ++round) {
            const QString first = QStringLiteral("Първи %1").arg(round);
            const QString second = QStringLiteral("Втори %1").arg(round);
            const int firstID = AddParty(2, first);
            const int secondID = AddParty(2, second);
            const QString iban = IBANOf(QStringLiteral("STSA"), round);
            QList<QStringList> fields{{QString::number(firstID), first, iban},
                                      {QString::number(secondID), second, iban.toLower()}};
            if (withDocuments)
                fields << QStringList{first, iban} << QStringList{second, iban.toLower()};
            const QStringList outcomes = Round(fields);
            QCOMPARE(outcomes.size(), roles.size());
            const int stored = int(outcomes.mid(0, 2).count(QStringLiteral("saved")));
            for (int w = 0; w < outcomes.size(); ++w)
                if (outcomes[w] != QLatin1String("saved") && (w >= 2 || outcomes[w] != refusal))
                    strange << outcomes[w];
            if (stored == 2)
                ++bothStored;
            if (stored == 0 && !withDocuments)
                ++noneStored;
            for (const int party : {firstID, secondID}) {
                const int held = StoredCount(QStringLiteral("BANK_ACCOUNTS"),
                                             QStringLiteral("AGENT_ID = ? AND KFOLD(IBAN) = KFOLD(?)"), {party, iban});
                twins += qMax(0, held - 1);
            }
        }
        QVERIFY2(strange.isEmpty(), qPrintable(strange.join(QLatin1Char('\n'))));
        QCOMPARE(bothStored, 0);
        QCOMPARE(noneStored, 0);
        QCOMPARE(twins, 0);
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], kWorkerArg) == 0)
        return RunWorker(app.arguments().mid(2));
    TestScreenRaces test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_db_screenraces.moc"
