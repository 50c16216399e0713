// The store's connection and files: the modes of a new SQLite store and its
// journals, the letter case of Cyrillic on a PostgreSQL database made with a C
// locale, and a PostgreSQL connection lost to a killed session or a restarted
// server.

#include "EDatabaseError.h"
#include "SafeFile.h"
#include "StoreConnection.h"
#include "StoreTestTools.h"
#include "TestStore.h"
#include "uBusinessObjects.h"
#include "uDM.h"
#include "uResources.h"
#include "uStoreSetup.h"
#include "uUsers.h"

#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

const QString CLocale = QStringLiteral("LC_COLLATE 'C' LC_CTYPE 'C'");

// A new store on a scratch database, as the set-up makes it.
void PrepareStore(TDM& dm, const TDataLink& link)
{
    dm.Connect(link);
    CreateSchema(dm.Database());
    AddUser(dm.Database(), QStringLiteral("Мария"), QStringLiteral("таен"), 1, 1);
}

// The folding function of a store prepared before it named its collation: it
// folds as the database's LC_CTYPE does, and C folds Latin letters only.
void MakeLocaleFolding(TDM& dm)
{
    QVERIFY(ExecUnprepared(QStringLiteral("CREATE OR REPLACE FUNCTION KFOLD(t text) RETURNS text "
                                          "LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT lower(t) $$"),
                           dm.Database()));
    QVERIFY(ExecUnprepared(QStringLiteral("REINDEX TABLE PAYMENT_AGENTS"), dm.Database()));
}

QString StartupFailure(const TDataLink& link)
{
    QTemporaryDir dir;
    WriteDataLink(dir.filePath(QStringLiteral("connection.udl")), link);
    TDM dm;
    try {
        dm.ConnectFromFile(dir.path());
    } catch (const EDatabaseError& e) {
        return e.Message();
    }
    return {};
}

// A document of one line for a new recipient.
std::shared_ptr<TMasterRecord> Document(const QString& reason)
{
    auto record = TMasterRecord::CreateWithType(TReportType::Credit);
    auto receiver = TPaymentAgent::CreateWithType(TAgentType::Recipient);
    receiver->SetName(QStringLiteral("Получател АД"));
    record->SetReceiver(receiver);
    record->GetDetail(0)->SetAmount(10);
    record->GetDetail(0)->SetPaymentReason(reason);
    return record;
}

// What a failed save tells the clerk; empty when it saved.
QString SaveFailure(TMasterRecord& record)
{
    try {
        record.SaveToDB();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

// Ends the server session PID from another connection, as a restart of the
// server or an administrator would.
void EndSession(int pid, const TDataLink& server)
{
    TDataLink admin = server;
    admin.database = QStringLiteral("postgres");
    {
        QSqlDatabase db = OpenStore(admin, QStringLiteral("admin-terminate"));
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("SELECT pg_terminate_backend(%1, 5000)").arg(pid)));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("admin-terminate"));
}

// Ends the data module's server session.
void EndSessionOf(TDM& dm, const TDataLink& server)
{
    QSqlQuery pid = dm.Exec(QStringLiteral("SELECT pg_backend_pid()"));
    QVERIFY(pid.next());
    EndSession(pid.value(0).toInt(), server);
}

// The test server's scripts: "start", "restart" or "stop" a throw-away
// server of its own on a port.
bool PgServer(const QString& action, int port)
{
    QProcess p;
    p.start(QStringLiteral("bash"),
            {QStringLiteral(KELVARON_SOURCE_DIR "/scripts/pg-server.sh"), action, QString::number(port)});
    return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Starts a throw-away server of the test's own on a port that is free on
// loopback just now, so that test runs side by side do not meet on it; 0
// when none started.
int StartOwnPgServer()
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        QTcpServer probe;
        if (!probe.listen(QHostAddress::LocalHost, 0))
            continue;
        const int port = probe.serverPort();
        probe.close();
        if (PgServer(QStringLiteral("start"), port))
            return port;
        // Taken again in the meantime: clear what the try left, take another.
        PgServer(QStringLiteral("stop"), port);
    }
    return 0;
}

void VerifyLostConnectionMessage(const QString& message)
{
    QVERIFY2(message.startsWith(ResStr(TRes::DbConnectionLost)), qPrintable(message));
}

} // namespace

