#include "uDM.h"

#include "EDatabaseError.h"
#include "EStoreOpenError.h"
#include "QueryRows.h"
#include "StoreConnection.h"
#include "uResources.h"
#include "uStoreSetup.h"
#include "uStoreUpgrade.h"

#include <QDir>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlRecord>
#include <QThread>
#include <QUuid>

#include <algorithm>
#include <cmath>

TDM* DM = nullptr;

namespace {

// How often a transaction refused for a conflict is tried in all.
constexpr int kTransactionAttempts = 8;

// Whether the statement only reads (without copying it: this runs for every
// statement).
bool IsRead(const QString& sql)
{
    return QStringView(sql).trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive);
}

// Whether the engine refused for a clash with another session, so that
// running the transaction again can succeed. SQLite has none: a transaction
// begun as a writer holds the file's only write lock, and the busy timeout
// is its wait for another one.
bool IsConflict(const QSqlError& error, bool postgres)
{
    const QString code = error.nativeErrorCode();
    // serialization_failure, deadlock_detected, unique_violation
    return postgres
        && (code == QLatin1String("40001") || code == QLatin1String("40P01") || code == QLatin1String("23505"));
}

// The clerk's words for a store that could not be opened.
QString StoreOpenText(const EStoreOpenError& e)
{
    using R = EStoreOpenError::TReason;
    switch (e.Reason()) {
    case R::LinkFileMissing: return ResStr(TRes::LinkFileMissing).arg(e.Subject());
    case R::LinkFileUnreadable: return ResStr(TRes::LinkFileUnreadable).arg(e.Subject(), e.Detail());
    case R::LinkFileEmpty: return ResStr(TRes::LinkFileEmpty).arg(e.Subject());
    case R::NoDataSource: return ResStr(TRes::LinkNoDataSource);
    case R::NoDatabase: return ResStr(TRes::LinkNoDatabase);
    case R::NoProvider: return ResStr(TRes::LinkNoProvider);
    case R::UnknownProvider: return ResStr(TRes::LinkUnknownProvider).arg(e.Subject());
    case R::InvalidPort: return ResStr(TRes::LinkInvalidPort).arg(e.Subject());
    case R::DriverMissing: return ResStr(TRes::StoreDriverMissing).arg(e.Subject());
    case R::DatabaseFileMissing: return ResStr(TRes::StoreFileMissing).arg(e.Subject());
    case R::Busy: return ResStr(TRes::StoreBusyStarting);
    case R::CannotOpen: {
        QString text = ResStr(TRes::StoreCannotOpen).arg(e.Subject());
        if (!e.Detail().isEmpty())
            text += QLatin1Char(' ') + e.Detail();
        return text;
    }
    }
    return e.Message();
}

// Runs a step that opens the store; its failure reaches the clerk in the
// catalogue's words.
template <typename F>
decltype(auto) WordedForTheClerk(F&& open)
{
    try {
        return open();
    } catch (const EStoreOpenError& e) {
        throw EDatabaseError(StoreOpenText(e));
    }
}

bool IsBusy(const QSqlError& error, bool postgres)
{
    return !postgres && IsSQLiteBusy(error);
}

} // namespace

