// A store made by an earlier program brought to this one's version: its data
// kept, steps recorded and not run twice, twins waited for, a column added to
// a store in use, a newer store refused, and a start-up beside a session that
// keeps the parties read.

#include "DataLink.h"
#include "EDatabaseError.h"
#include "StoreConnection.h"
#include "StoreTestTools.h"
#include "TestStore.h"
#include "uBusinessObjects.h"
#include "uCodes.h"
#include "uDM.h"
#include "uResources.h"
#include "uStoreUpgrade.h"
#include "WorkerProcess.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <memory>

namespace {

const QString kFixtures = QStringLiteral(KELVARON_SOURCE_DIR "/tests/support/fixtures/");
const QStringList kTables{QStringLiteral("USERS"),          QStringLiteral("PAYMENT_AGENTS"),
                          QStringLiteral("BANK_ACCOUNTS"),  QStringLiteral("BANK_BIC"),
                          QStringLiteral("MASTER_RECORDS"), QStringLiteral("DETAIL_RECORDS")};

QStringList PsqlArgs(const TDataLink& link)
{
    return {QStringLiteral("-X"), QStringLiteral("-q"),
            QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
            QStringLiteral("-h"), link.host,
            QStringLiteral("-p"), QString::number(link.port),
            QStringLiteral("-U"), link.user,
            QStringLiteral("-d"), link.database};
}

// A store as the program before versions made it: on SQLite a copy of its
// file, on PostgreSQL its dump loaded into a database of its own.
class TOldStore {
public:
    // options: the PostgreSQL database's, as TScratchDatabase takes them.
    explicit TOldStore(const QString& options = QStringLiteral("LC_COLLATE 'C.UTF-8' LC_CTYPE 'C.UTF-8'"))
    {
        if (TTestStore::UsePostgres()) {
            m_scratch = std::make_unique<TScratchDatabase>(options);
            m_link = m_scratch->Link();
            QProcess psql;
            psql.start(QStringLiteral("psql"),
                       PsqlArgs(m_link) << QStringLiteral("-f") << kFixtures + QStringLiteral("store-v0-postgres.sql"));
            if (!psql.waitForFinished(60000) || psql.exitCode() != 0)
                qFatal("loading the dump failed: %s", psql.readAllStandardError().constData());
        } else {
            m_link.engine = TDataLink::Engine::SQLite;
            m_link.database = m_dir.filePath(QStringLiteral("kelvaron.db"));
            if (!QFile::copy(kFixtures + QStringLiteral("store-v0.db"), m_link.database)
                || !QFile::setPermissions(m_link.database, QFile::ReadOwner | QFile::WriteOwner))
                qFatal("copying the store failed");
        }
        WriteDataLink(Folder() + QStringLiteral("/connection.udl"), m_link);
    }
    TDataLink Link() const { return m_link; }
    QString Folder() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<TScratchDatabase> m_scratch;
    TDataLink m_link;
};

QSqlQuery Exec(const QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    return q;
}

// Runs work on the store as it is, on a connection that upgrades nothing.
template <typename F>
void AsItIs(const TDataLink& link, F&& work)
{
    {
        const QSqlDatabase db = OpenStore(link, QStringLiteral("as-it-is"));
        work(db);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("as-it-is"));
}

// Every row of the program's tables, columns named, and the indexes.
QStringList Snapshot(const QSqlDatabase& db)
{
    QStringList lines;
    for (const QString& table : kTables) {
        QSqlQuery q = Exec(db, QStringLiteral("SELECT * FROM %1 ORDER BY ID").arg(table));
        QStringList names;
        for (int i = 0; i < q.record().count(); ++i)
            names << q.record().fieldName(i).toUpper();
        lines << table + QLatin1Char(':') + names.join(QLatin1Char(','));
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < q.record().count(); ++i)
                values << (q.isNull(i) ? QStringLiteral("NULL") : q.value(i).toString());
            lines << values.join(QLatin1Char('|'));
        }
    }
    QSqlQuery q =
        Exec(db,
             IsPostgres(db)
                 ? QStringLiteral("SELECT indexname, indexdef FROM pg_indexes WHERE schemaname = 'public' ORDER BY 1")
                 : QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL "
                                  "ORDER BY 1"));
    while (q.next())
        lines << q.value(0).toString().toUpper() + QLatin1Char(' ') + q.value(1).toString();
    return lines;
}

