#include "uStoreUpgrade.h"

#include "EDatabaseError.h"
#include "StoreConnection.h"
#include "uResources.h"
#include "uStoreSetup.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include <algorithm>
#include <memory>

namespace {

// How long a step waits for a lock that another session holds before the
// program gives it up until the next start-up: others' reads and saves
// queue behind a waiting schema change, so the wait is theirs too.
constexpr int kLockWaitMs = 1000;

// Taken by the program that upgrades a PostgreSQL store, so that two of them
// do not run one step at once ('KELV').
constexpr qint64 kUpgradeLockKey = 0x4B454C56;

// Waiting steps are listed in one text column, between these.
const QChar kNameSeparator = QLatin1Char(';');

void Run(QSqlQuery& q, const QString& sql)
{
    if (!q.exec(sql))
        throw EDatabaseError(q.lastError().text());
}

QSqlQuery Read(const QSqlDatabase& db, const QString& sql, const QVariantList& binds = {})
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw EDatabaseError(q.lastError().text());
    for (const QVariant& v : binds)
        q.addBindValue(v);
    if (!q.exec())
        throw EDatabaseError(q.lastError().text());
    return q;
}

void CreateVersionRecord(const QSqlDatabase& db, int version)
{
    QSqlQuery q(db);
    Run(q,
        QStringLiteral("CREATE TABLE SCHEMA_VERSION (VERSION INTEGER NOT NULL, "
                       "WAITING VARCHAR(500) NOT NULL DEFAULT '')"));
    Run(q, QStringLiteral("INSERT INTO SCHEMA_VERSION (VERSION, WAITING) VALUES (%1, '')").arg(version));
}

struct TVersionRow {
    int version = 0;
    QStringList waiting;
};

bool HasTable(const QSqlDatabase& db, const QString& table)
{
    QSqlQuery q = Read(db,
                       IsPostgres(db) ? QStringLiteral("SELECT to_regclass(lower(?)) IS NOT NULL")
                                      : QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' "
                                                       "AND name = ?"),
                       {table});
    return q.next() && q.value(0).toBool();
}

TVersionRow ReadVersion(const QSqlDatabase& db)
{
    TVersionRow row;
    if (!HasTable(db, QStringLiteral("SCHEMA_VERSION")))
        return row;
    QSqlQuery q = Read(db, QStringLiteral("SELECT VERSION, WAITING FROM SCHEMA_VERSION"));
    if (!q.next())
        throw EDatabaseError(QStringLiteral("SCHEMA_VERSION holds no row."));
    row.version = q.value(0).toInt();
    row.waiting = q.value(1).toString().split(kNameSeparator, Qt::SkipEmptyParts);
    return row;
}

void WriteVersion(const QSqlDatabase& db, const TVersionRow& row)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("UPDATE SCHEMA_VERSION SET VERSION = ?, WAITING = ?"));
    q.addBindValue(row.version);
    // An empty list is an empty text, not NULL.
    q.addBindValue(QString(QStringLiteral("") + row.waiting.join(kNameSeparator)));
    if (!q.exec())
        throw EDatabaseError(q.lastError().text());
}

// Rows that share what a unique index keeps one of, each group's rows on
// one line. groupSql gives the groups' keys, rowsSql a group's rows by them
// (ID and the texts to show).
QStringList Twins(const QSqlDatabase& db, const QString& groupSql, const QString& rowsSql,
                  const std::function<QString(const QSqlQuery&)>& describe)
{
    // The groups are read to the end first: a PostgreSQL connection reads
    // one statement's rows at a time.
    std::vector<QVariantList> keys;
    QSqlQuery groups = Read(db, groupSql);
    while (groups.next()) {
        QVariantList key;
        for (int i = 0; i < groups.record().count(); ++i)
            key << groups.value(i);
        keys.push_back(key);
    }
    groups.finish();
    QStringList lines;
    for (const QVariantList& key : keys) {
        QSqlQuery rows = Read(db, rowsSql, key);
        QStringList members;
        while (rows.next())
            members << describe(rows);
        lines << members.join(QStringLiteral(", "));
    }
    return lines;
}

