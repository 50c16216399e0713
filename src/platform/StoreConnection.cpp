#include "StoreConnection.h"

#include "EDatabaseError.h"
#include "EStoreOpenError.h"
#include "StoreWait.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QVariant>

#include <libpq-fe.h>
#include <sqlite3.h>

QString FoldText(const QString& text)
{
    return text.toCaseFolded();
}

namespace {

QString ArgText(sqlite3_value* v)
{
    const void* data = sqlite3_value_text16(v);
    if (!data)
        return {};
    const int bytes = sqlite3_value_bytes16(v);
    return QString(reinterpret_cast<const QChar*>(data), bytes / int(sizeof(QChar)));
}

void SqlFold(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString folded = FoldText(ArgText(argv[0]));
    sqlite3_result_text16(ctx, folded.utf16(), int(folded.size() * sizeof(QChar)), SQLITE_TRANSIENT);
}

QStringView ArgView(sqlite3_value* v)
{
    const void* data = sqlite3_value_text16(v);
    if (!data)
        return {};
    const int bytes = sqlite3_value_bytes16(v);
    return QStringView(static_cast<const char16_t*>(data), bytes / qsizetype(sizeof(char16_t)));
}

void SqlContains(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // Runs once per row of a contains-filter: compare in place, no copies.
    const bool found = ArgView(argv[0]).contains(ArgView(argv[1]), Qt::CaseInsensitive);
    sqlite3_result_int(ctx, found ? 1 : 0);
}

} // namespace

bool IsSQLiteBusy(const QSqlError& error)
{
    bool number = false;
    const int code = error.nativeErrorCode().toInt(&number) & 0xff;
    return number && (code == SQLITE_BUSY || code == SQLITE_LOCKED);
}

bool IsPostgres(const QSqlDatabase& db)
{
    return db.driverName() == QLatin1String("QPSQL");
}

bool ConnectionBroken(const QSqlDatabase& db, const QSqlError& lastError)
{
    if (!db.isValid() || !IsPostgres(db))
        return false;
    if (!db.isOpen())
        return true; // Qt's driver closes it once it has noticed
    // SQLSTATE class 08 (connection exception) and the server's shutdown
    // codes: the session ends with the statement.
    const QString state = lastError.nativeErrorCode();
    if (state.startsWith(QLatin1String("08")) || state.startsWith(QLatin1String("57P0")))
        return true;
    const QVariant handle = db.driver()->handle();
    // Qt names the handle's type by the struct behind libpq's typedef.
    if (!handle.isValid()
        || (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0))
        return false;
    PGconn* connection = *static_cast<PGconn* const*>(handle.data());
    if (!connection)
        return false;
    // Reads what the server sent last; a closed socket marks it bad.
    PQconsumeInput(connection);
    return PQstatus(connection) == CONNECTION_BAD;
}

bool RunToEnd(QSqlQuery& query)
{
    while (query.next()) {
    }
    return !query.lastError().isValid();
}

namespace {

int WaitWhileBusy(void* wait, int tries)
{
    return static_cast<TStoreWait*>(wait)->KeepWaiting(tries) ? 1 : 0;
}

} // namespace

void RegisterTextFunctions(const QSqlDatabase& db)
{
    const QVariant handle = db.driver()->handle();
    sqlite3* h = nullptr;
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
        h = *static_cast<sqlite3* const*>(handle.data());
    if (!h)
        throw EDatabaseError(QStringLiteral("The SQLite driver exposes no connection handle."));
    const int flags = SQLITE_UTF16 | SQLITE_DETERMINISTIC;
    if (sqlite3_create_function_v2(h, "KFOLD", 1, flags, nullptr, SqlFold, nullptr, nullptr, nullptr) != SQLITE_OK
        || sqlite3_create_function_v2(h, "KCONTAINS", 2, flags, nullptr, SqlContains, nullptr, nullptr, nullptr)
            != SQLITE_OK)
        throw EDatabaseError(QString::fromUtf8(sqlite3_errmsg(h)));
    TStoreWait* wait = TStoreWait::Of(db);
    if (!wait)
        wait = new TStoreWait(db.driver());
    sqlite3_busy_handler(h, WaitWhileBusy, wait);
}

