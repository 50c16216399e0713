// The program's lists, checks, look-ups and the document save at 10,000,
// 100,000 and 1,000,000 rows on SQLite and on PostgreSQL, each beside the
// same work done raw (the SQLite C API on the same connection; libpq with a
// prepared statement). The stores are made once and reused: SQLite files in
// KELVARON_BENCH_DIR (default /tmp/kelvaron-bench), PostgreSQL databases
// kelvaron_bench_<rows> on the server that KELVARON_PG_HOST, KELVARON_PG_PORT
// and KELVARON_PG_USER name (as for the tests). KELVARON_BENCH_SIZES narrows
// the sizes ("10000,100000"), KELVARON_BENCH_ENGINES the engines ("sqlite").

#include "EDatabaseError.h"
#include "uAgentsData.h"
#include "uBusinessObjects.h"
#include "uDM.h"
#include "uSearchData.h"
#include "uStoreSetup.h"
#include "uUsers.h"

#include <QCoreApplication>
#include <QDir>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

enum class TEngine { SQLite, PostgreSQL };

QString Env(const char* name, const char* fallback)
{
    const QByteArray v = qgetenv(name);
    return v.isEmpty() ? QString::fromLatin1(fallback) : QString::fromLocal8Bit(v);
}

TDataLink ServerLink(const QString& database)
{
    TDataLink link;
    link.engine = TDataLink::Engine::PostgreSQL;
    link.host = Env("KELVARON_PG_HOST", "127.0.0.1");
    link.port = Env("KELVARON_PG_PORT", "54329").toInt();
    link.user = Env("KELVARON_PG_USER", "postgres");
    link.database = database;
    return link;
}

TDataLink StoreLink(TEngine engine, int rows)
{
    if (engine == TEngine::PostgreSQL)
        return ServerLink(QStringLiteral("kelvaron_bench_%1").arg(rows));
    TDataLink link;
    link.engine = TDataLink::Engine::SQLite;
    const QString dir = Env("KELVARON_BENCH_DIR", "/tmp/kelvaron-bench");
    QDir().mkpath(dir);
    link.database = QDir(dir).filePath(QStringLiteral("kelvaron-%1.db").arg(rows));
    return link;
}

void Run(const QString& sql)
{
    QSqlQuery q(DM->Database());
    if (!q.exec(sql))
        throw EDatabaseError(q.lastError().text() + QStringLiteral(" in ") + sql);
}

