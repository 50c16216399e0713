/*
 * Creates, checks and upgrades the program's store on an SQLite or PostgreSQL connection. The
 * engine's schema script is read from the Qt resources and split into statements, which creation
 * runs in order and which the index helpers search for one index's CREATE statement to compare
 * with the store's own catalogue. Verification checks that the file is a database, that it holds
 * the program's tables and that KFOLD agrees with the program's FoldText. The schema script is
 * read and split anew on each call that needs it. Failures throw EDatabaseError, mostly with the
 * engine's own text.
 */
#include "uStoreSetup.h"

#include "EDatabaseError.h"
#include "PasswordHash.h"
#include "StoreConnection.h"
#include "uResources.h"
#include "uStoreUpgrade.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <sqlite3.h>

namespace {

// Reads a file or a Qt resource path as UTF-8; a failed open throws with the path and the system's
// reason.
QString ReadResource(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EDatabaseError(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
    return QString::fromUtf8(file.readAll());
}

// Runs one statement on the caller's query object; on failure it throws with the driver's text.
void Run(QSqlQuery& q, const QString& sql)
{
    if (!q.exec(sql))
        throw EDatabaseError(q.lastError().text());
}

// The statements of the schema of the connection's engine. They end with a
// semicolon at the end of a line.
QStringList SchemaStatements(const QSqlDatabase& db)
{
    const QString script = ReadResource(IsPostgres(db) ? QStringLiteral(":/db/schema-postgres.sql")
                                                       : QStringLiteral(":/db/schema-sqlite.sql"));
    QStringList statements;
    // Only a semicolon at a line's end closes a statement, so a semicolon inside a line stays part
    // of it. Lines that start with "--" after trimming are dropped. Chunks left empty, such as the
    // text after the last semicolon, are skipped.
    for (const QString& chunk : script.split(QStringLiteral(";\n"))) {
        QStringList lines;
        for (const QString& line : chunk.split(QLatin1Char('\n')))
            if (!line.trimmed().startsWith(QLatin1String("--")))
                lines << line;
        const QString sql = lines.join(QLatin1Char('\n')).trimmed();
        if (!sql.isEmpty())
            statements << sql;
    }
    return statements;
}

// The tables of the schema, in the order in which they are created.
const QStringList StoreTables{QStringLiteral("USERS"),          QStringLiteral("PAYMENT_AGENTS"),
                              QStringLiteral("BANK_ACCOUNTS"),  QStringLiteral("BANK_BIC"),
                              QStringLiteral("MASTER_RECORDS"), QStringLiteral("DETAIL_RECORDS")};

// SQLite opens any file; the first read of a file that is no database fails.
void VerifyIsDatabase(const QSqlDatabase& db, const QString& databaseName)
{
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("PRAGMA schema_version")))
        return;
    // nativeErrorCode is a string, so the SQLite code is compared in its decimal form.
    const QString sqliteNotADatabase = QString::number(SQLITE_NOTADB);
    if (q.lastError().nativeErrorCode() == sqliteNotADatabase)
        throw EDatabaseError(ResStr(TRes::StoreNotSQLite).arg(QDir::toNativeSeparators(databaseName)));
    throw EDatabaseError(
        ResStr(TRes::StoreUnreadable).arg(QDir::toNativeSeparators(databaseName), q.lastError().text()));
}

} // namespace

void VerifyStore(const QSqlDatabase& db, const QString& databaseName)
{
    // Only SQLite needs the read test, because it opens any file without complaint.
    if (!IsPostgres(db))
        VerifyIsDatabase(db, databaseName);
    // Names are upper-cased before the comparison because the engines report them in their own
    // case; PostgreSQL gives unquoted names in lower case.
    QStringList present;
    for (const QString& table : db.tables())
        present << table.toUpper();
    QStringList missing;
    for (const QString& table : StoreTables)
        if (!present.contains(table))
            missing << table;
    // If every table is missing, the database is taken as empty or foreign and gets its own
    // message. Otherwise the missing tables are listed, e.g. "BANK_BIC, DETAIL_RECORDS".
    if (missing.size() == StoreTables.size())
        throw EDatabaseError(ResStr(TRes::StoreNoTables).arg(QDir::toNativeSeparators(databaseName)));
    if (!missing.isEmpty())
        throw EDatabaseError(ResStr(TRes::StoreLacksTables)
                                 .arg(QDir::toNativeSeparators(databaseName), missing.join(QStringLiteral(", "))));
}

void VerifyStoreFolds(const QSqlDatabase& db, const QString& databaseName)
{
    if (!StoreFoldsCyrillic(db))
        throw EDatabaseError(ResStr(TRes::StoreNoCyrillicFolding).arg(databaseName));
}

void CreateSchema(const QSqlDatabase& db)
{
    QSqlQuery q(db);
    for (const QString& sql : SchemaStatements(db))
        Run(q, sql);
    RecordLatestVersion(db);
}