std::shared_ptr<TMasterRecord> Document(const QString& receiver)
{
    auto record = TMasterRecord::CreateWithType(TReportType::Credit);
    auto party = [](TAgentType type, const QString& name, const QString& iban) {
        auto agent = TPaymentAgent::CreateWithType(type);
        agent->SetName(name);
        agent->BankAccount->SetIBAN(iban);
        return agent;
    };
    record->SetIssuer(
        party(TAgentType::Sender, QStringLiteral("Наредител ООД"), QStringLiteral("BG80BNBG96611020345678")));
    record->SetReceiver(party(TAgentType::Recipient, receiver, QStringLiteral("BG18RZBB91550123456789")));
    record->ActionDate = 46400;
    record->GetDetail(0)->SetAmount(99.5);
    record->GetDetail(0)->SetPaymentReason(QStringLiteral("след обновяването"));
    return record;
}

// Saves a document and reads it back as a new one.
void SaveAndReadBack(const QString& receiver)
{
    auto record = Document(receiver);
    record->SaveToDB();
    auto back = TMasterRecord::CreateWithType(TReportType::Credit);
    back->LoadByID(record->ID);
    QCOMPARE(back->ReceiverName, receiver);
    QCOMPARE(back->GetDetail(0)->Amount, 99.5);
    QCOMPARE(back->GetDetail(0)->PaymentReason, QStringLiteral("след обновяването"));
}

int LatestVersion()
{
    return static_cast<int>(StoreUpgradeSteps().size());
}

// The store made before each party name was kept unique, twins or not.
void MakeBeforeUniqueParties(const TDataLink& link, bool twins)
{
    AsItIs(link, [&](const QSqlDatabase& db) {
        Exec(db, QStringLiteral("DROP INDEX IX_AGENTS_TYPE_NAME"));
        Exec(db, QStringLiteral("CREATE INDEX IX_AGENTS_TYPE_NAME ON PAYMENT_AGENTS (AGENT_TYPE, KFOLD(AGENT_NAME))"));
        if (twins)
            Exec(db,
                 QStringLiteral("INSERT INTO PAYMENT_AGENTS (AGENT_TYPE, AGENT_NAME) VALUES "
                                "(2, 'Близнак'), (2, 'БЛИЗНАК')"));
    });
}

// A later version's step: a column added to the document lines. thenFail
// tells whether it fails once the column is there.
TUpgradeStep NoteColumnStep(const bool* thenFail = nullptr)
{
    return {QStringLiteral("column DETAIL_RECORDS.NOTE_TEST"),
            [thenFail](const QSqlDatabase& db) {
                QSqlQuery q(db);
                if (!q.exec(QStringLiteral("ALTER TABLE DETAIL_RECORDS ADD COLUMN NOTE_TEST VARCHAR(50)")))
                    throw EDatabaseError(q.lastError().text());
                if (thenFail && *thenFail)
                    throw EDatabaseError(QStringLiteral("killed"));
            },
            {}};
}

QString Waiting(const TUpgradeReport& report)
{
    QStringList steps;
    for (const TUpgradeReport::TWaiting& w : report.waiting)
        steps << w.step;
    return steps.join(QLatin1Char(';'));
}

