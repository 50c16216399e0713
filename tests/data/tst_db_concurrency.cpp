// Several clerks at the same moment: this test program started again as
// worker processes that save into, or read from, one store at once.

#include "EDatabaseError.h"
#include "StoreTestTools.h"
#include "TestStore.h"
#include "WorkerProcess.h"
#include "uAgentsData.h"
#include "uBusinessObjects.h"
#include "uDM.h"
#include "uResources.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QThread>
#include <QtTest>

namespace {

// A document to the recipient, as a clerk's page leaves it. Each clerk types
// the names in a letter case of its own: the store's comparison folds it.
std::shared_ptr<TMasterRecord> DocumentTo(const QString& recipient, int clerk)
{
    auto fold = [clerk](const QString& name) {
        return clerk % 3 == 1 ? name.toUpper() : clerk % 3 == 2 ? name.toLower() : name;
    };
    auto record = TMasterRecord::CreateWithType(TReportType::Credit);
    auto issuer = TPaymentAgent::CreateWithType(TAgentType::Sender);
    issuer->SetName(fold(QStringLiteral("Наредител за ") + recipient));
    issuer->BankAccount->SetIBAN(QStringLiteral("BG80BNBG96611020345678"));
    record->SetIssuer(issuer);
    auto receiver = TPaymentAgent::CreateWithType(TAgentType::Recipient);
    receiver->SetName(fold(recipient));
    receiver->BankAccount->SetIBAN(fold(QStringLiteral("BG18RZBB91550123456789")));
    receiver->BankAccount->SetBankName(QStringLiteral("Райфайзен"));
    record->SetReceiver(receiver);
    record->GetDetail(0)->SetAmount(100 + clerk);
    record->GetDetail(0)->SetPaymentReason(QStringLiteral("Служител %1").arg(clerk));
    return record;
}

// The worker: connects through the folder's connection.udl, says "ready",
// waits for a line on its input, does its job and says how it went.
//   save NAME CLERK  saves one document to the recipient NAME
//   list NAME        opens the parties page's list of recipients, then
//                    saves one document to NAME while the list stands
//   page NAME        stores the recipient NAME as the parties page does, in
//                    a transaction that it holds open for a second
//   hold             holds the store's write lock until told to let go
int RunWorker(const QStringList& args)
{
    const QString folder = args.value(0);
    const QString job = args.value(1);
    TDM dm;
    try {
        dm.ConnectFromFile(folder);
        CurrentUserID = 1;
        auto record = DocumentTo(args.value(2), args.value(3).toInt());
        if (job == QLatin1String("save")) {
            Say(QStringLiteral("ready"));
            Heard();
            record->SaveToDB();
            Say(QStringLiteral("saved %1").arg(record->ID));
        } else if (job == QLatin1String("page")) {
            TTransaction tx;
            InsertAgent(TAgentType::Recipient, TAgentFields{args.value(2), {}, {}, {}, {}});
            Say(QStringLiteral("ready"));
            QThread::msleep(1000);
            tx.Commit();
            Say(QStringLiteral("committed"));
        } else if (job == QLatin1String("hold")) {
            TTransaction tx;
            AddParty(1, QStringLiteral("Задържащ"));
            Say(QStringLiteral("ready"));
            Heard();
            Say(QStringLiteral("let go"));
        } else if (job == QLatin1String("list")) {
            TAgentsListModel list;
            list.Open(TAgentType::Recipient);
            Say(QStringLiteral("ready %1").arg(list.rowCount()));
            Heard();
            record->SaveToDB();
            Say(QStringLiteral("saved %1 beside %2").arg(record->ID).arg(list.rowCount()));
        } else {
            Say(QStringLiteral("error unknown job ") + job);
            return 2;
        }
    } catch (const EDatabaseError& e) {
        Say(QStringLiteral("error ") + e.Message());
        return 1;
    }
    return 0;
}

} // namespace