TDM::TDM(QObject* parent)
    : QObject(parent)
    , m_connectionName(QStringLiteral("kelvaron-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    if (!DM)
        DM = this;
}

TDM::~TDM()
{
    Disconnect();
    if (DM == this)
        DM = nullptr;
}

void TDM::ConnectFromFile(const QString& programDir)
{
    const QString path = QDir(programDir).filePath(QStringLiteral("connection.udl"));
    const TDataLink link = WordedForTheClerk([&] { return ReadDataLink(path, programDir); });
    Open(link);
    try {
        VerifyStore(m_db, link.database);
        // Only once it is known to be ours: a database that is refused stays as it was.
        m_upgrade = UpgradeStore(m_db, link);
        VerifyStoreFolds(m_db, link.database);
    } catch (...) {
        Disconnect();
        throw;
    }
    Opened();
}

void TDM::Connect(const TDataLink& link)
{
    Open(link);
    try {
        // A store made by an earlier version is brought to this one's.
        m_upgrade = UpgradeStore(m_db, link);
    } catch (...) {
        Disconnect();
        throw;
    }
    Opened();
}

void TDM::Open(const TDataLink& link)
{
    Disconnect();
    m_db = WordedForTheClerk([&] { return OpenStore(link, m_connectionName); });
    m_wait = TStoreWait::Of(m_db);
    m_link = link;
    m_switchedToLog = false;
    // The start-up only reads until the upgrade's own connection writes: it
    // waits as a read does, not for 30 s as a save.
    if (m_wait)
        m_wait->SetKind(TStoreWaitKind::Read);
}

void TDM::Opened()
{
    m_switchedToLog = UseWriteAheadLog(m_db, m_link.database);
    if (m_wait)
        m_wait->SetKind(TStoreWaitKind::Save);
}

void TDM::ForgetStatements() const
{
    m_writes.clear();
    m_reads.clear();
}

bool TDM::ConnectionLost(const QSqlError& lastError) const
{
    if (!m_lost && ConnectionBroken(m_db, lastError))
        m_lost = true;
    return m_lost;
}

void TDM::ReconnectIfLost() const
{
    if (m_txDepth > 0 || !ConnectionLost())
        return;
    ForgetStatements();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
    try {
        m_db = WordedForTheClerk([this] { return OpenStore(m_link, m_connectionName); });
    } catch (const EDatabaseError& e) {
        throw Failure(e.Message());
    }
    m_lost = false;
}

EDatabaseError TDM::Failure(const QSqlError& error) const
{
    // Nothing of the transaction stays, and the next try may well pass.
    if (IsBusy(error, IsPostgres())) {
        const bool reading = m_wait && m_wait->Kind() == TStoreWaitKind::Read;
        throw EStoreBusy(ResStr(reading ? TRes::StoreBusyReading : TRes::StoreBusy), reading);
    }
    ConnectionLost(error);
    return Failure(error.text());
}

EDatabaseError TDM::Failure(const QString& text) const
{
    if (!ConnectionLost())
        return EDatabaseError(text);
    QString message = ResStr(TRes::DbConnectionLost);
    if (!text.trimmed().isEmpty())
        message += QLatin1Char(' ') + ResStr(TRes::DbServerSaid).arg(text.trimmed());
    return EDatabaseError(message);
}

void TDM::Fail(const QSqlError& error) const
{
    if (IsConflict(error, IsPostgres()))
        throw EStoreConflict(error.text());
    throw Failure(error);
}

template <typename F>
decltype(auto) TDM::Reconnecting(const QString& sql, F&& run) const
{
    ReconnectIfLost();
    try {
        return run();
    } catch (const EDatabaseError&) {
        // A write is not repeated behind the clerk's back.
        if (m_txDepth > 0 || !m_lost || !IsRead(sql))
            throw;
    }
    ReconnectIfLost();
    return run();
}

void TDM::WaitAs(const QString& sql) const
{
    if (!m_wait)
        return;
    const bool read = m_txDepth == 0 && IsRead(sql);
    m_wait->SetKind(read ? TStoreWaitKind::Read : TStoreWaitKind::Save);
}

void TDM::Disconnect()
{
    ForgetStatements();
    if (!m_db.isValid())
        return;
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
    m_txDepth = 0;
    m_rollbackOnly = false;
    m_lost = false;
}

bool TDM::Connected() const
{
    return m_db.isValid() && m_db.isOpen();
}

bool TDM::IsPostgres() const
{
    return ::IsPostgres(m_db);
}

void TDM::Control(const QString& sql)
{
    if (!Connected())
        throw Failure(ResStr(TRes::DbNotConnected));
    WaitAs(sql);
    QSqlQuery q(m_db);
    if (!q.exec(sql))
        throw Failure(q.lastError());
}

void TDM::BeginTransaction()
{
    if (m_txDepth == 0) {
        ReconnectIfLost();
        if (IsPostgres()) {
            bool begun = m_db.transaction();
            if (!begun && ConnectionLost(m_db.lastError())) {
                // Nothing was done yet: begin again on a new connection.
                ReconnectIfLost();
                begun = m_db.transaction();
            }
            if (!begun)
                Fail(m_db.lastError());
        } else {
            // A deferred BEGIN starts as a reader, and SQLite refuses a
            // reader's first write at once while another process writes,
            // whatever the busy timeout.
            Control(QStringLiteral("BEGIN IMMEDIATE"));
        }
        m_rollbackOnly = false;
    }
    ++m_txDepth;
}

void TDM::Commit()
{
    if (m_txDepth == 0)
        return;
    if (--m_txDepth > 0)
        return;
    if (m_rollbackOnly) {
        m_db.rollback();
        m_rollbackOnly = false;
        throw EDatabaseError(ResStr(TRes::DbRolledBack));
    }
    if (IsPostgres()) {
        if (!m_db.commit()) {
            const QSqlError error = m_db.lastError();
            m_db.rollback();
            Fail(error);
        }
        return;
    }
    WaitAs(QStringLiteral("COMMIT"));
    QSqlQuery q(m_db);
    if (!q.exec(QStringLiteral("COMMIT"))) {
        const QSqlError error = q.lastError();
        q.exec(QStringLiteral("ROLLBACK"));
        throw Failure(error);
    }
}

void TDM::Rollback()
{
    if (m_txDepth == 0)
        return;
    if (--m_txDepth > 0) {
        m_rollbackOnly = true; // the outermost level undoes it all
        return;
    }
    m_rollbackOnly = false;
    if (IsPostgres())
        m_db.rollback();
    else
        QSqlQuery(m_db).exec(QStringLiteral("ROLLBACK"));
}

void TDM::RunTransaction(const std::function<void()>& work, const std::function<void()>& undo)
{
    const bool outermost = !InTransaction();
    for (int attempt = 1;; ++attempt) {
        try {
            TTransaction tx;
            work();
            tx.Commit();
            return;
        } catch (const EStoreConflict&) {
            undo();
            if (!outermost || attempt == kTransactionAttempts)
                throw;
        } catch (...) {
            undo();
            throw;
        }
        // Sessions that clashed should not meet again at the same instant.
        QThread::msleep(QRandomGenerator::global()->bounded(1, 10 * attempt));
    }
}

void TDM::LockKey(const QString& table, int number, const QString& text) const
{
    if (!IsPostgres())
        return;
    // Keys of the same hash merely wait for each other.
    Select(QStringLiteral("SELECT pg_advisory_xact_lock(?, hashtext(? || KFOLD(?)))"),
           {number, table + QLatin1Char(':'), text});
}

namespace {

// A control character other than a tab or a line break (a NUL of a paste
// from a binary source): PostgreSQL cannot take a NUL at all, and SQLite
// would keep what no screen shows.
bool HoldsControlCharacter(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        return c.category() == QChar::Other_Control && c != QLatin1Char('\t') && c != QLatin1Char('\n')
            && c != QLatin1Char('\r');
    });
}