// The workers, each a program of its own:
//   start FOLDER MOMENT  a program's start-up on the folder at that moment;
//                        says the steps it did, and keeps the store open
//                        until told to go
//   hold MODE FILE       another program's transaction on an SQLite file
//                        (BEGIN IMMEDIATE or EXCLUSIVE) until told to go
int RunWorker(const QStringList& args)
{
    const QString job = args.value(0);
    if (job == QLatin1String("start")) {
        TDM dm;
        WaitForMoment(args.value(2).toLongLong());
        try {
            dm.ConnectFromFile(args.value(1));
        } catch (const EDatabaseError& e) {
            Say(QStringLiteral("error ") + e.Message());
            return 1;
        }
        // A read, as the first list does: in the log's mode from now on.
        dm.Select(QStringLiteral("SELECT COUNT(*) FROM USERS"));
        Say(QStringLiteral("started ") + dm.LastUpgrade().done.join(QLatin1Char(';')));
        Heard();
        Say(QStringLiteral("gone"));
        return 0;
    }
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("holder"));
        db.setDatabaseName(args.value(2));
        QSqlQuery q(db);
        if (!db.open() || !q.exec(QStringLiteral("BEGIN ") + args.value(1))) {
            Say(QStringLiteral("error ") + q.lastError().text());
            return 1;
        }
        Say(QStringLiteral("ready"));
        Heard();
        q.exec(QStringLiteral("COMMIT"));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("holder"));
    Say(QStringLiteral("let go"));
    return 0;
}

QString JournalMode(const QString& file)
{
    QString mode;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("journal-mode"));
        db.setDatabaseName(file);
        QSqlQuery q(db);
        if (db.open() && q.exec(QStringLiteral("PRAGMA journal_mode")) && q.next())
            mode = q.value(0).toString();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("journal-mode"));
    return mode;
}

} // namespace

class TestUpgrade : public QObject {
    Q_OBJECT

private slots:
    void init() { CurrentUserID = 1; }

    void oldStoreReachesTheVersionWithItsDataKept()
    {
        TOldStore old;
        QStringList before;
        AsItIs(old.Link(), [&](const QSqlDatabase& db) {
            QCOMPARE(StoreVersion(db), 0);
            before = Snapshot(db);
        });
        QVERIFY(before.size() > 40);

        TDM dm;
        dm.ConnectFromFile(old.Folder());
        QCOMPARE(dm.LastUpgrade().from, 0);
        QCOMPARE(dm.LastUpgrade().to, LatestVersion());
        QCOMPARE(dm.LastUpgrade().stoppedAt, QString());
        QCOMPARE(StoreVersion(dm.Database()), LatestVersion());
        QCOMPARE(Snapshot(dm.Database()), before);

        // Done once: the next start-up finds nothing to do.
        dm.ConnectFromFile(old.Folder());
        QCOMPARE(dm.LastUpgrade().done, QStringList());
        QCOMPARE(Snapshot(dm.Database()), before);

        SaveAndReadBack(QStringLiteral("Получател АД"));
        QCOMPARE(StoredCount(QStringLiteral("MASTER_RECORDS")), 2);
        // The receiver of the stored document is found by name, not added again.
        QCOMPARE(StoredCount(QStringLiteral("PAYMENT_AGENTS")), 2);
    }