// Makes the store's file or database when it is not there yet; true when it
// was there.
bool MakeStoreFile(TEngine engine, const TDataLink& link)
{
    const QString connection = QStringLiteral("bench-create");
    bool existed = false;
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(engine == TEngine::SQLite ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL"),
                                      connection);
        if (engine == TEngine::SQLite) {
            existed = QFile::exists(link.database);
            db.setDatabaseName(link.database);
            db.open();
        } else {
            const TDataLink server = ServerLink(QStringLiteral("postgres"));
            db.setHostName(server.host);
            db.setPort(server.port);
            db.setUserName(server.user);
            db.setDatabaseName(server.database);
            if (!db.open())
                throw EDatabaseError(db.lastError().text());
            QSqlQuery q(db);
            q.exec(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = '%1'").arg(link.database));
            existed = q.next();
            if (!existed)
                q.exec(QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' LC_COLLATE 'C.UTF-8' LC_CTYPE 'C.UTF-8' "
                                      "TEMPLATE template0")
                           .arg(link.database));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return existed;
}

// Fills a new store with rows of every table, made by the engine itself.
void Fill(TEngine engine, int rows)
{
    const bool lite = engine == TEngine::SQLite;
    // The numbers 1..rows as the row source n(i).
    const QString with = lite
        ? QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ").arg(rows)
        : QString();
    const QString from =
        lite ? QStringLiteral(" FROM n") : QStringLiteral(" FROM generate_series(1, %1) AS n(i)").arg(rows);
    // One document every ten minutes back from 1 June 2024: a day holds 144.
    const QString issued = lite
        ? QStringLiteral("strftime('%Y-%m-%dT%H:%M:%S.000', '2024-06-01', '-' || (i * 10) || ' minutes')")
        : QStringLiteral("TIMESTAMP '2024-06-01' - i * INTERVAL '10 minutes'");
    const auto insert = [&](const QString& into, const QString& select, const QString& where = QString()) {
        Run(with + into + QStringLiteral(" SELECT ") + select + from + where);
    };
    Run(QStringLiteral("DELETE FROM BANK_BIC"));
    insert(QStringLiteral("INSERT INTO USERS (USERNAME, ROLE, ACTIVE)"), QStringLiteral("'user' || i, 0, 1"));
    insert(QStringLiteral("INSERT INTO BANK_BIC (BIC, BANK_NAME)"), QStringLiteral("'BNKB' || i, 'Банка ' || i"));
    insert(QStringLiteral("INSERT INTO PAYMENT_AGENTS (AGENT_TYPE, AGENT_NAME, AGENT_BULSTAT, STATUS)"),
           QStringLiteral(
               "1 + i % 2, 'Фирма ' || i || ' ООД', '' || (100000000 + i), CASE WHEN i % 97 = 0 THEN 1 ELSE 0 END"));
    insert(QStringLiteral("INSERT INTO BANK_ACCOUNTS (AGENT_ID, IBAN, BANK_NAME, BANK_CODE, STATUS)"),
           QStringLiteral("i, 'BG80BNBG' || (10000000000 + i), 'Банка', 'BNKB' || (i % 30), 0"));
    insert(QStringLiteral("INSERT INTO MASTER_RECORDS (REPORT_TYPE, ISSUER_NAME, RECEIVER_NAME, ISSUE_DATE, STATUS)"),
           QStringLiteral("1 + i % 6, 'Наредител ' || (i % 300), 'Получател ' || (i % 1000), %1, "
                          "CASE WHEN i % 50 = 0 THEN 1 ELSE 0 END")
               .arg(issued));
    insert(QStringLiteral("INSERT INTO DETAIL_RECORDS (MASTER_ID, PAYMENT_REASON, AMOUNT)"),
           QStringLiteral("i, 'Фактура ' || i, 100"));
    // Every tenth document has a second line, so the first line is a choice.
    insert(QStringLiteral("INSERT INTO DETAIL_RECORDS (MASTER_ID, PAYMENT_REASON, AMOUNT)"),
           QStringLiteral("i, 'Втори ред ' || i, 5"), QStringLiteral(" WHERE i % 10 = 0"));
}

// ------------------------------------------------------------- raw access

// The same statements without the program: prepared once, run with text values.
class TRaw {
public:
    virtual ~TRaw() = default;
    // Runs the statement and reads every row; gives the number of rows.
    virtual int Rows(const std::string& sql, const std::vector<std::string>& values) = 0;
};

class TRawSQLite : public TRaw {
public:
    explicit TRawSQLite(sqlite3* db)
        : m_db(db)
    {
    }
    ~TRawSQLite() override
    {
        for (auto& [sql, stmt] : m_statements)
            sqlite3_finalize(stmt);
    }
    int Rows(const std::string& sql, const std::vector<std::string>& values) override
    {
        sqlite3_stmt*& stmt = m_statements[sql];
        if (!stmt && sqlite3_prepare_v2(m_db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
            throw EDatabaseError(QString::fromUtf8(sqlite3_errmsg(m_db)));
        for (size_t i = 0; i < values.size(); ++i)
            sqlite3_bind_text(stmt, int(i + 1), values[i].c_str(), -1, SQLITE_STATIC);
        int rows = 0;
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(stmt); ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
            ++rows;
        }
        if (rc != SQLITE_DONE)
            throw EDatabaseError(QString::fromUtf8(sqlite3_errmsg(m_db)));
        sqlite3_reset(stmt);
        return rows;
    }

private:
    sqlite3* m_db;
    std::map<std::string, sqlite3_stmt*> m_statements;
};

class TRawPostgres : public TRaw {
public:
    explicit TRawPostgres(const TDataLink& link)
    {
        const std::string info = QStringLiteral("host=%1 port=%2 user=%3 dbname=%4")
                                     .arg(link.host)
                                     .arg(link.port)
                                     .arg(link.user, link.database)
                                     .toStdString();
        m_conn = PQconnectdb(info.c_str());
        if (PQstatus(m_conn) != CONNECTION_OK)
            throw EDatabaseError(QString::fromUtf8(PQerrorMessage(m_conn)));
    }
    ~TRawPostgres() override { PQfinish(m_conn); }
    int Rows(const std::string& sql, const std::vector<std::string>& values) override
    {
        auto it = m_names.find(sql);
        if (it == m_names.end()) {
            std::string numbered;
            int n = 0;
            for (const char ch : sql)
                numbered += ch == '?' ? "$" + std::to_string(++n) : std::string(1, ch);
            const std::string name = "s" + std::to_string(m_names.size());
            PGresult* r = PQprepare(m_conn, name.c_str(), numbered.c_str(), 0, nullptr);
            Check(r, PGRES_COMMAND_OK);
            it = m_names.emplace(sql, name).first;
        }
        std::vector<const char*> params;
        for (const std::string& v : values)
            params.push_back(v.c_str());
        PGresult* r =
            PQexecPrepared(m_conn, it->second.c_str(), int(params.size()), params.data(), nullptr, nullptr, 0);
        const int rows = PQntuples(r);
        for (int row = 0; row < rows; ++row)
            for (int c = 0; c < PQnfields(r); ++c)
                benchmark::DoNotOptimize(PQgetvalue(r, row, c));
        const ExecStatusType status = PQresultStatus(r);
        Check(r, status == PGRES_TUPLES_OK ? PGRES_TUPLES_OK : PGRES_COMMAND_OK);
        return rows;
    }

private:
    void Check(PGresult* r, ExecStatusType expected)
    {
        const bool ok = PQresultStatus(r) == expected;
        const QString message = QString::fromUtf8(PQresultErrorMessage(r));
        PQclear(r);
        if (!ok)
            throw EDatabaseError(message);
    }

    PGconn* m_conn = nullptr;
    std::map<std::string, std::string> m_names;
};

// ------------------------------------------------------------ the stores

struct TOpenStore {
    TEngine engine;
    int rows;
    std::unique_ptr<TRaw> raw;
};

// The program's data module and the raw connection of the store in use, one
// store at a time. Made in main after the application object and destroyed
// before it, so that the connection is closed while Qt's SQL module is still
// there.
class TStores {
public:
    TOpenStore& Use(TEngine engine, int rows);

private:
    TDM m_dm;
    TOpenStore m_current{TEngine::SQLite, 0, nullptr};
};

TOpenStore& TStores::Use(TEngine engine, int rows)
{
    TOpenStore& current = m_current;
    if (current.raw && current.engine == engine && current.rows == rows)
        return current;
    current.raw.reset();
    const TDataLink link = StoreLink(engine, rows);
    const bool existed = MakeStoreFile(engine, link);
    m_dm.Connect(link);
    bool filled = false;
    if (existed) {
        const TRows done = DM->Select(QStringLiteral("SELECT COUNT(*) FROM USERS WHERE USERNAME = 'bench-filled'"));
        filled = done.Values.value(0).value(0).toInt() == 1;
    }
    if (!filled) {
        if (existed)
            throw EDatabaseError(QStringLiteral("%1 is an unfinished bench store: remove it.").arg(link.database));
        CreateSchema(DM->Database());
        TTransaction tx;
        Fill(engine, rows);
        DM->Exec(QStringLiteral("INSERT INTO USERS (USERNAME, ROLE, ACTIVE) VALUES ('bench-filled', 0, 0)"));
        tx.Commit();
        Run(engine == TEngine::SQLite ? QStringLiteral("ANALYZE") : QStringLiteral("VACUUM ANALYZE"));
    }
    if (engine == TEngine::SQLite) {
        const QVariant handle = DM->Database().driver()->handle();
        current.raw = std::make_unique<TRawSQLite>(*static_cast<sqlite3* const*>(handle.data()));
    } else {
        current.raw = std::make_unique<TRawPostgres>(link);
    }
    current.engine = engine;
    current.rows = rows;
    return current;
}

std::string Text(int n)
{
    return std::to_string(n);
}

// A row number spread over the store, different on each call.
int Spread(int i, int rows)
{
    return 1 + int((int64_t(i) * 7919) % rows);
}

// --------------------------------------------------------- the operations

// The search's statement for its first page, as the list runs it.
const std::string SearchSql =
    "SELECT M.REPORT_TYPE, M.ISSUER_NAME, M.RECEIVER_NAME, D.PAYMENT_REASON, M.ISSUE_DATE, M.ID, M.STATUS "
    "FROM MASTER_RECORDS M "
    "JOIN DETAIL_RECORDS D ON D.ID = (SELECT MIN(L.ID) FROM DETAIL_RECORDS L WHERE L.MASTER_ID = M.ID) "
    "WHERE M.STATUS = 0";
const std::string SearchOrder = " ORDER BY M.ISSUE_DATE DESC, M.ID DESC LIMIT ? OFFSET ?";

// A day in the middle of the documents' dates.
QDate MiddleDay(int rows)
{
    return QDate(2024, 6, 1).addDays(-(rows / 144) / 2);
}

std::string SqlDate(TEngine engine, const QDate& day)
{
    return day
        .toString(engine == TEngine::SQLite ? QStringLiteral("yyyy-MM-ddT00:00:00.000")
                                            : QStringLiteral("yyyy-MM-dd 00:00:00"))
        .toStdString();
}

using TOp = void (*)(benchmark::State&, TOpenStore&, bool raw);

void SearchOpening(benchmark::State& state, TOpenStore& s, bool raw)
{
    TSearchQuery model;
    for (auto _ : state) {
        if (raw) {
            benchmark::DoNotOptimize(s.raw->Rows(SearchSql + SearchOrder, {"256", "0"}));
        } else {
            model.Select(TSearchFilter());
            benchmark::DoNotOptimize(model.rowCount());
        }
    }
}

// A part that one recipient in nine has ("получател 1": 1, 10-19, 100-199).
void SearchKeystroke(benchmark::State& state, TOpenStore& s, bool raw)
{
    TSearchQuery model;
    TSearchFilter filter;
    filter.RecipientPart = QStringLiteral("получател 1");
    for (auto _ : state) {
        if (raw) {
            benchmark::DoNotOptimize(s.raw->Rows(SearchSql + " AND KCONTAINS(M.RECEIVER_NAME, ?) = 1" + SearchOrder,
                                                 {"получател 1", "256", "0"}));
        } else {
            model.Select(filter);
            benchmark::DoNotOptimize(model.rowCount());
        }
    }
}

// One recipient's whole name: one document in a thousand.
void SearchKeystrokeRare(benchmark::State& state, TOpenStore& s, bool raw)
{
    TSearchQuery model;
    TSearchFilter filter;
    filter.RecipientPart = QStringLiteral("получател 537");
    for (auto _ : state) {
        if (raw) {
            benchmark::DoNotOptimize(s.raw->Rows(SearchSql + " AND KCONTAINS(M.RECEIVER_NAME, ?) = 1" + SearchOrder,
                                                 {"получател 537", "256", "0"}));
        } else {
            model.Select(filter);
            benchmark::DoNotOptimize(model.rowCount());
        }
    }
}

void SearchOneDay(benchmark::State& state, TOpenStore& s, bool raw)
{
    TSearchQuery model;
    TSearchFilter filter;
    filter.DateFrom = filter.DateTo = MiddleDay(s.rows);
    const std::string from = SqlDate(s.engine, filter.DateFrom);
    const std::string to = SqlDate(s.engine, filter.DateTo.addDays(1));
    for (auto _ : state) {
        if (raw) {
            benchmark::DoNotOptimize(
                s.raw->Rows(SearchSql + " AND M.ISSUE_DATE >= ? AND M.ISSUE_DATE <= ?" + SearchOrder,
                            {from, to, "256", "0"}));
        } else {
            model.Select(filter);
            benchmark::DoNotOptimize(model.rowCount());
        }
    }
}

void IBANCheck(benchmark::State& state, TOpenStore& s, bool raw)
{
    int i = 0;
    for (auto _ : state) {
        const int n = Spread(++i, s.rows);
        const QString iban = QStringLiteral("bg80bnbg%1").arg(10000000000LL + n);
        if (raw)
            benchmark::DoNotOptimize(
                s.raw->Rows("SELECT B.AGENT_ID, B.IBAN, P.AGENT_TYPE FROM BANK_ACCOUNTS B, PAYMENT_AGENTS P "
                            "WHERE P.ID = B.AGENT_ID AND P.AGENT_TYPE = ? AND KFOLD(B.IBAN) = KFOLD(?) "
                            "ORDER BY B.ID",
                            {Text(1 + n % 2), iban.toStdString()}));
        else
            benchmark::DoNotOptimize(qCheckIBAN(iban, AgentTypeOfCode(1 + n % 2)));
    }
}

void PartyLookup(benchmark::State& state, TOpenStore& s, bool raw)
{
    int i = 0;
    for (auto _ : state) {
        const int n = Spread(++i, s.rows);
        const QString name = QStringLiteral("фирма %1 оод").arg(n);
        if (raw)
            benchmark::DoNotOptimize(
                s.raw->Rows("SELECT ID FROM PAYMENT_AGENTS WHERE AGENT_TYPE = ? AND KFOLD(AGENT_NAME) = "
                            "KFOLD(?) AND STATUS = 0 ORDER BY ID",
                            {Text(1 + n % 2), name.toStdString()}));
        else
            benchmark::DoNotOptimize(DM->LiveAgentIDsByName(AgentTypeOfCode(1 + n % 2), name));
    }
}

void BICLookup(benchmark::State& state, TOpenStore& s, bool raw)
{
    int i = 0;
    for (auto _ : state) {
        const QString bic = QStringLiteral("bnkb%1").arg(Spread(++i, s.rows));
        if (raw)
            benchmark::DoNotOptimize(
                s.raw->Rows("SELECT BANK_NAME FROM BANK_BIC WHERE KFOLD(BIC) = KFOLD(?) ORDER BY ID LIMIT 1",
                            {bic.toStdString()}));
        else
            benchmark::DoNotOptimize(DM->BankNameByBIC(bic));
    }
}

void UserNameCheck(benchmark::State& state, TOpenStore& s, bool raw)
{
    int i = 0;
    for (auto _ : state) {
        const QString name = QStringLiteral("USER%1").arg(Spread(++i, s.rows));
        if (raw)
            benchmark::DoNotOptimize(
                s.raw->Rows("SELECT ID FROM USERS WHERE KFOLD(USERNAME) = KFOLD(?) AND ID <> ? LIMIT 1",
                            {name.toStdString(), "-1"}));
        else
            benchmark::DoNotOptimize(UserNameTaken(name, -1));
    }
}

const std::string AgentColumns =
    "SELECT AGENT_NAME, AGENT_BULSTAT, AGENT_EGN, AGENT_PASSPORT, AGENT_TYPE, ID, STATUS, AGENT_ADDRESS, AGENT_LNC "
    "FROM PAYMENT_AGENTS WHERE STATUS = 0 AND AGENT_TYPE = ?";

void PartySelectionOpening(benchmark::State& state, TOpenStore& s, bool raw)
{
    TAgentListQuery model;
    for (auto _ : state) {
        if (raw) {
            benchmark::DoNotOptimize(s.raw->Rows(AgentColumns + " ORDER BY ID LIMIT ? OFFSET ?", {"1", "256", "0"}));
        } else {
            model.Select(TAgentType::Sender, TAgentFilterColumn::Name, QString());
            benchmark::DoNotOptimize(model.rowCount());
        }
    }
}

const std::string PartiesPageSql =
    "SELECT ID, AGENT_NAME, AGENT_TYPE, AGENT_BULSTAT, AGENT_EGN, AGENT_PASSPORT, AGENT_ADDRESS, AGENT_LNC, STATUS "
    "FROM PAYMENT_AGENTS WHERE STATUS = 0 AND AGENT_TYPE = ? "
    "ORDER BY KFOLD(COALESCE(AGENT_NAME, '')), COALESCE(AGENT_NAME, ''), ID LIMIT ? OFFSET ?";

void PartiesPageOpening(benchmark::State& state, TOpenStore& s, bool raw)
{
    TAgentsListModel model;
    for (auto _ : state) {
        if (raw) {
            benchmark::DoNotOptimize(s.raw->Rows(PartiesPageSql, {"1", "256", "0"}));
        } else {
            model.Open(TAgentType::Sender);
            benchmark::DoNotOptimize(model.rowCount());
        }
    }
}

// After a save: the list read again and the saved party's row found and
// shown. The raw side is the first page alone, what the list reads at best.
void PartiesPageFindsSaved(benchmark::State& state, TOpenStore& s, bool raw)
{
    TAgentsListModel model;
    int i = 0;
    for (auto _ : state) {
        // Any sender: names sort as text, so these land all over the list.
        const int id = 2 * Spread(++i, s.rows / 2 - 1); // senders have even IDs
        if (raw) {
            benchmark::DoNotOptimize(s.raw->Rows(PartiesPageSql, {"1", "256", "0"}));
        } else {
            model.Open(TAgentType::Sender);
            const int row = model.RowOfID(id);
            benchmark::DoNotOptimize(model.IDAt(row));
        }
    }
}

// One credit transfer between two known parties with known accounts.
void DocumentSave(benchmark::State& state, TOpenStore& s, bool raw)
{
    CurrentUserID = 1;
    int i = 0;
    for (auto _ : state) {
        const int issuer = 2 * (1 + i % 500); // senders have even IDs
        const int receiver = 2 * (1 + i % 700) - 1;
        const QString issuerName = QStringLiteral("Фирма %1 ООД").arg(issuer);
        const QString receiverName = QStringLiteral("Фирма %1 ООД").arg(receiver);
        const QString issuerIBAN = QStringLiteral("BG80BNBG%1").arg(10000000000LL + issuer);
        const QString receiverIBAN = QStringLiteral("BG80BNBG%1").arg(10000000000LL + receiver);
        ++i;
        if (raw) {
            TRaw& r = *s.raw;
            r.Rows("BEGIN", {});
            for (const auto& [type, name, iban] :
                 {std::tuple{1, issuerName, issuerIBAN}, std::tuple{2, receiverName, receiverIBAN}}) {
                const int id = type == 1 ? issuer : receiver;
                r.Rows("SELECT ID FROM PAYMENT_AGENTS WHERE AGENT_TYPE = ? AND KFOLD(AGENT_NAME) = KFOLD(?) ORDER BY "
                       "ID LIMIT 1",
                       {Text(type), name.toStdString()});
                r.Rows("UPDATE PAYMENT_AGENTS SET AGENT_TYPE = ?, AGENT_NAME = ?, AGENT_EGN = ?, AGENT_PASSPORT = ?, "
                       "AGENT_ADDRESS = ?, AGENT_BULSTAT = ?, AGENT_LNC = ? WHERE ID = ?",
                       {Text(type), name.toStdString(), "", "", "", "", "", Text(id)});
                r.Rows("SELECT ID FROM BANK_ACCOUNTS WHERE AGENT_ID = ? AND KFOLD(COALESCE(IBAN, '')) = "
                       "KFOLD(COALESCE(?, '')) "
                       "ORDER BY ID LIMIT 1",
                       {Text(id), iban.toStdString()});
                r.Rows(
                    "UPDATE BANK_ACCOUNTS SET AGENT_ID = ?, BANK_NAME = ?, IBAN = ?, BANK_CODE = ?, ACCOUNT_NUMBER = ? "
                    "WHERE ID = ?",
                    {Text(id), "Банка", iban.toStdString(), "", "", Text(id)});
            }
            r.Rows(
                "INSERT INTO MASTER_RECORDS (ISSUER, RECEIVER, REPORT_TYPE, ISSUER_NAME, ISSUER_IBAN, RECEIVER_NAME, "
                "RECEIVER_IBAN, ISSUE_DATE, OPERATOR_ID) VALUES (?, ?, 4, ?, ?, ?, ?, ?, 1) RETURNING ID",
                {Text(issuer), Text(receiver), issuerName.toStdString(), issuerIBAN.toStdString(),
                 receiverName.toStdString(), receiverIBAN.toStdString(), SqlDate(s.engine, QDate(2024, 6, 2))});
            r.Rows("INSERT INTO DETAIL_RECORDS (MASTER_ID, AMOUNT, AMOUNT_WORDS, CURRENCY) VALUES (?, ?, ?, ?) "
                   "RETURNING ID",
                   {"0", "100", "едно нула нула 00", "BGN"});
            r.Rows("COMMIT", {});
        } else {
            auto record = TMasterRecord::CreateWithType(TReportType::Credit);
            auto from = TPaymentAgent::CreateWithType(TAgentType::Sender);
            from->SetName(issuerName);
            from->BankAccount->SetIBAN(issuerIBAN);
            from->BankAccount->SetBankName(QStringLiteral("Банка"));
            record->SetIssuer(from);
            auto to = TPaymentAgent::CreateWithType(TAgentType::Recipient);
            to->SetName(receiverName);
            to->BankAccount->SetIBAN(receiverIBAN);
            to->BankAccount->SetBankName(QStringLiteral("Банка"));
            record->SetReceiver(to);
            record->GetDetail(0)->SetAmount(100);
            record->SaveToDB();
        }
    }
}

struct TNamedOp {
    const char* name;
    TOp op;
};

const std::vector<TNamedOp> Operations{
    {"SearchOpening", SearchOpening},
    {"SearchKeystroke", SearchKeystroke},
    {"SearchKeystrokeRare", SearchKeystrokeRare},
    {"SearchOneDay", SearchOneDay},
    {"IBANCheck", IBANCheck},
    {"PartyLookup", PartyLookup},
    {"BICLookup", BICLookup},
    {"UserNameCheck", UserNameCheck},
    {"PartySelectionOpening", PartySelectionOpening},
    {"PartiesPageOpening", PartiesPageOpening},
    {"PartiesPageFindsSaved", PartiesPageFindsSaved},
    {"DocumentSave", DocumentSave},
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TStores stores;
    QList<int> sizes{10000, 100000, 1000000};
    if (!qEnvironmentVariableIsEmpty("KELVARON_BENCH_SIZES")) {
        sizes.clear();
        for (const QString& size : Env("KELVARON_BENCH_SIZES", "").split(QLatin1Char(',')))
            sizes << size.toInt();
    }
    const QString engines = Env("KELVARON_BENCH_ENGINES", "sqlite,postgres");
    for (const TEngine engine : {TEngine::SQLite, TEngine::PostgreSQL}) {
        const bool lite = engine == TEngine::SQLite;
        if (!engines.contains(lite ? QStringLiteral("sqlite") : QStringLiteral("postgres")))
            continue;
        for (const int rows : sizes) {
            for (const TNamedOp& op : Operations) {
                for (const bool raw : {false, true}) {
                    const std::string name = std::string(lite ? "SQLite/" : "PostgreSQL/") + op.name
                        + (raw ? "/raw/" : "/program/") + std::to_string(rows);
                    benchmark::RegisterBenchmark(name.c_str(),
                                                 [&stores, engine, rows, op = op.op, raw](benchmark::State& state) {
                                                     try {
                                                         op(state, stores.Use(engine, rows), raw);
                                                     } catch (const EDatabaseError& e) {
                                                         state.SkipWithError(e.Message().toUtf8().constData());
                                                     }
                                                 })
                        ->Unit(benchmark::kMicrosecond);
                }
            }
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