// An empty text is stored as empty text, never as NULL, so that the store's
// comparisons find it again. A text no engine should see is refused with the
// program's own words before anything runs.
QVariant BindValue(const QVariant& v)
{
    if (v.metaType().id() != QMetaType::QString)
        return v;
    const QString text = v.toString();
    if (text.isNull())
        return QString(QLatin1String(""));
    if (HoldsControlCharacter(text))
        throw EDatabaseError(ResStr(TRes::DbTextHasControlChar));
    return v;
}

void BindAll(QSqlQuery& q, const QVariantList& binds)
{
    for (int i = 0; i < binds.size(); ++i)
        q.bindValue(i, BindValue(binds[i]));
}

// The first column of every row.
QList<int> IDsOf(const TRows& rows)
{
    QList<int> ids;
    ids.reserve(rows.Values.size());
    for (const QVariantList& row : rows.Values)
        ids.append(row.value(0).toInt());
    return ids;
}

} // namespace

QSqlQuery& TDM::RunReused(QHash<QString, QSqlQuery>& statements, const QString& sql, const QVariantList& binds) const
{
    return Reconnecting(sql, [&]() -> QSqlQuery& {
        if (!Connected())
            throw Failure(ResStr(TRes::DbNotConnected));
        WaitAs(sql);
        auto it = statements.find(sql);
        if (it == statements.end()) {
            QSqlQuery q(m_db);
            // Qt's driver reads a forward-only result from a server a row at
            // a time, each row a result of its own: these statements read a
            // page or less, which comes in one piece with less work.
            q.setForwardOnly(!IsPostgres());
            if (!q.prepare(sql))
                Fail(q.lastError());
            it = statements.insert(sql, std::move(q));
        }
        QSqlQuery& q = it.value();
        BindAll(q, binds);
        if (!q.exec()) {
            const QSqlError error = q.lastError();
            // Prepared anew next time: the failure may have outdated it.
            statements.erase(it);
            Fail(error);
        }
        return q;
    });
}