class TestConnection : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        const QByteArray name = QTest::currentTestFunction();
        const bool postgresCase = name != "storeFilesAreTheOwnersOnly" && name != "storeMadeEarlierTakesTheLog";
        if (postgresCase != TTestStore::UsePostgres())
            QSKIP("a case of the other engine");
    }

    // The file holds every payment and the password hashes; SQLite gives its
    // journals the mode of the database file, the write-ahead log and its
    // index beside it included.
    void storeFilesAreTheOwnersOnly()
    {
        QTemporaryDir dir;
        TDataLink link;
        link.database = dir.filePath(QStringLiteral("kelvaron.db"));
        const mode_t previous = ::umask(022);
        QVERIFY(CreatePrivateFile(link.database));
        QVERIFY(!CreatePrivateFile(link.database)); // never over an existing store
        TDM dm;
        dm.Connect(link);
        TTransaction tx;
        CreateSchema(dm.Database());
        QStringList files;
        for (const QString& suffix :
             {QString(), QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
            struct stat st {};
            if (::stat(QFile::encodeName(link.database + suffix).constData(), &st) != 0)
                continue;
            files << QStringLiteral("kelvaron.db%1 %2").arg(suffix).arg(st.st_mode & 0777, 0, 8);
        }
        tx.Commit();
        ::umask(previous);
        const QString shown = files.join(QLatin1Char(','));
        QVERIFY2(shown.contains(QLatin1String("kelvaron.db-wal ")) && shown.contains(QLatin1String("kelvaron.db-shm ")),
                 qPrintable(shown));
        for (const QString& file : files)
            QVERIFY2(file.endsWith(QLatin1String(" 600")), qPrintable(file));
    }

    // A store made with the rollback journal takes the write-ahead log when
    // the program opens it, and keeps it for every later program.
    void storeMadeEarlierTakesTheLog()
    {
        QTemporaryDir dir;
        TDataLink link;
        link.database = dir.filePath(QStringLiteral("kelvaron.db"));
        QVERIFY(CreatePrivateFile(link.database));
        auto journalMode = [&link] {
            QString mode;
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
                db.setDatabaseName(link.database);
                QSqlQuery q(db);
                if (db.open() && q.exec(QStringLiteral("PRAGMA journal_mode")) && q.next())
                    mode = q.value(0).toString();
            }
            QSqlDatabase::removeDatabase(QStringLiteral("raw"));
            return mode;
        };
        QCOMPARE(journalMode(), QStringLiteral("delete"));
        {
            TDM dm;
            dm.Connect(link);
            CreateSchema(dm.Database());
        }
        QCOMPARE(journalMode(), QStringLiteral("wal"));
    }

    void cyrillicFoldsOnACLocaleDatabase()
    {
        TScratchDatabase scratch(CLocale);
        TDM dm;
        PrepareStore(dm, scratch.Link());
        QCOMPARE(StartupFailure(scratch.Link()), QString());

        const int stored = AddParty(2, QStringLiteral("ЕТ Иван"));
        QCOMPARE(dm.LiveAgentIDsByName(TAgentType::Recipient, QStringLiteral("ет иван")), QList<int>{stored});
        QCOMPARE(StoredCount(QStringLiteral("PAYMENT_AGENTS"), QStringLiteral("KCONTAINS(AGENT_NAME, ?) = 1"),
                             {QStringLiteral("иВАН")}),
                 1);
        // A save of the same party in other letter case finds the stored row.
        auto party = TPaymentAgent::CreateWithType(TAgentType::Recipient);
        party->SetName(QStringLiteral("ет иван"));
        party->SaveToDB();
        QCOMPARE(party->ID, stored);
        QCOMPARE(StoredCount(QStringLiteral("PAYMENT_AGENTS")), 1);
        QVERIFY(FindUser(QStringLiteral("МАРИЯ"), QStringLiteral("таен")).has_value());
    }

    void storeThatFoldsLatinOnlyIsRefusedUntilRenewed()
    {
        TScratchDatabase scratch(CLocale);
        {
            TDM dm;
            PrepareStore(dm, scratch.Link());
            MakeLocaleFolding(dm);
        }
        const QString message = StartupFailure(scratch.Link());
        QCOMPARE(message, ResStr(TRes::StoreNoCyrillicFolding).arg(scratch.Link().database));

        // What the set-up does to such a store: the functions anew and the
        // indexes on them rebuilt.
        TDM dm;
        dm.Connect(scratch.Link());
        const int stored = AddParty(2, QStringLiteral("ЕТ Иван"));
        QVERIFY(!StoreFoldsCyrillic(dm.Database()));
        RenewTextFunctions(dm.Database());
        QVERIFY(StoreFoldsCyrillic(dm.Database()));
        QCOMPARE(dm.LiveAgentIDsByName(TAgentType::Recipient, QStringLiteral("ет иван")), QList<int>{stored});
        QCOMPARE(StartupFailure(scratch.Link()), QString());
    }

    // A save whose session ends halfway: the clerk is told what happened,
    // nothing of it is stored, and the next action connects again.
    void sessionEndedDuringSaveIsToldAndTheNextSaveStores()
    {
        TTestStore store;
        QVERIFY(
            ExecUnprepared(QStringLiteral("CREATE FUNCTION END_SESSION() RETURNS trigger LANGUAGE plpgsql AS $$ "
                                          "BEGIN PERFORM pg_terminate_backend(pg_backend_pid()); RETURN NEW; END $$")));
        QVERIFY(ExecUnprepared(QStringLiteral("CREATE TRIGGER END_SESSION BEFORE INSERT ON DETAIL_RECORDS "
                                              "FOR EACH ROW EXECUTE FUNCTION END_SESSION()")));
        auto record = Document(QStringLiteral("Наем"));
        VerifyLostConnectionMessage(SaveFailure(*record));
        QCOMPARE(record->ID, -1);

        QCOMPARE(StoredCount(QStringLiteral("MASTER_RECORDS")), 0); // a read connects again
        QVERIFY(ExecUnprepared(QStringLiteral("DROP TRIGGER END_SESSION ON DETAIL_RECORDS")));
        QCOMPARE(SaveFailure(*record), QString());
        QCOMPARE(StoredCount(QStringLiteral("MASTER_RECORDS")), 1);
        QCOMPARE(StoredCount(QStringLiteral("DETAIL_RECORDS"), QStringLiteral("PAYMENT_REASON = ?"),
                             {QStringLiteral("Наем")}),
                 1);
    }

    // A session ended between two actions: the next save connects again and
    // stores, without a word to the clerk.
    void sessionEndedBetweenActionsReconnects()
    {
        TTestStore store;
        EndSessionOf(store.dm(), store.Link());
        QCOMPARE(SaveFailure(*Document(QStringLiteral("след прекъсване"))), QString());
        EndSessionOf(store.dm(), store.Link());
        QCOMPARE(store.dm().LiveAgentIDsByName(TAgentType::Recipient, QStringLiteral("получател ад")).size(), 1);
    }

    // A session that the server ended is seen from the connection itself,
    // before any statement fails on it (an error that names no connection
    // exception, or none at all).
    void endedSessionIsSeenOnTheConnection()
    {
        TTestStore store;
        QVERIFY(!ConnectionBroken(store.dm().Database()));
        int pid = 0;
        {
            QSqlQuery q = store.dm().Exec(QStringLiteral("SELECT pg_backend_pid()"));
            QVERIFY(q.next());
            pid = q.value(0).toInt();
        }
        EndSession(pid, store.Link());
        QVERIFY(store.dm().Database().isOpen());
        QTRY_VERIFY(ConnectionBroken(store.dm().Database()));
    }

    // A real restart of a server of the test's own while the program runs.
    // The program's words first, then what the server said, as it said it.
    void databaseTheServerRefusesIsNamed()
    {
        TDataLink link = TTestStore::ServerLink();
        link.database = QStringLiteral("kelvaron_no_such_database");
        const QString message = StartupFailure(link);
        const QString words = ResStr(TRes::StoreCannotOpen).arg(link.database) + QLatin1Char(' ');
        QVERIFY2(message.startsWith(words), qPrintable(message));
        QVERIFY2(message.mid(words.size()).contains(link.database), qPrintable(message));
    }

    void serverRestartedWhileRunning()
    {
        TDataLink server = TTestStore::ServerLink();
        server.port = StartOwnPgServer();
        QVERIFY(server.port > 0);
        auto stop = qScopeGuard([&] { PgServer(QStringLiteral("stop"), server.port); });
        TScratchDatabase scratch(QStringLiteral("LC_COLLATE 'C.UTF-8' LC_CTYPE 'C.UTF-8'"), server);
        TDM dm;
        PrepareStore(dm, scratch.Link());
        QCOMPARE(SaveFailure(*Document(QStringLiteral("преди"))), QString());

        // A save while the server is down fails with a message and keeps
        // nothing; once the server is back, saves store again.
        QVERIFY(PgServer(QStringLiteral("pause"), server.port));
        auto record = Document(QStringLiteral("след"));
        const QString message = SaveFailure(*record);
        QVERIFY2(message.startsWith(ResStr(TRes::DbConnectionLost)), qPrintable(message));
        QVERIFY(PgServer(QStringLiteral("resume"), server.port));
        QCOMPARE(SaveFailure(*record), QString());
        QVERIFY(PgServer(QStringLiteral("restart"), server.port));
        QCOMPARE(SaveFailure(*Document(QStringLiteral("после"))), QString());
        QCOMPARE(StoredCount(QStringLiteral("MASTER_RECORDS")), 3);
    }
};

QTEST_GUILESS_MAIN(TestConnection)
#include "tst_db_connection.moc"
