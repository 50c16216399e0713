// The store's connection and files: the modes of a new SQLite store and its
// journals, and the letter case of Cyrillic on a PostgreSQL database made with
// a C locale.

#include "EDatabaseError.h"
#include "SafeFile.h"
#include "StoreTestTools.h"
#include "TestStore.h"
#include "uBusinessObjects.h"
#include "uDM.h"
#include "uStoreSetup.h"
#include "uUsers.h"

#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

const QString CLocale = QStringLiteral("LC_COLLATE 'C' LC_CTYPE 'C'");

// A new store on a scratch database, as the set-up makes it.
void PrepareStore(TDM& dm, const TDataLink& link)
{
    dm.Connect(link);
    CreateSchema(dm.ADOConnection());
    AddUser(dm.ADOConnection(), QStringLiteral("Мария"), QStringLiteral("таен"), 1, 1);
}

// The folding function of a store prepared before it named its collation: it
// folds as the database's LC_CTYPE does, and C folds Latin letters only.
void MakeLocaleFolding(TDM& dm)
{
    QVERIFY(ExecUnprepared(QStringLiteral("CREATE OR REPLACE FUNCTION KFOLD(t text) RETURNS text "
                                          "LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT lower(t) $$"),
                           dm.ADOConnection()));
    QVERIFY(ExecUnprepared(QStringLiteral("REINDEX TABLE PAYMENT_AGENTS"), dm.ADOConnection()));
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

} // namespace

class TestConnection : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        const bool postgresCase = QByteArray(QTest::currentTestFunction()) != "storeFilesAreTheOwnersOnly";
        if (postgresCase != TTestStore::UsePostgres())
            QSKIP("a case of the other engine");
    }

    // The file holds every payment and the password hashes; SQLite gives its
    // journals the mode of the database file.
    void storeFilesAreTheOwnersOnly()
    {
        QTemporaryDir dir;
        TDataLink link;
        link.database = dir.filePath(QStringLiteral("kelvaron.db"));
        const mode_t previous = ::umask(022);
        QVERIFY(CreatePrivateFile(link.database));
        QVERIFY(!CreatePrivateFile(link.database));   // never over an existing store
        TDM dm;
        dm.Connect(link);
        TTransaction tx;
        CreateSchema(dm.ADOConnection());
        QStringList files;
        for (const QString& suffix : {QString(), QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
            struct stat st {};
            if (::stat(QFile::encodeName(link.database + suffix).constData(), &st) != 0)
                continue;
            files << QStringLiteral("kelvaron.db%1 %2").arg(suffix).arg(st.st_mode & 0777, 0, 8);
        }
        tx.Commit();
        ::umask(previous);
        QVERIFY2(files.size() >= 2, qPrintable(files.join(QLatin1Char(','))));   // the store and a journal
        for (const QString& file : files)
            QVERIFY2(file.endsWith(QLatin1String(" 600")), qPrintable(file));
    }

    void cyrillicFoldsOnACLocaleDatabase()
    {
        TScratchDatabase scratch(CLocale);
        TDM dm;
        PrepareStore(dm, scratch.Link());
        QCOMPARE(StartupFailure(scratch.Link()), QString());

        const int stored = AddParty(2, QStringLiteral("ЕТ Иван"));
        QCOMPARE(dm.LiveAgentIDsByName(2, QStringLiteral("ет иван")), QList<int>{stored});
        QCOMPARE(StoredCount(QStringLiteral("PAYMENT_AGENTS"), QStringLiteral("KCONTAINS(AGENT_NAME, ?) = 1"),
                             {QStringLiteral("иВАН")}),
                 1);
        // A save of the same party in other letter case finds the stored row.
        auto party = TPaymentAgent::CreateWithType(2);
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
        QVERIFY2(message.contains(QLatin1String("Cyrillic")) && message.contains(QLatin1String("kelvaron-setup")),
                 qPrintable(message));

        // What the set-up does to such a store: the functions anew and the
        // indexes on them rebuilt.
        TDM dm;
        dm.Connect(scratch.Link());
        const int stored = AddParty(2, QStringLiteral("ЕТ Иван"));
        QVERIFY(!StoreFoldsCyrillic(dm.ADOConnection()));
        RenewTextFunctions(dm.ADOConnection());
        QVERIFY(StoreFoldsCyrillic(dm.ADOConnection()));
        QCOMPARE(dm.LiveAgentIDsByName(2, QStringLiteral("ет иван")), QList<int>{stored});
        QCOMPARE(StartupFailure(scratch.Link()), QString());
    }
};

QTEST_GUILESS_MAIN(TestConnection)
#include "tst_db_connection.moc"