QSqlQuery TDM::Exec(const QString& sql, const QVariantList& binds) const
{
    return Reconnecting(sql, [&] {
        if (!Connected())
            throw Failure(ResStr(TRes::DbNotConnected));
        WaitAs(sql);
        QSqlQuery q(m_db);
        q.setForwardOnly(true);
        if (!q.prepare(sql))
            Fail(q.lastError());
        BindAll(q, binds);
        if (!q.exec())
            Fail(q.lastError());
        return q;
    });
}

int TDM::Write(const QString& sql, const QVariantList& binds) const
{
    QSqlQuery& q = RunReused(m_writes, sql, binds);
    const int changed = q.numRowsAffected();
    q.finish();
    return changed;
}

TRows TDM::Select(const QString& sql, const QVariantList& binds) const
{
    QSqlQuery& q = RunReused(m_reads, sql, binds);
    TRows rows;
    rows.Columns = q.record();
    rows.Values = ConvertedRows(q, rows.Columns.count());
    q.finish();
    return rows;
}

TLazyRows TDM::SelectLazily(const QString& sql, const QVariantList& binds) const
{
    QSqlQuery& q = RunReused(m_reads, sql, binds);
    TLazyRows rows;
    rows.Columns = q.record();
    rows.Rows = LazyRowsOf(q, rows.Columns.count());
    q.finish();
    return rows;
}

int TDM::InsertReturningID(const QString& sql, const QVariantList& binds) const
{
    QSqlQuery& q = RunReused(m_reads, sql + QStringLiteral(" RETURNING ID"), binds);
    const bool read = q.next();
    const int id = read ? q.value(0).toInt() : 0;
    // Outside a transaction the row is committed only after its ID was read.
    const bool ended = RunToEnd(q);
    const QSqlError error = q.lastError();
    q.finish();
    if (!ended)
        throw Failure(error);
    if (!read)
        throw EDatabaseError(ResStr(TRes::DbNewIDUnread));
    return id;
}

QList<int> TDM::LiveAgentIDsByName(TAgentType agentType, const QString& name) const
{
    return IDsOf(
        Select(QStringLiteral("SELECT ID FROM PAYMENT_AGENTS WHERE AGENT_TYPE = ? AND KFOLD(AGENT_NAME) = KFOLD(?) "
                              "AND STATUS = 0 ORDER BY ID"),
               {CodeOf(agentType), name}));
}

QList<int> TDM::ActiveAccountIDsOf(int agentID) const
{
    return IDsOf(Select(QStringLiteral("SELECT ID FROM BANK_ACCOUNTS WHERE STATUS = 0 AND AGENT_ID = ? ORDER BY ID"),
                        {agentID}));
}