    void twinsWaitWithoutCostUntilTheyAreMerged()
    {
        TOldStore old;
        MakeBeforeUniqueParties(old.Link(), true);
        TDM dm;
        const QString step = QStringLiteral("unique IX_AGENTS_TYPE_NAME");

        for (int round = 0; round < 2; ++round) {
            dm.ConnectFromFile(old.Folder());
            const TUpgradeReport& report = dm.LastUpgrade();
            QCOMPARE(report.to, LatestVersion());
            QCOMPARE(report.stoppedAt, QString());
            QVERIFY(!report.done.contains(step));
            QCOMPARE(Waiting(report), step);
            QCOMPARE(report.waiting.front().blockers.size(), 1);
            const QString line = report.waiting.front().blockers.front();
            QVERIFY2(line.contains(QStringLiteral("\"Близнак\"")) && line.contains(QStringLiteral("\"БЛИЗНАК\""))
                         && line.contains(QStringLiteral("party type 2")),
                     qPrintable(line));
            QVERIFY(!IndexDefinition(QStringLiteral("IX_AGENTS_TYPE_NAME"))
                         .contains(QLatin1String("UNIQUE"), Qt::CaseInsensitive));
        }
        // Saves go on meanwhile.
        SaveAndReadBack(QStringLiteral("Получател АД"));

        DM->Write(QStringLiteral("DELETE FROM PAYMENT_AGENTS WHERE AGENT_NAME = ?"), {QStringLiteral("БЛИЗНАК")});
        dm.ConnectFromFile(old.Folder());
        QCOMPARE(dm.LastUpgrade().done, QStringList{step});
        QCOMPARE(Waiting(dm.LastUpgrade()), QString());
        QVERIFY(IndexDefinition(QStringLiteral("IX_AGENTS_TYPE_NAME"))
                    .contains(QLatin1String("UNIQUE"), Qt::CaseInsensitive));
        dm.ConnectFromFile(old.Folder());
        QCOMPARE(dm.LastUpgrade().done, QStringList());
    }

    // A store of an older set-up whose KFOLD was left to a C locale, which
    // folds Latin only: the upgrade renews its text functions at start-up.
    void textFunctionsAreRenewedByTheUpgrade()
    {
        if (!TTestStore::UsePostgres())
            QSKIP("SQLite's text functions are the program's own");
        TOldStore old(QStringLiteral("LC_COLLATE 'C' LC_CTYPE 'C'"));
        AsItIs(old.Link(), [](const QSqlDatabase& db) {
            Exec(db,
                 QStringLiteral("CREATE OR REPLACE FUNCTION KFOLD(t text) RETURNS text LANGUAGE sql IMMUTABLE "
                                "AS $$ SELECT lower(t) $$"));
            Exec(db, QStringLiteral("REINDEX TABLE PAYMENT_AGENTS"));
        });
        TDM dm;
        dm.ConnectFromFile(old.Folder());
        QVERIFY(dm.LastUpgrade().done.contains(QStringLiteral("text functions")));
        QCOMPARE(dm.LiveAgentIDsByName(TAgentType::Recipient, QStringLiteral("получател ад")).size(), 1);
    }