QStringList TwinParties(const QSqlDatabase& db)
{
    return Twins(db,
                 QStringLiteral("SELECT AGENT_TYPE, KFOLD(AGENT_NAME) FROM PAYMENT_AGENTS "
                                "WHERE AGENT_TYPE IS NOT NULL AND AGENT_NAME IS NOT NULL "
                                "GROUP BY AGENT_TYPE, KFOLD(AGENT_NAME) HAVING COUNT(*) > 1 ORDER BY 1, 2"),
                 QStringLiteral("SELECT ID, AGENT_TYPE, AGENT_NAME FROM PAYMENT_AGENTS "
                                "WHERE AGENT_TYPE = ? AND KFOLD(AGENT_NAME) = ? ORDER BY ID"),
                 [](const QSqlQuery& r) {
                     return QStringLiteral("party type %1 \"%2\" ID %3")
                         .arg(r.value(1).toString(), r.value(2).toString(), r.value(0).toString());
                 });
}

QStringList TwinUsers(const QSqlDatabase& db)
{
    return Twins(db,
                 QStringLiteral("SELECT KFOLD(USERNAME) FROM USERS WHERE USERNAME IS NOT NULL "
                                "GROUP BY KFOLD(USERNAME) HAVING COUNT(*) > 1 ORDER BY 1"),
                 QStringLiteral("SELECT ID, USERNAME, LONGNAME FROM USERS WHERE KFOLD(USERNAME) = ? ORDER BY ID"),
                 [](const QSqlQuery& r) {
                     return QStringLiteral("user \"%1\" (%2) ID %3")
                         .arg(r.value(1).toString(), r.value(2).toString(), r.value(0).toString());
                 });
}

// The upgrade's own connection to the store, with short lock waits.
class TUpgradeConnection {
public:
    TUpgradeConnection(const TDataLink& link, const QString& name)
        : m_name(name)
    {
        m_db = OpenStore(link, name);
        if (!IsPostgres(m_db))
            QSqlQuery(m_db).exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(kLockWaitMs));
    }
    ~TUpgradeConnection()
    {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    TUpgradeConnection(const TUpgradeConnection&) = delete;
    TUpgradeConnection& operator=(const TUpgradeConnection&) = delete;
    const QSqlDatabase& db() const { return m_db; }

private:
    QString m_name;
    QSqlDatabase m_db;
};

enum class TTurn { Done, DoneByAnother, Busy };

// One step in a transaction of its own: the store's version row read again
// under the lock, the change, and the row that records it. waiting: the
// step was passed earlier and waited; blocked: it waits (again) instead.
TTurn RunStep(const QSqlDatabase& db, const TUpgradeStep& step, int index, bool waiting, bool blocked)
{
    const bool postgres = IsPostgres(db);
    QSqlQuery q(db);
    Run(q, postgres ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"));
    try {
        if (postgres) {
            Run(q, QStringLiteral("SET LOCAL lock_timeout = %1").arg(kLockWaitMs));
            Run(q, QStringLiteral("SELECT pg_try_advisory_xact_lock(%1)").arg(kUpgradeLockKey));
            if (!q.next() || !q.value(0).toBool()) {
                Run(q, QStringLiteral("ROLLBACK"));
                return TTurn::Busy;
            }
        }
        TVersionRow row = ReadVersion(db);
        const bool needed = waiting ? row.waiting.contains(step.name) : row.version == index;
        if (!needed) {
            Run(q, QStringLiteral("ROLLBACK"));
            return TTurn::DoneByAnother;
        }
        if (!blocked)
            step.run(db);
        if (waiting) {
            if (!blocked)
                row.waiting.removeAll(step.name);
        } else {
            row.version = index + 1;
            if (blocked)
                row.waiting << step.name;
        }
        WriteVersion(db, row);
        Run(q, QStringLiteral("COMMIT"));
        return TTurn::Done;
    } catch (const EDatabaseError&) {
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        throw;
    }
}

int StepIndex(const TUpgradeSteps& steps, const QString& name)
{
    const auto it = std::find_if(steps.begin(), steps.end(), [&](const TUpgradeStep& s) { return s.name == name; });
    return it == steps.end() ? -1 : static_cast<int>(it - steps.begin());
}

} // namespace

