#pragma once

// What a test reads from the store or does to it behind the program's back.

#include "StoreConnection.h"
#include "uDM.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariantList>

// A party of the type written straight into the store, by its name only.
inline int AddParty(int type, const QString& name, int status = 0)
{
    return DM->InsertReturningID(QStringLiteral(
                                     "INSERT INTO PAYMENT_AGENTS (AGENT_TYPE, AGENT_NAME, STATUS) VALUES (?, ?, ?)"),
                                 {type, name, status});
}

// Runs a statement unprepared: PostgreSQL prepares no DDL.
inline bool ExecUnprepared(const QString& sql, const QSqlDatabase& db = DM->Database())
{
    return QSqlQuery(db).exec(sql);
}

// Makes the store one made before versions were recorded, so that the next
// connect runs every upgrade step on it.
inline bool ForgetStoreVersion()
{
    return ExecUnprepared(QStringLiteral("DROP TABLE SCHEMA_VERSION"));
}

// Makes the store one made before each party name was kept unique (its name
// index without UNIQUE), so that twin parties can be written.
inline bool AllowTwinParties()
{
    return ExecUnprepared(QStringLiteral("DROP INDEX IX_AGENTS_TYPE_NAME"))
        && ExecUnprepared(
               QStringLiteral("CREATE INDEX IX_AGENTS_TYPE_NAME ON PAYMENT_AGENTS (AGENT_TYPE, KFOLD(AGENT_NAME))"));
}

// Makes the store one made before each user name was kept unique (its name
// index without UNIQUE), so that twin users can be written.
inline bool AllowTwinUsers()
{
    return ExecUnprepared(QStringLiteral("DROP INDEX IX_USERS_NAME"))
        && ExecUnprepared(QStringLiteral("CREATE INDEX IX_USERS_NAME ON USERS (KFOLD(USERNAME))"));
}

// How the store defines the index (its CREATE statement); empty when the
// store has no index of the name.
inline QString IndexDefinition(const QString& name)
{
    QSqlQuery q =
        DM->Exec(DM->IsPostgres() ? QStringLiteral("SELECT indexdef FROM pg_indexes WHERE indexname = lower(?)")
                                  : QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' AND name = ?"),
                 {name});
    return q.next() ? q.value(0).toString() : QString();
}

// The stored row of a table by ID; an empty record when there is none.
inline QSqlRecord StoredRow(const QString& table, int id)
{
    QSqlQuery q = DM->Exec(QStringLiteral("SELECT * FROM %1 WHERE ID = ?").arg(table), {id});
    return q.next() ? q.record() : QSqlRecord();
}

// How many rows of a table meet the condition.
inline int StoredCount(const QString& table, const QString& where = QStringLiteral("1 = 1"),
                       const QVariantList& binds = {})
{
    QSqlQuery q = DM->Exec(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where), binds);
    q.next();
    return q.value(0).toInt();
}

// Another clerk's session on the same store: its writes reach the program's
// connection only through the store.
class TOtherClerk {
public:
    explicit TOtherClerk(const TDataLink& link)
        : m_db(OpenStore(link, QStringLiteral("other clerk")))
    {
    }
    ~TOtherClerk()
    {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("other clerk"));
    }
    TOtherClerk(const TOtherClerk&) = delete;
    TOtherClerk& operator=(const TOtherClerk&) = delete;

    bool Run(const QString& sql, const QVariantList& binds = {})
    {
        QSqlQuery q(m_db);
        if (!q.prepare(sql))
            return false;
        for (const QVariant& value : binds)
            q.addBindValue(value);
        return q.exec();
    }

private:
    QSqlDatabase m_db;
};

// The IDs of the live parties of the type in the parties page's order, by a
// plain query.
inline QList<int> StoredPartyList(int type)
{
    QList<int> ids;
    QSqlQuery q = DM->Exec(QStringLiteral("SELECT ID FROM PAYMENT_AGENTS WHERE STATUS = 0 AND AGENT_TYPE = ? "
                                          "ORDER BY KFOLD(COALESCE(AGENT_NAME, '')), COALESCE(AGENT_NAME, ''), ID"),
                           {type});
    while (q.next())
        ids << q.value(0).toInt();
    return ids;
}
