#include "uDM.h"

#include "EDatabaseError.h"
#include "StoreConnection.h"
#include "uStoreSetup.h"

#include <QDir>
#include <QSqlError>
#include <QSqlRecord>
#include <QUuid>

#include <cmath>

TDM* DM = nullptr;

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
    const TDataLink link = ReadDataLink(path, programDir);
    Connect(link);
    try {
        VerifyStore(m_db, link.database);
    } catch (...) {
        Disconnect();
        throw;
    }
}

void TDM::Connect(const TDataLink& link)
{
    Disconnect();
    m_db = OpenStore(link, m_connectionName);
}

void TDM::Disconnect()
{
    if (!m_db.isValid())
        return;
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
    m_txDepth = 0;
    m_rollbackOnly = false;
}

bool TDM::Connected() const
{
    return m_db.isValid() && m_db.isOpen();
}

bool TDM::IsPostgres() const
{
    return ::IsPostgres(m_db);
}

void TDM::BeginTransaction()
{
    if (m_txDepth == 0) {
        if (!m_db.transaction())
            throw EDatabaseError(m_db.lastError().text());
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
        throw EDatabaseError(QStringLiteral("The transaction was rolled back by an earlier failure."));
    }
    if (!m_db.commit()) {
        const QString message = m_db.lastError().text();
        m_db.rollback();
        throw EDatabaseError(message);
    }
}

void TDM::Rollback()
{
    if (m_txDepth == 0)
        return;
    if (--m_txDepth > 0) {
        m_rollbackOnly = true;   // the outermost level undoes it all
        return;
    }
    m_rollbackOnly = false;
    m_db.rollback();
}

QSqlQuery TDM::Run(const QString& sql, const QVariantList& binds, bool forwardOnly) const
{
    if (!Connected())
        throw EDatabaseError(QStringLiteral("The database is not connected."));
    QSqlQuery q(m_db);
    q.setForwardOnly(forwardOnly);
    if (!q.prepare(sql))
        throw EDatabaseError(q.lastError().text());
    for (const QVariant& v : binds) {
        // An empty text is stored as empty text, never as NULL, so that the
        // store's comparisons find it again.
        if (v.metaType().id() == QMetaType::QString && v.toString().isNull())
            q.addBindValue(QString(QLatin1String("")));
        else
            q.addBindValue(v);
    }
    if (!q.exec())
        throw EDatabaseError(q.lastError().text());
    return q;
}

QSqlQuery TDM::Exec(const QString& sql, const QVariantList& binds) const
{
    return Run(sql, binds, true);
}

void TDM::OpenModel(QSqlQueryModel& model, const QString& sql, const QVariantList& binds) const
{
    model.setQuery(Run(sql, binds, false));
    if (model.lastError().isValid())
        throw EDatabaseError(model.lastError().text());
}

int TDM::InsertReturningID(const QString& sql, const QVariantList& binds) const
{
    QSqlQuery q = Exec(sql + QStringLiteral(" RETURNING ID"), binds);
    if (!q.next())
        throw EDatabaseError(QStringLiteral("The new row's ID could not be read back."));
    return q.value(0).toInt();
}

QList<int> TDM::LiveAgentIDsByName(int agentType, const QString& name) const
{
    QSqlQuery q = Exec(QStringLiteral("SELECT ID FROM PAYMENT_AGENTS WHERE AGENT_TYPE = ? AND KFOLD(AGENT_NAME) = KFOLD(?) "
                                      "AND STATUS = 0 ORDER BY ID"),
                       {agentType, name});
    QList<int> ids;
    while (q.next())
        ids.append(q.value(0).toInt());
    return ids;
}

QList<int> TDM::ActiveAccountIDsOf(int agentID) const
{
    QSqlQuery q = Exec(QStringLiteral("SELECT ID FROM BANK_ACCOUNTS WHERE STATUS = 0 AND AGENT_ID = ? ORDER BY ID"), {agentID});
    QList<int> ids;
    while (q.next())
        ids.append(q.value(0).toInt());
    return ids;
}

QString TDM::BankNameByBIC(const QString& bic, bool* found) const
{
    QSqlQuery q = Exec(QStringLiteral("SELECT BANK_NAME FROM BANK_BIC WHERE KFOLD(BIC) = KFOLD(?) ORDER BY ID"), {bic});
    const bool ok = q.next();
    if (found)
        *found = ok;
    return ok ? TextOf(q.value(0)) : QString();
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
const QDate kDateBase(1899, 12, 30);
constexpr double kMsPerDay = 86400000.0;
} // namespace

double DateTimeToDouble(const QDateTime& dt)
{
    if (!dt.isValid())
        return 0;
    const qint64 days = kDateBase.daysTo(dt.date());
    const double frac = dt.time().msecsSinceStartOfDay() / kMsPerDay;
    // Before the base day the fraction still counts forward from midnight.
    return days >= 0 ? days + frac : days - frac;
}

QDateTime DoubleToDateTime(double value)
{
    const double whole = std::trunc(value);
    const double frac = std::fabs(value - whole);
    const qint64 ms = std::llround(frac * kMsPerDay);
    QDate date = kDateBase.addDays(static_cast<qint64>(whole));
    QTime time = QTime::fromMSecsSinceStartOfDay(static_cast<int>(std::min<qint64>(ms, qint64(kMsPerDay) - 1)));
    return QDateTime(date, time);
}

double NowAsDouble()
{
    return DateTimeToDouble(QDateTime::currentDateTime());
}

QVariant DateToSql(double value)
{
    // Bound as ISO text without zone: both engines read it as local time.
    return DoubleToDateTime(value).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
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
    QDateTime dt = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!dt.isValid())
        dt = QDateTime::fromString(QString(text).replace(QLatin1Char(' '), QLatin1Char('T')), Qt::ISODateWithMs);
    return DateTimeToDouble(dt);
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