    // A later version's step that adds a column reaches a store in use, which
    // saves with it afterwards; the program before it refuses that store.
    void columnStepReachesAStoreInUse()
    {
        TOldStore old;
        TDM dm;
        dm.ConnectFromFile(old.Folder());
        TUpgradeSteps steps = StoreUpgradeSteps();
        steps.push_back(NoteColumnStep());
        const TUpgradeReport report = UpgradeStore(dm.Database(), old.Link(), steps);
        QCOMPARE(report.done, QStringList{steps.back().name});
        QCOMPARE(report.to, LatestVersion() + 1);
        QCOMPARE(StoreVersion(dm.Database()), LatestVersion() + 1);

        DM->Write(QStringLiteral("INSERT INTO DETAIL_RECORDS (MASTER_ID, AMOUNT, NOTE_TEST) VALUES (?, ?, ?)"),
                  {1, 5.0, QStringLiteral("бележка")});
        QCOMPARE(StoredCount(QStringLiteral("DETAIL_RECORDS"), QStringLiteral("NOTE_TEST = ?"),
                             {QStringLiteral("бележка")}),
                 1);
        SaveAndReadBack(QStringLiteral("Получател АД"));
        QCOMPARE(UpgradeStore(dm.Database(), old.Link(), steps).done, QStringList());

        const QString refusal =
            ResStr(TRes::StoreNewerVersion).arg(old.Link().database).arg(LatestVersion() + 1).arg(LatestVersion());
        QVERIFY(refusal.contains(QStringLiteral("по-нова версия")));
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                TDM older;
                older.ConnectFromFile(old.Folder());
                QFAIL("a store of a newer version was opened");
            } catch (const EDatabaseError& e) {
                QCOMPARE(e.Message(), refusal);
            }
        }
    }

    // A step that fails halfway (a start-up killed in it alike) leaves
    // nothing of itself, and the store at the version it has; the next
    // start-up tries it again.
    void failedStepLeavesTheStoreAtItsVersion()
    {
        TOldStore old;
        TDM dm;
        dm.ConnectFromFile(old.Folder());
        bool fail = true;
        TUpgradeSteps steps = StoreUpgradeSteps();
        steps.push_back(NoteColumnStep(&fail));
        const TUpgradeReport report = UpgradeStore(dm.Database(), old.Link(), steps);
        QCOMPARE(report.stoppedAt, steps.back().name);
        QCOMPARE(report.stopReason, QStringLiteral("killed"));
        QCOMPARE(report.to, LatestVersion());
        QCOMPARE(StoreVersion(dm.Database()), LatestVersion());
        QVERIFY(!ExecUnprepared(QStringLiteral("SELECT NOTE_TEST FROM DETAIL_RECORDS"), dm.Database()));
        SaveAndReadBack(QStringLiteral("Получател АД"));

        fail = false;
        QCOMPARE(UpgradeStore(dm.Database(), old.Link(), steps).done, QStringList{steps.back().name});
        QVERIFY(ExecUnprepared(QStringLiteral("SELECT NOTE_TEST FROM DETAIL_RECORDS"), dm.Database()));
    }

    // Two programs starting at once: each step runs once, and both start.
    void twoStartupsAtOnceRunEachStepOnce()
    {
        TOldStore old;
        TDM program; // the global one, so that the two below are not
        QStringList done[2];
        QString failed[2];
        std::vector<std::unique_ptr<QThread>> threads;
        for (int i = 0; i < 2; ++i)
            threads.emplace_back(QThread::create([&, i] {
                try {
                    TDM dm;
                    dm.ConnectFromFile(old.Folder());
                    done[i] = dm.LastUpgrade().done;
                } catch (const EDatabaseError& e) {
                    failed[i] = e.Message();
                }
            }));
        for (auto& t : threads)
            t->start();
        for (auto& t : threads)
            QVERIFY(t->wait(30000));
        QCOMPARE(failed[0], QString());
        QCOMPARE(failed[1], QString());
        for (const TUpgradeStep& step : StoreUpgradeSteps())
            QVERIFY2(done[0].count(step.name) + done[1].count(step.name) <= 1, qPrintable(step.name));
        program.ConnectFromFile(old.Folder());
        QCOMPARE(StoreVersion(program.Database()), LatestVersion());
    }

    // An administrator's session keeps the parties read for 8 s; a store made
    // before the unique party index is started beside it, and another clerk
    // reads the parties meanwhile. Both finish while that session is still
    // open; the step is tried again at the next start-up.
    void startupBesideAnOpenTransactionDoesNotWait_data()
    {
        QTest::addColumn<bool>("twins");
        QTest::newRow("no twins") << false;
        QTest::newRow("twins") << true;
    }
    void startupBesideAnOpenTransactionDoesNotWait()
    {
        if (!TTestStore::UsePostgres())
            QSKIP("a session that holds a read lock is PostgreSQL's");
        QFETCH(bool, twins);
        TOldStore old;
        MakeBeforeUniqueParties(old.Link(), twins);
        QSqlDatabase reader = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("reader"));
        auto dropReader = qScopeGuard([&] {
            reader = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("reader"));
        });
        reader.setHostName(old.Link().host);
        reader.setPort(old.Link().port);
        reader.setUserName(old.Link().user);
        reader.setDatabaseName(old.Link().database);
        QVERIFY(reader.open());

        for (int round = 0; round < 2; ++round) {
            QProcess holder;
            holder.start(QStringLiteral("psql"),
                         PsqlArgs(old.Link()) << QStringLiteral("-c")
                                              << QStringLiteral("BEGIN; SELECT COUNT(*) FROM PAYMENT_AGENTS; "
                                                                "SELECT pg_sleep(8); COMMIT;"));
            QVERIFY(holder.waitForStarted());
            // Its server session too: pg_sleep does not notice the client go.
            auto endHolder = qScopeGuard([&] {
                holder.kill();
                holder.waitForFinished();
                QSqlQuery(reader).exec(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                                                      "WHERE datname = current_database() AND pid <> "
                                                      "pg_backend_pid()"));
                // A terminated session keeps its locks until it has gone: the
                // next round must not take them for its own holder's.
                QElapsedTimer gone;
                gone.start();
                while (gone.elapsed() < 5000) {
                    QSqlQuery q(reader);
                    if (q.exec(QStringLiteral(
                            "SELECT COUNT(*) FROM pg_stat_activity WHERE backend_type = 'client backend' "
                            "AND datname = current_database() AND pid <> pg_backend_pid()"))
                        && q.next() && q.value(0).toInt() == 0)
                        break;
                    QThread::msleep(20);
                }
            });
            // Until the session holds its lock on the parties.
            QTRY_VERIFY_WITH_TIMEOUT(
                [&] {
                    QSqlQuery q(reader);
                    return q.exec(QStringLiteral("SELECT COUNT(*) FROM pg_locks l JOIN pg_class c ON c.oid = "
                                                 "l.relation WHERE c.relname = 'payment_agents' AND l.pid <> "
                                                 "pg_backend_pid()"))
                        && q.next() && q.value(0).toInt() > 0;
                }(),
                5000);
            // The session releases 8 s after it read; what must be done
            // before then, is, with a margin for psql to go.
            QElapsedTimer held;
            held.start();
            const auto stillHeld = [&] { return holder.state() == QProcess::Running && held.elapsed() < 7000; };

            QString failure;
            TUpgradeReport report;
            qint64 startupMs = -1;
            std::unique_ptr<QThread> startup(QThread::create([&] {
                QElapsedTimer clock;
                clock.start();
                try {
                    TDM dm;
                    dm.ConnectFromFile(old.Folder());
                    report = dm.LastUpgrade();
                } catch (const EDatabaseError& e) {
                    failure = e.Message();
                }
                startupMs = clock.elapsed();
            }));
            startup->start();
            QThread::msleep(200);
            QElapsedTimer clock;
            clock.start();
            QSqlQuery read(reader);
            QVERIFY(read.exec(QStringLiteral("SELECT COUNT(*) FROM PAYMENT_AGENTS")) && read.next());
            const qint64 readMs = clock.elapsed();
            QVERIFY2(stillHeld(), qPrintable(QStringLiteral("the read waited for the session: %1 ms").arg(readMs)));
            QVERIFY(startup->wait(30000));
            QVERIFY2(stillHeld(),
                     qPrintable(QStringLiteral("the start-up waited for the session: %1 ms").arg(startupMs)));
            QCOMPARE(failure, QString());
            qInfo("round %d: start-up %lld ms, read %lld ms", round, startupMs, readMs);
            if (twins) {
                QCOMPARE(report.stoppedAt, QString());
                QCOMPARE(Waiting(report), QStringLiteral("unique IX_AGENTS_TYPE_NAME"));
            } else {
                QCOMPARE(report.stoppedAt, QStringLiteral("unique IX_AGENTS_TYPE_NAME"));
            }
        }

        // Once the session is gone, the next start-up does the step.
        TDM dm;
        dm.ConnectFromFile(old.Folder());
        QCOMPARE(dm.LastUpgrade().stoppedAt, QString());
        QCOMPARE(IndexDefinition(QStringLiteral("IX_AGENTS_TYPE_NAME"))
                     .contains(QLatin1String("UNIQUE"), Qt::CaseInsensitive),
                 !twins);
        QCOMPARE(dm.LastUpgrade().to, LatestVersion());
    }

    // Two programs started at one moment on a file of the program before
    // versions: both start, each step is done by one of them, and the file
    // keeps its write-ahead log from then on, its side files its owner's
    // only.
    void twoProgramsStartAtOnceOnAnOldFile()
    {
        if (TTestStore::UsePostgres())
            QSKIP("the write-ahead log is SQLite's");
        TOldStore old;
        const QString moment = QString::number(MomentAhead(500));
        TWorker first({QStringLiteral("start"), old.Folder(), moment});
        TWorker second({QStringLiteral("start"), old.Folder(), moment});
        QStringList done;
        for (TWorker* program : {&first, &second}) {
            const QString line = program->ReadLine();
            QVERIFY2(line.startsWith(QLatin1String("started")), qPrintable(line));
            done += line.mid(8).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        }
        for (const TUpgradeStep& step : StoreUpgradeSteps())
            QVERIFY2(done.count(step.name) == 1, qPrintable(done.join(QLatin1Char(','))));
        // Both hold the store open: the log and its index are there.
        QCOMPARE(JournalMode(old.Link().database), QStringLiteral("wal"));
        for (const QString& side : {QStringLiteral("-wal"), QStringLiteral("-shm")}) {
            const QFileInfo file(old.Link().database + side);
            QVERIFY2(file.exists(), qPrintable(side));
            QCOMPARE(file.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
                     QFile::Permissions());
        }
        for (TWorker* program : {&first, &second}) {
            program->Go();
            QCOMPARE(program->Finish(), QStringLiteral("gone (exit 0)"));
        }
        TDM dm;
        dm.ConnectFromFile(old.Folder());
        QCOMPARE(StoreVersion(dm.Database()), LatestVersion());
    }

    // Another program holds the write lock of a file of the program before
    // versions, which keeps its rollback journal. As a writer that has begun
    // (IMMEDIATE) it lets others read: the start-up goes on without the
    // steps. As one that commits (EXCLUSIVE) it keeps every reader out: the
    // start-up says so soon, as a read does, instead of waiting as a save.
    void startupBesideAnotherProgramsWriteOnAnOldFile_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::newRow("writing") << QStringLiteral("IMMEDIATE");
        QTest::newRow("committing") << QStringLiteral("EXCLUSIVE");
    }
    void startupBesideAnotherProgramsWriteOnAnOldFile()
    {
        if (TTestStore::UsePostgres())
            QSKIP("SQLite's write lock");
        QFETCH(QString, mode);
        TOldStore old;
        TWorker holder({QStringLiteral("hold"), mode, old.Link().database});
        QCOMPARE(holder.ReadLine(), QStringLiteral("ready"));
        QElapsedTimer clock;
        clock.start();
        QString failure;
        TDM dm;
        try {
            dm.ConnectFromFile(old.Folder());
        } catch (const EDatabaseError& e) {
            failure = e.Message();
        }
        const qint64 ms = clock.elapsed();
        QVERIFY2(ms < 4000, qPrintable(QStringLiteral("the start-up waited %1 ms").arg(ms)));
        if (mode == QLatin1String("IMMEDIATE")) {
            QCOMPARE(failure, QString());
            QCOMPARE(dm.LastUpgrade().stoppedAt, QStringLiteral("version record"));
            QCOMPARE(StoredCount(QStringLiteral("PAYMENT_AGENTS")), 2);
        } else {
            QCOMPARE(failure, ResStr(TRes::StoreBusyStarting));
        }
        holder.Go();
        QCOMPARE(holder.Finish(), QStringLiteral("let go (exit 0)"));
        dm.ConnectFromFile(old.Folder());
        QCOMPARE(StoreVersion(dm.Database()), LatestVersion());
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], kWorkerArg) == 0)
        return RunWorker(app.arguments().mid(2));
    TestUpgrade test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_db_upgrade.moc"