namespace {

// The schema's statement that creates the index of the name; empty when the
// schema has no such index.
QString IndexStatement(const QSqlDatabase& db, const QString& name, bool* unique = nullptr)
{
    // Capture 1 is "UNIQUE " or empty and capture 2 is the index name. The pattern is anchored at
    // the start, so it relies on SchemaStatements having removed leading comment lines.
    static const QRegularExpression createIndex(QStringLiteral("^CREATE (UNIQUE )?INDEX (\\w+) ON (\\w+)"));
    for (const QString& sql : SchemaStatements(db)) {
        const QRegularExpressionMatch m = createIndex.match(sql);
        if (m.hasMatch() && m.captured(2).compare(name, Qt::CaseInsensitive) == 0) {
            if (unique)
                *unique = !m.captured(1).isEmpty();
            return sql;
        }
    }
    return {};
}

// How the store has the index: absent, present, present and unique.
enum class TIndexState { Absent, Present, Unique };

TIndexState IndexState(const QSqlDatabase& db, const QString& name)
{
    QSqlQuery q(db);
    // PostgreSQL keeps unquoted index names in lower case, hence lower(?) on the bound name.
    q.prepare(IsPostgres(db) ? QStringLiteral("SELECT indexdef FROM pg_indexes WHERE indexname = lower(?)")
                             : QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' AND name = ?"));
    q.addBindValue(name);
    if (!q.exec())
        throw EDatabaseError(q.lastError().text());
    if (!q.next())
        return TIndexState::Absent;
    // Uniqueness is read from the stored definition text: "UNIQUE" anywhere in it, in any case,
    // counts.
    return q.value(0).toString().contains(QLatin1String("UNIQUE"), Qt::CaseInsensitive) ? TIndexState::Unique
                                                                                        : TIndexState::Present;
}

} // namespace

void AddMissingIndexes(const QSqlDatabase& db, const QStringList& names)
{
    QSqlQuery q(db);
    for (const QString& name : names) {
        const QString sql = IndexStatement(db, name);
        // An existing index is left as it stands, whether or not it is unique; use MakeIndexUnique
        // to change that.
        if (!sql.isEmpty() && IndexState(db, name) == TIndexState::Absent)
            Run(q, sql);
    }
}

void MakeIndexUnique(const QSqlDatabase& db, const QString& name)
{
    bool unique = false;
    const QString sql = IndexStatement(db, name, &unique);
    // Asking for an index that the schema does not declare unique throws before the store is
    // touched.
    if (sql.isEmpty() || !unique)
        throw EDatabaseError(QStringLiteral("The schema has no unique index %1.").arg(name));
    const TIndexState state = IndexState(db, name);
    if (state == TIndexState::Unique)
        return;
    QSqlQuery q(db);
    // An earlier version made it without UNIQUE.
    if (state == TIndexState::Present)
        Run(q, QStringLiteral("DROP INDEX ") + name);
    // If existing rows hold duplicate keys, this CREATE fails and throws. After a DROP the index
    // stays dropped unless the caller's transaction is rolled back.
    Run(q, sql);
}

bool StoreFoldsCyrillic(const QSqlDatabase& db)
{
    // The sample mixes upper and lower case with Ё and Ъ; the store's KFOLD result must equal
    // FoldText of the same text exactly.
    const QString text = QStringLiteral("ЁЖ Иван Ъ");
    QSqlQuery q(db);
    if (!q.prepare(QStringLiteral("SELECT KFOLD(?)")))
        throw EDatabaseError(q.lastError().text());
    q.addBindValue(text);
    if (!q.exec() || !q.next())
        throw EDatabaseError(q.lastError().text());
    return q.value(0).toString() == FoldText(text);
}

void RenewTextFunctions(const QSqlDatabase& db)
{
    QSqlQuery q(db);
    // Only the function definitions are run again; tables and indexes are not recreated. Every
    // program table is then reindexed, because index entries computed by the old functions may no
    // longer match the new results.
    for (const QString& sql : SchemaStatements(db))
        if (sql.startsWith(QLatin1String("CREATE OR REPLACE FUNCTION")))
            Run(q, sql);
    for (const QString& table : StoreTables)
        Run(q, QStringLiteral("REINDEX TABLE %1").arg(table));
}

void LoadBankList(const QSqlDatabase& db, const QString& csvPath)
{
    const QString text = ReadResource(csvPath);
    QSqlQuery q(db);
    if (!q.prepare(QStringLiteral("INSERT INTO BANK_BIC (BIC, BANK_NAME) VALUES (?, ?)")))
        throw EDatabaseError(q.lastError().text());
    // The first non-empty line is the header and is skipped. A later line with no ';', or with ';'
    // first (an empty BIC), is skipped too. Everything after the first ';' is the bank name,
    // further semicolons included.
    bool header = true;
    for (const QString& raw : text.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        if (header) {
            header = false;
            continue;
        }
        const int sep = line.indexOf(QLatin1Char(';'));
        if (sep <= 0)
            continue;
        q.addBindValue(line.left(sep).trimmed());
        q.addBindValue(line.mid(sep + 1).trimmed());
        // A failed insert, such as a duplicate BIC, throws and ends the load; rows already
        // inserted stay unless the caller's transaction rolls back.
        if (!q.exec())
            throw EDatabaseError(q.lastError().text());
    }
}

int AddUser(const QSqlDatabase& db, const QString& userName, const QString& password, int role, int active,
            const QString& longName)
{
    QSqlQuery q(db);
    if (!q.prepare(QStringLiteral(
            "INSERT INTO USERS (USERNAME, PASSWORD, ROLE, ACTIVE, LONGNAME) VALUES (?, ?, ?, ?, ?) RETURNING ID")))
        throw EDatabaseError(q.lastError().text());
    q.addBindValue(userName);
    // Only the output of HashPassword is written; the password text itself is never stored.
    q.addBindValue(HashPassword(password));
    q.addBindValue(role);
    q.addBindValue(active);
    q.addBindValue(longName);
    if (!q.exec() || !q.next())
        throw EDatabaseError(q.lastError().text());
    // The new ID comes from the RETURNING row, read before the statement is run to its end.
    const int id = q.value(0).toInt();
    // Outside a transaction the row is committed only after its ID was read.
    if (!RunToEnd(q))
        throw EDatabaseError(q.lastError().text());
    return id;
}
