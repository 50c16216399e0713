/*
 * Builds and tears down the stores that the tests run on. On PostgreSQL, AdminExec opens a
 * short-lived connection to the server's "postgres" database to create or drop a database with a
 * random name, so each store gets one of its own. On SQLite, an empty file is made in the store's
 * temporary folder. TTestStore then connects its own TDM, creates the schema and loads the bank
 * list; on destruction it releases the TDM before dropping the database. TScratchDatabase uses the
 * same create and drop helpers for a bare database with chosen options.
 */
#include "TestStore.h"

#include "EDatabaseError.h"
#include "uStoreSetup.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace {

QString Env(const char* name, const char* fallback)
{
    const QByteArray v = qgetenv(name);
    // A variable that is unset and one set to an empty value both give the fallback.
    return v.isEmpty() ? QString::fromLatin1(fallback) : QString::fromLocal8Bit(v);
}

void AdminExec(const TDataLink& server, const QString& connection, const QString& sql)
{
    {
        // The inner block ends db and q before removeDatabase is called, so no handle still refers
        // to the named connection when Qt removes it.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection);
        db.setHostName(server.host);
        db.setPort(server.port);
        db.setUserName(server.user);
        db.setDatabaseName(QStringLiteral("postgres"));
        if (!db.open())
            throw EDatabaseError(QStringLiteral("test server: ") + db.lastError().text());
        QSqlQuery q(db);
        if (!q.exec(sql))
            throw EDatabaseError(q.lastError().text());
    }
    QSqlDatabase::removeDatabase(connection);
}

QString NewDatabaseName()
{
    // Id128 gives 32 hex digits without braces or dashes; the first 16 follow "kt_", so the name
    // always starts with a letter and is 19 characters long.
    return QStringLiteral("kt_") + QUuid::createUuid().toString(QUuid::Id128).left(16);
}

void CreateDatabase(const TDataLink& link, const QString& options)
{
    // template0 lets the options set a locale that differs from the server's default template; the
    // admin connection is named after the database being made.
    AdminExec(link, QStringLiteral("admin-") + link.database,
              QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' %2 TEMPLATE template0").arg(link.database, options));
}

void DropDatabase(const TDataLink& link)
{
    // Called from destructors, so no error may escape from here.
    try {
        AdminExec(link, QStringLiteral("admin-") + link.database,
                  QStringLiteral("DROP DATABASE IF EXISTS %1").arg(link.database));
    } catch (const EDatabaseError&) {
        // a left-over database of a throw-away server harms nothing
    }
}

} // namespace

TDataLink TTestStore::ServerLink()
{
    TDataLink link;
    link.engine = TDataLink::Engine::PostgreSQL;
    link.host = Env("KELVARON_PG_HOST", "127.0.0.1");
    link.port = Env("KELVARON_PG_PORT", "54329").toInt();
    link.user = Env("KELVARON_PG_USER", "postgres");
    return link;
}

TScratchDatabase::TScratchDatabase(const QString& options, const TDataLink& server)
    : m_link(server)
{
    // Only the database name is added to the server's link before the database is created.
    m_link.database = NewDatabaseName();
    CreateDatabase(m_link, options);
}

TScratchDatabase::~TScratchDatabase()
{
    DropDatabase(m_link);
}

bool TTestStore::UsePostgres()
{
    return qgetenv("KELVARON_TEST_ENGINE") == "postgres";
}

TTestStore::TTestStore()
{
    if (UsePostgres()) {
        m_link = ServerLink();
        m_link.database = NewDatabaseName();
        // A per-store database with the C.UTF-8 collation and character type.
        CreateDatabase(m_link, QStringLiteral("LC_COLLATE 'C.UTF-8' LC_CTYPE 'C.UTF-8'"));
    } else {
        m_link.engine = TDataLink::Engine::SQLite;
        // m_dir is declared before m_link and m_dm, so the temporary folder already exists here.
        m_link.database = m_dir.filePath(QStringLiteral("kelvaron.db"));
        // The file must exist: the program never creates a database by opening it.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("create"));
        db.setDatabaseName(m_link.database);
        db.open();
        db.close();
        // The handle is dropped before removeDatabase, so the "create" connection is no longer in
        // use.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("create"));
    }
    m_dm = std::make_unique<TDM>();
    m_dm->Connect(m_link);
    // The bank list is loaded only after the schema exists.
    CreateSchema(m_dm->Database());
    LoadBankList(m_dm->Database(), QStringLiteral(":/db/bank_bic.csv"));
}

TTestStore::~TTestStore()
{
    // The TDM goes first so that its connection is closed; PostgreSQL refuses to drop a database
    // that still has open connections.
    m_dm.reset();
    if (UsePostgres())
        DropDatabase(m_link);
}

void TTestStore::WriteLinkFile(const QString& folder) const
{
    WriteDataLink(folder + QStringLiteral("/connection.udl"), m_link);
}

void TTestStore::Clear()
{
    // Detail records go before master records, and accounts before parties, so rows that may refer
    // to others are deleted first.
    for (const char* table :
         {"DETAIL_RECORDS", "MASTER_RECORDS", "BANK_ACCOUNTS", "PAYMENT_AGENTS", "USERS", "BANK_BIC"})
        m_dm->Exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
}