bool UseWriteAheadLog(const QSqlDatabase& db, const QString& file)
{
    TStoreWait* wait = TStoreWait::Of(db);
    if (!wait)
        return false; // not SQLite
    // Either statement answers with the mode the file keeps from now on.
    const auto inLog = [&db](const QString& statement) {
        QSqlQuery q(db);
        return q.exec(statement) && q.next()
            && q.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0;
    };
    if (inLog(QStringLiteral("PRAGMA journal_mode")))
        return false;
    if (!QFileInfo(QFileInfo(file).absolutePath()).isWritable())
        return false;
    // The switch needs the file to itself: while another program reads or
    // writes it, it waits briefly and is otherwise left to the next start.
    wait->SetKind(TStoreWaitKind::Read);
    const bool switched = inLog(QStringLiteral("PRAGMA journal_mode = WAL"));
    wait->SetKind(TStoreWaitKind::Save);
    return switched;
}

namespace {

// Drops the connection that could not be opened, so that the name is free
// for the next try, and reports why.
[[noreturn]] void Abandon(QSqlDatabase& db, const QString& connectionName, const EStoreOpenError& error)
{
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(connectionName);
    throw error;
}

} // namespace

QSqlDatabase OpenStore(const TDataLink& link, const QString& connectionName)
{
    const bool sqlite = link.engine == TDataLink::Engine::SQLite;
    QSqlDatabase db =
        QSqlDatabase::addDatabase(sqlite ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL"), connectionName);
    if (!db.isValid()) {
        const QString engine = sqlite ? QStringLiteral("SQLite") : QStringLiteral("PostgreSQL");
        throw EStoreOpenError(EStoreOpenError::TReason::DriverMissing,
                              QStringLiteral("The database driver for %1 is not installed.").arg(engine), engine);
    }
    db.setDatabaseName(link.database);
    const QString database = QDir::toNativeSeparators(link.database);
    if (sqlite && !QFileInfo::exists(link.database))
        Abandon(db, connectionName,
                EStoreOpenError(EStoreOpenError::TReason::DatabaseFileMissing,
                                QStringLiteral("The database file %1 does not exist.").arg(database), database));
    if (sqlite) {
        // A missing file is an error, not a new empty database.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
        db.setDatabaseName(
            QStringLiteral("file:%1?mode=rw").arg(QString::fromUtf8(QUrl::toPercentEncoding(link.database, "/"))));
    } else {
        db.setHostName(link.host);
        db.setPort(link.port);
        db.setUserName(link.user);
        db.setPassword(link.password);
        db.setConnectOptions(QStringLiteral("connect_timeout=10"));
    }
    if (!db.open()) {
        const QString engineText = db.lastError().text().trimmed();
        QString message = QStringLiteral("Cannot open the database %1.").arg(database);
        if (!engineText.isEmpty())
            message += QLatin1Char(' ') + engineText;
        Abandon(db, connectionName,
                EStoreOpenError(EStoreOpenError::TReason::CannotOpen, message, database, engineText));
    }
    if (sqlite) {
        RegisterTextFunctions(db);
        // Opening only reads: while another program commits on a file that
        // keeps its rollback journal, it waits as briefly as a read.
        TStoreWait* wait = TStoreWait::Of(db);
        wait->SetKind(TStoreWaitKind::Read);
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master")) && IsSQLiteBusy(q.lastError())) {
            q = QSqlQuery();
            Abandon(
                db, connectionName,
                EStoreOpenError(EStoreOpenError::TReason::Busy,
                                QStringLiteral("The database %1 is busy with another program's write.").arg(database),
                                database));
        }
        wait->SetKind(TStoreWaitKind::Save);
        q.exec(QStringLiteral("PRAGMA foreign_keys=ON"));
        // A list ordered by a name reads its page's rows from all over the
        // file; SQLite's default 2 MB of cached pages is less than one such
        // page of a large archive needs, so each re-sort read it all again.
        q.exec(QStringLiteral("PRAGMA cache_size=-32768"));
    } else {
        QSqlQuery q(db);
        q.exec(QStringLiteral("SET client_encoding TO 'UTF8'"));
    }
    return db;
}
