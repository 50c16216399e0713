#pragma once

#include "DataLink.h"
#include "DateTimes.h"
#include "EDatabaseError.h"
#include "QueryRows.h"
#include "StoreWait.h"
#include "uCodes.h"
#include "uStoreUpgrade.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include <functional>
#include <memory>

// The engine refused a statement for a clash with another session at the same
// moment (a deadlock, a serialisation failure, a key another session has just
// taken): the whole transaction may be run again.
class EStoreConflict : public EDatabaseError {
public:
    using EDatabaseError::EDatabaseError;
};

// SQLite gave up waiting for other clerks' writes to the file: nothing of
// the statement was stored. Reading tells whether it was a read outside a
// save, which is worded apart from a save.
class EStoreBusy : public EDatabaseError {
public:
    EStoreBusy(const QString& message, bool reading)
        : EDatabaseError(message)
        , m_reading(reading)
    {
    }
    bool Reading() const { return m_reading; }

private:
    bool m_reading;
};

// The row of the table with that ID is not there (another clerk removed it).
EDatabaseError RowMissing(const char* table, int id);

// The rows of a query, read to the end. Columns names the columns also when
// no row came.
struct TRows {
    QSqlRecord Columns;
    QList<QVariantList> Values;
};

// The columns with the values of one row.
QSqlRecord RecordOf(const QSqlRecord& columns, const QVariantList& values);

// The rows of a query, read to the end, converted as they are asked for.
struct TLazyRows {
    QSqlRecord Columns;
    std::shared_ptr<const TReadRows> Rows;
};

// The data module: the program's one database connection and the queries that
// the record classes and the screens share. Every value reaches SQL as a bound
// parameter; every failure is thrown as EDatabaseError with the engine's text.
class TDM : public QObject {
    Q_OBJECT
public:
    // Creates the module disconnected. The first module created becomes the
    // global DM until it is destroyed.
    explicit TDM(QObject* parent = nullptr);
    ~TDM() override;

    // Opens the connection that "connection.udl" in programDir names,
    // refuses a store that the program cannot use (VerifyStore) or one of a
    // newer version, and brings an older one to this program's version
    // (UpgradeStore).
    void ConnectFromFile(const QString& programDir);
    // Opens the store and upgrades it likewise; an empty database is left
    // for the set-up to make.
    void Connect(const TDataLink& link);
    // What the last connect did to bring the store to this program's version.
    const TUpgradeReport& LastUpgrade() const { return m_upgrade; }
    // Whether the last connect switched an SQLite file to the write-ahead
    // log, which changes the file.
    bool SwitchedToWriteAheadLog() const { return m_switchedToLog; }
    void Disconnect();
    bool Connected() const;

    // The connection itself, for work outside the module's statements: the
    // schema, the users' set-up.
    QSqlDatabase Database() const { return m_db; }
    bool IsPostgres() const;
    // The wait of the SQLite connection for other clerks' writes; nullptr
    // on PostgreSQL, whose server does the waiting.
    TStoreWait* StoreWait() const { return m_wait; }

    // Nestable transaction: only the outermost level talks to the engine, so a
    // record save joins the transaction of its caller when there is one. On
    // SQLite it begins as a writer, so that the busy timeout waits for
    // another process's write instead of failing when this one first writes.
    void BeginTransaction();
    void Commit();
    void Rollback();
    bool InTransaction() const { return m_txDepth > 0; }
    // Runs work as one transaction. When the engine refuses it for a conflict
    // with another session (EStoreConflict), it is rolled back, undo puts the
    // caller's objects back as they were, and the work runs again from the
    // start, so the clerk sees only the outcome. Inside a caller's transaction
    // it runs once and the conflict goes up to the outermost level.
    void RunTransaction(const std::function<void()>& work, const std::function<void()>& undo);
    // Until the transaction ends, no other session passes this call with the
    // same table, number and text (by the store's comparison): what makes a
    // look-up followed by an insert safe when two clerks store the same new
    // row at once. SQLite needs nothing: its writer holds the only write lock.
    void LockKey(const QString& table, int number, const QString& text) const;