TUpgradeSteps StoreUpgradeSteps()
{
    return {
        {QStringLiteral("version record"), [](const QSqlDatabase& db) { CreateVersionRecord(db, 0); }, {}},
        // A PostgreSQL store whose KFOLD was left to the database's locale.
        {QStringLiteral("text functions"),
         [](const QSqlDatabase& db) {
             if (IsPostgres(db) && !StoreFoldsCyrillic(db))
                 RenewTextFunctions(db);
         },
         {}},
        // Named, not every index of the schema: a later index on a later
        // column comes with a step after that column's.
        {QStringLiteral("indexes"),
         [](const QSqlDatabase& db) {
             AddMissingIndexes(db,
                               {QStringLiteral("IX_ACCOUNTS_AGENT"), QStringLiteral("IX_BANK_BIC_BIC"),
                                QStringLiteral("IX_MASTER_ISSUE_DATE"), QStringLiteral("IX_DETAIL_MASTER"),
                                QStringLiteral("IX_ACCOUNTS_IBAN"), QStringLiteral("IX_AGENTS_LIST"),
                                QStringLiteral("IX_MASTER_LIST"), QStringLiteral("IX_MASTER_ISSUER_NAME"),
                                QStringLiteral("IX_MASTER_RECEIVER_NAME"), QStringLiteral("IX_AGENTS_PICK")});
         },
         {}},
        {QStringLiteral("unique IX_AGENTS_TYPE_NAME"),
         [](const QSqlDatabase& db) { MakeIndexUnique(db, QStringLiteral("IX_AGENTS_TYPE_NAME")); }, TwinParties},
        {QStringLiteral("unique IX_USERS_NAME"),
         [](const QSqlDatabase& db) { MakeIndexUnique(db, QStringLiteral("IX_USERS_NAME")); }, TwinUsers},
    };
}

int StoreVersion(const QSqlDatabase& db)
{
    return ReadVersion(db).version;
}

void RecordLatestVersion(const QSqlDatabase& db)
{
    CreateVersionRecord(db, static_cast<int>(StoreUpgradeSteps().size()));
}

TUpgradeReport UpgradeStore(const QSqlDatabase& db, const TDataLink& link, const TUpgradeSteps& steps)
{
    TUpgradeReport report;
    // An empty database is the set-up's to make.
    if (!HasTable(db, QStringLiteral("PAYMENT_AGENTS")))
        return report;
    const TVersionRow row = ReadVersion(db);
    const int latest = static_cast<int>(steps.size());
    if (row.version > latest)
        throw EDatabaseError(
            ResStr(TRes::StoreNewerVersion).arg(QDir::toNativeSeparators(link.database)).arg(row.version).arg(latest));
    report.from = report.to = row.version;

    // The turns to take: waiting steps first, then the new ones in order.
    struct TTurnToTake {
        int index;
        bool waiting;
    };
    std::vector<TTurnToTake> turns;
    for (const QString& name : row.waiting)
        if (const int index = StepIndex(steps, name); index >= 0)
            turns.push_back({index, true});
    for (int index = row.version; index < latest; ++index)
        turns.push_back({index, false});

    // Opened at the first step that changes the store: a start-up with
    // nothing to do only reads.
    std::unique_ptr<TUpgradeConnection> connection;
    QString current;
    try {
        for (const TTurnToTake& turn : turns) {
            const TUpgradeStep& step = steps[turn.index];
            current = step.name;
            // Read-only, before any lock: twins cost no one a wait.
            const QStringList blockers = step.blockers ? step.blockers(db) : QStringList();
            if (!blockers.isEmpty())
                report.waiting.push_back({step.name, blockers});
            if (turn.waiting && !blockers.isEmpty())
                continue;
            if (!connection)
                connection =
                    std::make_unique<TUpgradeConnection>(link, db.connectionName() + QStringLiteral("-upgrade"));
            const TTurn done = RunStep(connection->db(), step, turn.index, turn.waiting, !blockers.isEmpty());
            if (done == TTurn::Busy) {
                report.stoppedAt = step.name;
                report.stopReason = QStringLiteral("another program is upgrading the store");
                break;
            }
            if (!turn.waiting)
                report.to = turn.index + 1;
            if (done == TTurn::Done && blockers.isEmpty())
                report.done << step.name;
        }
    } catch (const EDatabaseError& e) {
        // A lock that another session holds past the short wait, or a change
        // the engine refuses: the store works as it is, and the next start-up
        // tries again.
        report.stoppedAt = current;
        report.stopReason = e.Message().trimmed();
    }
    return report;
}