QString TDM::BankNameByBIC(const QString& bic, bool* found) const
{
    const TRows rows =
        Select(QStringLiteral("SELECT BANK_NAME FROM BANK_BIC WHERE KFOLD(BIC) = KFOLD(?) ORDER BY ID LIMIT 1"), {bic});
    const bool ok = !rows.Values.isEmpty();
    if (found)
        *found = ok;
    return ok ? TextOf(rows.Values.first().value(0)) : QString();
}

EDatabaseError RowMissing(const char* table, int id)
{
    return EDatabaseError(ResStr(TRes::DbRowMissing).arg(QLatin1String(table), QString::number(id)));
}

TStoreAction::TStoreAction()
{
    if (DM)
        m_wait = DM->StoreWait();
    if (m_wait)
        m_wait->ActionBegins();
}

TStoreAction::~TStoreAction()
{
    if (m_wait)
        m_wait->ActionEnds();
}

void TStoreAction::EndWaits()
{
    if (m_wait)
        m_wait->Over();
}

bool TStoreAction::KeysRefused()
{
    TStoreWait* wait = DM ? DM->StoreWait() : nullptr;
    return wait && wait->TakeRefused() > 0;
}

TTransaction::TTransaction()
{
    DM->BeginTransaction();
}

TTransaction::~TTransaction()
{
    if (!m_done)
        DM->Rollback();
}

void TTransaction::Commit()
{
    m_done = true;
    DM->Commit();
}

namespace {
// The days of 1 Jan 0001 and of 31 Dec 9999: ISO text has four-digit years.
const double kFirstStorableDay = DateTimeToDouble(QDateTime(QDate(1, 1, 1), QTime(0, 0)));
const double kLastStorableDay = DateTimeToDouble(QDateTime(QDate(9999, 12, 31), QTime(0, 0)));

// The date and the clock time of a date-time text as the engines give it
// back ("2023-09-03T00:00:00.000", "2023-09-03 00:00:00"), read without
// a time zone.
QDateTime ParseStoredDateTime(const QString& text)
{
    const qsizetype split = text.indexOf(QRegularExpression(QStringLiteral("[T ]")));
    const QDate date = QDate::fromString(split < 0 ? text : text.left(split), Qt::ISODate);
    const QTime time = split < 0 ? QTime(0, 0) : QTime::fromString(text.mid(split + 1), Qt::ISODateWithMs);
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time, Qt::UTC);
}
} // namespace

double NowAsDouble()
{
    return DateTimeToDouble(QDateTime::currentDateTime());
}

QVariant DateToSql(double value)
{
    if (!(value > kFirstStorableDay - 1 && value < kLastStorableDay + 1)) {
        const QString shown = std::isfinite(value) && std::fabs(value) < 1e9
            ? DoubleToDateTime(value).date().toString(QStringLiteral("dd.MM.yyyy"))
            : QString::number(value);
        throw EDatabaseError(ResStr(TRes::DbDateOutOfRange).arg(shown));
    }
    // ISO text without a zone, which both engines store as it stands.
    const QDateTime dt = DoubleToDateTime(value);
    return dt.date().toString(QStringLiteral("yyyy-MM-dd")) + dt.time().toString(QStringLiteral("'T'HH:mm:ss.zzz"));
}

double DateFromSql(const QVariant& value)
{
    if (value.isNull())
        return 0;
    if (value.metaType().id() == QMetaType::QDateTime)
        return DateTimeToDouble(value.toDateTime());
    const QString text = value.toString().trimmed();
    if (text.isEmpty())
        return 0;
    return DateTimeToDouble(ParseStoredDateTime(text));
}

QSqlRecord RecordOf(const QSqlRecord& columns, const QVariantList& values)
{
    QSqlRecord r = columns;
    for (int c = 0; c < values.size() && c < r.count(); ++c)
        r.setValue(c, values[c]);
    return r;
}

QString TextOf(const QVariant& value)
{
    return value.isNull() ? QString() : value.toString();
}

int IntOf(const QVariant& value)
{
    return value.isNull() ? 0 : value.toInt();
}

double DoubleOf(const QVariant& value)
{
    return value.isNull() ? 0.0 : value.toDouble();
}