class TestConcurrency : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TTestStore> m_store;

    int PartyCount(int type, const QString& name)
    {
        return StoredCount(QStringLiteral("PAYMENT_AGENTS"),
                           QStringLiteral("AGENT_TYPE = ? AND KFOLD(AGENT_NAME) = KFOLD(?)"), {type, name});
    }

    // Clerks that each save a document to the recipient at the same moment;
    // every save must succeed.
    void SaveAtOnce(int clerks, const QString& recipient)
    {
        std::vector<std::unique_ptr<TWorker>> workers;
        for (int clerk = 0; clerk < clerks; ++clerk)
            workers.push_back(std::make_unique<TWorker>(
                QStringList{m_store->Folder(), QStringLiteral("save"), recipient, QString::number(clerk)}));
        for (auto& w : workers)
            QCOMPARE(w->ReadLine(), QStringLiteral("ready"));
        for (auto& w : workers)
            w->Go();
        for (auto& w : workers) {
            const QString outcome = w->Finish();
            QVERIFY2(outcome.startsWith(QLatin1String("saved ")) && outcome.endsWith(QLatin1String("(exit 0)")),
                     qPrintable(outcome));
        }
    }

private slots:
    void initTestCase()
    {
        m_store = std::make_unique<TTestStore>();
        m_store->WriteLinkFile(m_store->Folder());
        CurrentUserID = 1;
    }
    void cleanupTestCase() { m_store.reset(); }
    void init() { m_store->Clear(); }

    void clerksSavingTheSameNewPartyAtOnceLeaveOneRow()
    {
        const int clerks = 6;
        const int rounds = 8;
        for (int round = 0; round < rounds; ++round) {
            const QString name = QStringLiteral("Получател %1").arg(round);
            SaveAtOnce(clerks, name);
            if (QTest::currentTestFailed())
                return;

            QCOMPARE(PartyCount(2, name), 1);
            QCOMPARE(PartyCount(1, QStringLiteral("Наредител за ") + name), 1);
            const QList<int> receiver = DM->LiveAgentIDsByName(TAgentType::Recipient, name);
            const QList<int> issuer =
                DM->LiveAgentIDsByName(TAgentType::Sender, QStringLiteral("Наредител за ") + name);
            QCOMPARE(StoredCount(QStringLiteral("BANK_ACCOUNTS"), QStringLiteral("AGENT_ID = ?"), {receiver.value(0)}),
                     1);
            QCOMPARE(StoredCount(QStringLiteral("BANK_ACCOUNTS"), QStringLiteral("AGENT_ID = ?"), {issuer.value(0)}),
                     1);
            QCOMPARE(StoredCount(QStringLiteral("MASTER_RECORDS"), QStringLiteral("RECEIVER = ? AND ISSUER = ?"),
                                 {receiver.value(0), issuer.value(0)}),
                     clerks);
        }
        QCOMPARE(StoredCount(QStringLiteral("PAYMENT_AGENTS")), 2 * rounds);
        QCOMPARE(StoredCount(QStringLiteral("BANK_ACCOUNTS")), 2 * rounds);
        QCOMPARE(StoredCount(QStringLiteral("MASTER_RECORDS")), clerks * rounds);
        QCOMPARE(StoredCount(QStringLiteral("DETAIL_RECORDS")), clerks * rounds);
    }

    void oldDatabaseWithTwinPartiesGetsNoMore()
    {
        // Made before one party per name was enforced, it holds twins.
        QVERIFY(AllowTwinParties());
        const int first = AddParty(2, QStringLiteral("Близнак"));
        AddParty(2, QStringLiteral("БЛИЗНАК"));

        SaveAtOnce(4, QStringLiteral("близнак"));
        const int newcomers = PartyCount(2, QStringLiteral("Близнак"));
        SaveAtOnce(4, QStringLiteral("Новак"));
        const int fresh = PartyCount(2, QStringLiteral("Новак"));
        const int onFirst = StoredCount(QStringLiteral("MASTER_RECORDS"), QStringLiteral("RECEIVER = ?"), {first});

        m_store->Clear();
        QVERIFY(ExecUnprepared(QStringLiteral("DROP INDEX IX_AGENTS_TYPE_NAME")));
        QVERIFY(ExecUnprepared(QStringLiteral(
            "CREATE UNIQUE INDEX IX_AGENTS_TYPE_NAME ON PAYMENT_AGENTS (AGENT_TYPE, KFOLD(AGENT_NAME))")));
        QCOMPARE(newcomers, 2);
        QCOMPARE(fresh, 1);
        // The saves took the first twin.
        QCOMPARE(onFirst, 4);
    }

    void partyStoredAtTheSameMomentByAnotherWriterIsFound()
    {
        // The parties page stores a new party and is slow to commit; a
        // document to the same party is saved meanwhile.
        TWorker page(QStringList{m_store->Folder(), QStringLiteral("page"), QStringLiteral("Съсед")});
        QCOMPARE(page.ReadLine(), QStringLiteral("ready"));
        auto record = DocumentTo(QStringLiteral("СЪСЕД"), 1);
        try {
            record->SaveToDB();
        } catch (const EDatabaseError& e) {
            QFAIL(qPrintable(QStringLiteral("save refused: ") + e.Message()));
        }
        QCOMPARE(page.Finish(), QStringLiteral("committed (exit 0)"));
        QCOMPARE(PartyCount(2, QStringLiteral("Съсед")), 1);
        QCOMPARE(DM->LiveAgentIDsByName(TAgentType::Recipient, QStringLiteral("Съсед")),
                 QList<int>{record->Receiver->ID});
    }

    // A store whose write lock another clerk holds past the wait: the save
    // is refused with words that say nothing was saved and to save again,
    // and the next save, once the lock is let go, stores.
    void busyStoreTellsToSaveAgain()
    {
        if (DM->IsPostgres())
            QSKIP("a server waits for another session's row locks instead of giving up");
        TWorker holder(QStringList{m_store->Folder(), QStringLiteral("hold")});
        QCOMPARE(holder.ReadLine(), QStringLiteral("ready"));
        // The wait cut short, so that the test need not sit through it.
        QVERIFY(ExecUnprepared(QStringLiteral("PRAGMA busy_timeout = 200")));
        auto restore = qScopeGuard([this] { DM->Connect(m_store->Link()); });
        auto record = DocumentTo(QStringLiteral("Зает"), 0);
        QString message;
        try {
            record->SaveToDB();
        } catch (const EDatabaseError& e) {
            message = e.Message();
        }
        QCOMPARE(message, ResStr(TRes::StoreBusy));
        QCOMPARE(record->ID, -1);

        holder.Go();
        QCOMPARE(holder.Finish(), QStringLiteral("let go (exit 0)"));
        QVERIFY_THROWS_NO_EXCEPTION(record->SaveToDB());
        QCOMPARE(StoredCount(QStringLiteral("MASTER_RECORDS")), 1);
        QCOMPARE(StoredCount(QStringLiteral("PAYMENT_AGENTS")), 2);
    }

    void openLongListInAnotherProcessDoesNotBlockASave()
    {
        {
            TTransaction tx;
            for (int i = 0; i < 300; ++i)
                AddParty(2, QStringLiteral("Лице %1").arg(i, 3, 10, QLatin1Char('0')));
            tx.Commit();
        }
        TWorker list(
            QStringList{m_store->Folder(), QStringLiteral("list"), QStringLiteral("Лице 007"), QStringLiteral("2")});
        // The list shows its first rows and holds on to the rest as a screen does.
        const QString ready = list.ReadLine();
        QVERIFY2(ready.startsWith(QLatin1String("ready ")) && ready.mid(6).toInt() >= 256, qPrintable(ready));

        auto record = DocumentTo(QStringLiteral("Нов получател"), 0);
        try {
            record->SaveToDB();
        } catch (const EDatabaseError& e) {
            QFAIL(qPrintable(QStringLiteral("save refused: ") + e.Message()));
        }
        QVERIFY(record->ID > 0);
        // A second save while the list still stands, to an existing party.
        auto again = DocumentTo(QStringLiteral("Лице 299"), 1);
        QVERIFY_THROWS_NO_EXCEPTION(again->SaveToDB());

        // The process that holds the list saves too, after the others did.
        list.Go();
        const QString outcome = list.Finish();
        QVERIFY2(outcome.startsWith(QLatin1String("saved ")) && outcome.endsWith(QLatin1String("(exit 0)")),
                 qPrintable(outcome));
        QCOMPARE(StoredCount(QStringLiteral("MASTER_RECORDS")), 3);
        QCOMPARE(PartyCount(2, QStringLiteral("Лице 299")), 1);
        QCOMPARE(PartyCount(2, QStringLiteral("Лице 007")), 1);
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], kWorkerArg) == 0)
        return RunWorker(app.arguments().mid(2));
    TestConcurrency test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_db_concurrency.moc"