    // Prepares, binds and runs one statement; throws on failure. A text bind
    // is stored as text even when empty; NULL is bound as an invalid QVariant.
    QSqlQuery Exec(const QString& sql, const QVariantList& binds = {}) const;
    // The statements below are prepared once per connection and reused.
    // Runs a query and reads all its rows; the statement is let go of before
    // returning, so that no read stays open between calls.
    TRows Select(const QString& sql, const QVariantList& binds = {}) const;
    // The same rows, their values converted only as they are asked for.
    TLazyRows SelectLazily(const QString& sql, const QVariantList& binds = {}) const;
    // Runs a statement that returns no rows; gives how many rows it changed.
    int Write(const QString& sql, const QVariantList& binds = {}) const;
    // Runs "INSERT ... RETURNING ID" and gives the new row's ID.
    int InsertReturningID(const QString& sql, const QVariantList& binds) const;

    // The live parties of one type whose name equals the text (store
    // comparison), in ID order. The text is used as given, untrimmed.
    QList<int> LiveAgentIDsByName(TAgentType agentType, const QString& name) const;
    // The active accounts (STATUS 0) of a party, in ID order: what the
    // document pages count and read after a name look-up.
    QList<int> ActiveAccountIDsOf(int agentID) const;
    // The bank name of a BIC (store comparison); found is false when no row has it.
    QString BankNameByBIC(const QString& bic, bool* found = nullptr) const;

private:
    // Opens the link's connection, closing the one open before.
    void Open(const TDataLink& link);
    // The start-up is over: the write-ahead log, and saves wait as saves.
    void Opened();
    // Runs a statement of transaction control on SQLite.
    void Control(const QString& sql);
    // The connection's prepared statement of the text, bound and run.
    QSqlQuery& RunReused(QHash<QString, QSqlQuery>& statements, const QString& sql, const QVariantList& binds) const;
    // Prepared statements live as long as the connection they were made on:
    // whatever closes or reopens it calls this first.
    void ForgetStatements() const;

    // A server connection lost (a restarted server, an ended session) is
    // opened again at the next action outside a transaction; the action that
    // found it lost tells what happened.
    bool ConnectionLost(const QSqlError& lastError = {}) const;
    void ReconnectIfLost() const;
    EDatabaseError Failure(const QSqlError& error) const;
    EDatabaseError Failure(const QString& text) const;
    // Throws the statement's failure: EStoreConflict for a clash with
    // another session, else Failure(error).
    [[noreturn]] void Fail(const QSqlError& error) const;
    // Runs a statement after connecting again if need be; a read that finds
    // the connection lost outside a transaction is run once more.
    template <typename F>
    decltype(auto) Reconnecting(const QString& sql, F&& run) const;
    // How long the statement may wait for other clerks' writes: a read
    // outside a save briefly, anything else as a save.
    void WaitAs(const QString& sql) const;

    mutable QSqlDatabase m_db;
    mutable QPointer<TStoreWait> m_wait;
    mutable bool m_lost = false;
    TDataLink m_link;
    TUpgradeReport m_upgrade;
    bool m_switchedToLog = false;
    // Reused statements by their text: writes, and reads.
    mutable QHash<QString, QSqlQuery> m_writes;
    mutable QHash<QString, QSqlQuery> m_reads;
    QString m_connectionName;
    int m_txDepth = 0;
    bool m_rollbackOnly = false;
};

extern TDM* DM;

// Commits on Commit(), rolls back when it goes out of scope without it.
class TTransaction {
public:
    TTransaction();
    ~TTransaction();
    void Commit();
    TTransaction(const TTransaction&) = delete;
    TTransaction& operator=(const TTransaction&) = delete;

private:
    bool m_done = false;
};

// One action of the clerk (a screen's slot): the waits on the store during
// it end for the clerk when the outermost action ends (TStoreWait).
class TStoreAction {
public:
    TStoreAction();
    ~TStoreAction();
    // Ends the waits now, before the action is over (TStoreWait::Over).
    void EndWaits();
    // Whether keys typed during the waits of the actions that have ended
    // found their field no longer taking typing; asked once.
    static bool KeysRefused();
    TStoreAction(const TStoreAction&) = delete;
    TStoreAction& operator=(const TStoreAction&) = delete;

private:
    QPointer<TStoreWait> m_wait;
};

// The present moment as a record date-time (DateTimes.h).
double NowAsDouble();
// The engine's date-time value of a record date (always a date, 0 included),
// as ISO text without a zone. Throws EDatabaseError for a date outside the
// years 1 to 9999, which could not be read back.
QVariant DateToSql(double value);
// A NULL or empty column reads as 0.
double DateFromSql(const QVariant& value);

// NULL reads as the empty text or 0.
QString TextOf(const QVariant& value);
int IntOf(const QVariant& value);
double DoubleOf(const QVariant& value);
