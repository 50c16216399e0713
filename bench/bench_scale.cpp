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
#include <QFile>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <malloc.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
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

// What a raw statement keeps of the rows it read besides their count.
struct TRawRead {
    int IDColumn = -1;           // its values go to IDs
    std::vector<int> KeyColumns; // their values in the last row go to Last
    std::vector<long long> IDs;
    std::vector<std::string> Last;

    void Take(int column, const char* text)
    {
        if (column == IDColumn)
            IDs.push_back(std::atoll(text));
        for (size_t k = 0; k < KeyColumns.size(); ++k)
            if (KeyColumns[k] == column)
                Last[k] = text ? text : "";
    }
    void Begin()
    {
        IDs.clear();
        Last.assign(KeyColumns.size(), std::string());
    }
};

// The same work without the program: statements prepared once, run with text
// values.
class TRaw {
public:
    virtual ~TRaw() = default;
    // Runs the statement and reads every row; gives the number of rows.
    virtual int Rows(const std::string& sql, const std::vector<std::string>& values, TRawRead* read = nullptr) = 0;
    // The server connection, when there is one.
    virtual PGconn* Connection() const { return nullptr; }
    // Whether the engine walks an index from a row value such as
    // (KEY, ID) > (?, ?); SQLite walks it only from a bound on one key.
    virtual bool WalksRowValues() const { return false; }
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
    int Rows(const std::string& sql, const std::vector<std::string>& values, TRawRead* read) override
    {
        sqlite3_stmt*& stmt = m_statements[sql];
        if (!stmt && sqlite3_prepare_v2(m_db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
            throw EDatabaseError(QString::fromUtf8(sqlite3_errmsg(m_db)));
        for (size_t i = 0; i < values.size(); ++i)
            sqlite3_bind_text(stmt, int(i + 1), values[i].c_str(), -1, SQLITE_STATIC);
        if (read)
            read->Begin();
        int rows = 0;
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
                benchmark::DoNotOptimize(text);
                if (read)
                    read->Take(c, text);
            }
            ++rows;
        }
        if (rc != SQLITE_DONE) {
            const QString message = QString::fromUtf8(sqlite3_errmsg(m_db));
            sqlite3_reset(stmt);
            throw EDatabaseError(message);
        }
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
    PGconn* Connection() const override { return m_conn; }
    bool WalksRowValues() const override { return true; }
    int Rows(const std::string& sql, const std::vector<std::string>& values, TRawRead* read) override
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
        if (read)
            read->Begin();
        const int rows = PQntuples(r);
        for (int row = 0; row < rows; ++row)
            for (int c = 0; c < PQnfields(r); ++c) {
                const char* text = PQgetvalue(r, row, c);
                benchmark::DoNotOptimize(text);
                if (read)
                    read->Take(c, text);
            }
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

// How many round trips a server connection makes while work runs: the server
// ends each one with ReadyForQuery, which libpq's trace shows.
int RoundTrips(PGconn* connection, const std::function<void()>& work)
{
    char* text = nullptr;
    size_t size = 0;
    FILE* trace = open_memstream(&text, &size);
    PQtrace(connection, trace);
    PQsetTraceFlags(connection, PQTRACE_SUPPRESS_TIMESTAMPS);
    work();
    PQuntrace(connection);
    std::fclose(trace);
    const std::string lines(text, size);
    std::free(text);
    int trips = 0;
    for (size_t at = lines.find("ReadyForQuery"); at != std::string::npos; at = lines.find("ReadyForQuery", at + 1))
        ++trips;
    return trips;
}

// The program's server connection; none on SQLite.
PGconn* ProgramConnection()
{
    const QVariant handle = DM->Database().driver()->handle();
    // Qt names the type as libpq declares it.
    if (!handle.isValid()
        || (qstrcmp(handle.typeName(), "pg_conn*") != 0 && qstrcmp(handle.typeName(), "PGconn*") != 0))
        return nullptr;
    return *static_cast<PGconn* const*>(handle.data());
}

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
        if (engine == TEngine::PostgreSQL)
            Run(QStringLiteral("VACUUM ANALYZE")); // what the server's autovacuum does
    }
    // The program never gathers statistics on SQLite: the plans are those
    // of a clerk's store (and of bench stores made by earlier versions).
    if (engine == TEngine::SQLite)
        Run(QStringLiteral("DROP TABLE IF EXISTS sqlite_stat1"));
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

std::string Text(long long n)
{
    return std::to_string(n);
}

// A row number spread over the store, different on each call.
int Spread(int i, int rows)
{
    return 1 + int((int64_t(i) * 7919) % rows);
}

// ------------------------------------------------------- what a call reads

// The IDs a call read, in the order it read them (FNV-1a), so that the
// program and the raw statements can be shown to read the same rows.
class TPrint {
public:
    void Add(long long id)
    {
        for (int b = 0; b < 8; ++b) {
            m_hash ^= uint64_t(id >> (8 * b)) & 0xff;
            m_hash *= 1099511628211ULL;
        }
        ++m_count;
    }
    void Add(const std::vector<long long>& ids)
    {
        for (const long long id : ids)
            Add(id);
    }
    uint64_t Hash() const { return m_hash ^ uint64_t(m_count); }
    long long Count() const { return m_count; }

private:
    uint64_t m_hash = 14695981039346656037ULL;
    long long m_count = 0;
};

// What one call of an operation tells beside its time.
struct TOutcome {
    std::optional<uint64_t> Print; // of the first call
    long long Rows = 0;            // list rows one call reads, for the time per row
    double PeakMB = -1;            // memory one call took at its peak

    void Mark(const TPrint& print)
    {
        if (!Print)
            Print = print.Hash();
    }
};

// The process's memory figure of /proc/self/status, in kB.
long long StatusKB(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray name = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(name))
            return line.mid(name.size()).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// Runs work and gives how far the resident memory rose above where it stood
// before, at its peak (VmHWM, reset first), in MB.
double PeakRiseMB(const std::function<void()>& work)
{
    malloc_trim(0); // what earlier work freed is given back, not reused unseen
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
    clear.close();
    const long long before = StatusKB("VmRSS");
    work();
    return double(StatusKB("VmHWM") - before) / 1024.0;
}

// The IDs of a list's rows from first up to (not with) last, read as the
// view reads them.
void AddIDs(TPrint& print, const TPagedQueryModel& model, int first, int last)
{
    const int id = model.record().indexOf(QStringLiteral("ID"));
    for (int row = first; row < last; ++row)
        print.Add(model.data(model.index(row, id)).toLongLong());
}

// The IDs of the rows a list opened with, on its first call only: a view
// shows a screenful of them, so reading them all is not the program's work.
void MarkFirstCall(TOutcome& out, const TPagedQueryModel& model)
{
    if (out.Print)
        return;
    TPrint print;
    AddIDs(print, model, 0, model.rowCount());
    out.Mark(print);
}

// Scrolls a list on from where it ends until it holds rows (or all it has),
// reading each row that comes in.
void ScrollTo(TPagedQueryModel& model, long long rows, TPrint& print)
{
    while (model.rowCount() < rows) {
        const int before = model.rowCount();
        if (!model.FetchedMore())
            break;
        AddIDs(print, model, before, model.rowCount());
    }
}

using TStep = std::function<void()>;
using TMake = TStep (*)(TOpenStore&, bool raw, TOutcome&);

// ------------------------------------------------------------- the search

// The condition that a row lies past the row whose keys the marks take, in
// the way op (">" or "<") goes, written so that the engine walks its index
// from that row; marks gives which key each "?" takes.
std::string PastRow(const TRaw& raw, const std::vector<std::string>& keys, const std::string& op,
                    std::vector<int>& marks)
{
    marks.clear();
    if (raw.WalksRowValues()) {
        std::string list, values;
        for (size_t k = 0; k < keys.size(); ++k) {
            list += (k ? ", " : "") + keys[k];
            values += k ? ", ?" : "?";
            marks.push_back(int(k));
        }
        return "(" + list + ") " + op + " (" + values + ")";
    }
    // A bound on the first key, where the walk starts, then the row's place
    // key by key.
    const int last = int(keys.size()) - 1;
    std::string past = keys[last] + " " + op + " ?";
    marks = {last};
    for (int k = last - 1; k >= 0; --k) {
        past = keys[k] + " " + op + " ? OR (" + keys[k] + " = ? AND (" + past + "))";
        marks.insert(marks.begin(), {k, k});
    }
    marks.insert(marks.begin(), 0);
    return keys[0] + " " + op + "= ? AND (" + past + ")";
}

// A list read raw a page at a time by the key of the row before it, as the
// best plain SQL reads it: the same rows in the same order as the program's
// list. select ends where its conditions may go on; keys are the order's
// columns, the ID last, each ascending or each descending.
class TRawList {
public:
    TRawList(TRaw& raw, std::string select, std::vector<std::string> keys, bool descending,
             std::vector<std::string> values = {})
        : m_raw(raw)
        , m_values(std::move(values))
    {
        std::string columns, order;
        for (size_t k = 0; k < keys.size(); ++k) {
            columns += ", " + keys[k];
            order += (k ? ", " : "") + keys[k] + (descending ? " DESC" : " ASC");
        }
        const size_t from = select.find(" FROM ");
        const std::string head = select.substr(0, from) + columns + select.substr(from);
        const std::string tail = " ORDER BY " + order + " LIMIT " + std::to_string(PageRows);
        m_first = head + tail;
        m_next = head + " AND " + PastRow(raw, keys, descending ? "<" : ">", m_nextKeys) + tail;
        // The keys follow the columns selected, which are plain names.
        const int selected = int(std::count(select.begin(), select.begin() + long(from), ',')) + 1;
        for (size_t k = 0; k < keys.size(); ++k)
            m_read.KeyColumns.push_back(selected + int(k));
        m_read.IDColumn = m_read.KeyColumns.back(); // the ID is the last key
    }

    static constexpr int PageRows = TPagedQueryModel::PageRows;

    // Reads the first page.
    int First(TPrint& print)
    {
        const int rows = m_raw.Rows(m_first, m_values, &m_read);
        print.Add(m_read.IDs);
        return rows;
    }
    // Reads the page after the last row read; 0 at the end.
    int Next(TPrint& print)
    {
        std::vector<std::string> values = m_values;
        for (const int k : m_nextKeys)
            values.push_back(m_read.Last[k]);
        const int rows = m_raw.Rows(m_next, values, &m_read);
        print.Add(m_read.IDs);
        return rows;
    }
    // Reads pages on until rows have been read in all, or to the end.
    long long ScrollTo(long long rows, TPrint& print)
    {
        long long read = First(print);
        for (int page = int(read); page == PageRows && read < rows; read += page)
            page = Next(print);
        return read;
    }
    // Stands after the row at that place without timing it: what the program
    // has read before a deep page.
    void PlaceAfter(long long row)
    {
        const std::string key = m_first.substr(0, m_first.rfind(" LIMIT ")) + " LIMIT 1 OFFSET " + Text(row);
        m_raw.Rows(key, m_values, &m_read);
    }

private:
    TRaw& m_raw;
    std::vector<std::string> m_values;
    std::string m_first, m_next;
    std::vector<int> m_nextKeys; // the key of each of m_next's values
    TRawRead m_read;
};

// The rows a view of a list shows at once, at most: what an opening
// converts of its page besides the page's keys.
constexpr int ScreenRows = 20;

// Every value of the rows one screen shows, read as a view reads them.
void ReadScreen(const TPagedQueryModel& model)
{
    for (int row = 0; row < std::min(ScreenRows, model.rowCount()); ++row)
        for (int column = 0; column < model.columnCount(); ++column)
            benchmark::DoNotOptimize(model.data(model.index(row, column)));
}

// A list's first page: raw, or the program's list that open opens and the
// first screen of it shown.
template <typename Model>
TStep FirstPage(bool raw, TOutcome& out, const std::function<TRawList()>& rawList, std::function<void(Model&)> open)
{
    if (raw) {
        auto list = std::make_shared<TRawList>(rawList());
        return [list, &out] {
            TPrint print;
            list->First(print);
            out.Mark(print);
        };
    }
    auto model = std::make_shared<Model>();
    return [model, open, &out] {
        open(*model);
        ReadScreen(*model);
        MarkFirstCall(out, *model);
    };
}

// A list opened and scrolled on until rows have come in (or to its end),
// every row read as it comes in.
template <typename Model>
TStep Scroll(bool raw, TOutcome& out, long long rows, const std::function<TRawList()>& rawList,
             std::function<void(Model&)> open)
{
    if (raw) {
        auto list = std::make_shared<TRawList>(rawList());
        return [list, rows, &out] {
            TPrint print;
            list->ScrollTo(rows, print);
            out.Rows = print.Count();
            out.Mark(print);
        };
    }
    auto model = std::make_shared<Model>();
    return [model, open, rows, &out] {
        open(*model);
        TPrint print;
        AddIDs(print, *model, 0, model->rowCount());
        ScrollTo(*model, rows, print);
        out.Rows = print.Count();
        out.Mark(print);
    };
}

const std::string SearchSelect =
    "SELECT M.REPORT_TYPE, M.ISSUER_NAME, M.RECEIVER_NAME, D.PAYMENT_REASON, M.ISSUE_DATE, M.ID, M.STATUS "
    "FROM MASTER_RECORDS M "
    "JOIN DETAIL_RECORDS D ON D.ID = (SELECT MIN(L.ID) FROM DETAIL_RECORDS L WHERE L.MASTER_ID = M.ID) "
    "WHERE M.STATUS = 0";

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

// One way of the search: a filter and an order, for the program and raw.
struct TSearchWay {
    TSearchFilter filter;
    TSearchSortColumn column = TSearchSortColumn::IssueDate;
    Qt::SortOrder order = Qt::DescendingOrder;

    TRawList Raw(TOpenStore& s) const
    {
        std::string select = SearchSelect;
        std::vector<std::string> values;
        if (filter.DateFrom.isValid()) {
            select += " AND M.ISSUE_DATE >= ? AND M.ISSUE_DATE <= ?";
            values = {SqlDate(s.engine, filter.DateFrom), SqlDate(s.engine, filter.DateTo.addDays(1))};
        }
        if (!filter.RecipientPart.isEmpty()) {
            select += " AND KCONTAINS(M.RECEIVER_NAME, ?) = 1";
            values.push_back(filter.RecipientPart.toStdString());
        }
        const std::string key = column == TSearchSortColumn::IssuerName ? "KFOLD(COALESCE(M.ISSUER_NAME, ''))"
            : column == TSearchSortColumn::ReceiverName                 ? "KFOLD(COALESCE(M.RECEIVER_NAME, ''))"
                                                                        : "M.ISSUE_DATE";
        return TRawList(*s.raw, select, {key, "M.ID"}, order == Qt::DescendingOrder, values);
    }
};

// The search's first page.
TStep SearchFirstPage(TOpenStore& s, bool raw, TOutcome& out, const TSearchWay& way)
{
    return FirstPage<TSearchQuery>(
        raw, out, [&s, way] { return way.Raw(s); },
        [way](TSearchQuery& model) { model.Select(way.filter, way.column, way.order); });
}

TStep SearchOpening(TOpenStore& s, bool raw, TOutcome& out)
{
    return SearchFirstPage(s, raw, out, TSearchWay());
}

// A part that one recipient in nine has ("получател 1": 1, 10-19, 100-199).
TStep SearchKeystroke(TOpenStore& s, bool raw, TOutcome& out)
{
    TSearchWay way;
    way.filter.RecipientPart = QStringLiteral("получател 1");
    return SearchFirstPage(s, raw, out, way);
}

// One recipient's whole name: one document in a thousand.
TStep SearchKeystrokeRare(TOpenStore& s, bool raw, TOutcome& out)
{
    TSearchWay way;
    way.filter.RecipientPart = QStringLiteral("получател 537");
    return SearchFirstPage(s, raw, out, way);
}

TStep SearchOneDay(TOpenStore& s, bool raw, TOutcome& out)
{
    TSearchWay way;
    way.filter.DateFrom = way.filter.DateTo = MiddleDay(s.rows);
    return SearchFirstPage(s, raw, out, way);
}

// A click on the recipient's title: the list by recipient, A to Я.
TStep SearchByRecipient(TOpenStore& s, bool raw, TOutcome& out)
{
    TSearchWay way;
    way.column = TSearchSortColumn::ReceiverName;
    way.order = Qt::AscendingOrder;
    return SearchFirstPage(s, raw, out, way);
}

// Two clicks on the sender's title: the list by sender, Я to A.
TStep SearchBySenderDescending(TOpenStore& s, bool raw, TOutcome& out)
{
    TSearchWay way;
    way.column = TSearchSortColumn::IssuerName;
    way.order = Qt::DescendingOrder;
    return SearchFirstPage(s, raw, out, way);
}

// The rows of the list before its deep pages: 97.9 % of the documents less
// four pages, on a page's edge.
long long DeepRow(int rows)
{
    const long long pages = (int64_t(rows) * 979 / 1000) / TPagedQueryModel::PageRows - 4;
    return pages * TPagedQueryModel::PageRows;
}

// The search scrolled far down (untimed), then a page after another read
// there: each call reads one page, up to row 97.9 % of the documents.
TStep SearchDeepPage(TOpenStore& s, bool raw, TOutcome& out)
{
    const long long deep = DeepRow(s.rows);
    out.Rows = TPagedQueryModel::PageRows;
    if (raw) {
        auto list = std::make_shared<TRawList>(TSearchWay().Raw(s));
        list->PlaceAfter(deep - 1);
        return [list, &out] {
            TPrint print;
            list->Next(print);
            out.Mark(print);
        };
    }
    auto model = std::make_shared<TSearchQuery>();
    model->Select(TSearchFilter());
    TPrint none;
    ScrollTo(*model, deep, none);
    return [model, &out] {
        TPrint print;
        const int before = model->rowCount();
        model->FetchedMore();
        AddIDs(print, *model, before, model->rowCount());
        out.Mark(print);
    };
}

// The search opened and scrolled on until rows have come in (or to its end).
TStep SearchScroll(TOpenStore& s, bool raw, TOutcome& out, long long rows)
{
    return Scroll<TSearchQuery>(
        raw, out, rows, [&s] { return TSearchWay().Raw(s); },
        [](TSearchQuery& model) { model.Select(TSearchFilter()); });
}

TStep SearchScroll5k(TOpenStore& s, bool raw, TOutcome& out)
{
    return SearchScroll(s, raw, out, 5000);
}

TStep SearchScroll50k(TOpenStore& s, bool raw, TOutcome& out)
{
    return SearchScroll(s, raw, out, 50000);
}

TStep SearchScrollToEnd(TOpenStore& s, bool raw, TOutcome& out)
{
    return SearchScroll(s, raw, out, s.rows);
}

// ------------------------------------------------- checks and look-ups

TStep IBANCheck(TOpenStore& s, bool raw, TOutcome&)
{
    auto i = std::make_shared<int>(0);
    return [&s, raw, i] {
        const int n = Spread(++*i, s.rows);
        const QString iban = QStringLiteral("bg80bnbg%1").arg(10000000000LL + n);
        if (raw)
            benchmark::DoNotOptimize(
                s.raw->Rows("SELECT B.AGENT_ID, B.IBAN, P.AGENT_TYPE FROM BANK_ACCOUNTS B, PAYMENT_AGENTS P "
                            "WHERE P.ID = B.AGENT_ID AND P.AGENT_TYPE = ? AND KFOLD(B.IBAN) = KFOLD(?) "
                            "ORDER BY B.ID",
                            {Text(1 + n % 2), iban.toStdString()}));
        else
            benchmark::DoNotOptimize(qCheckIBAN(iban, AgentTypeOfCode(1 + n % 2)));
    };
}

TStep PartyLookup(TOpenStore& s, bool raw, TOutcome&)
{
    auto i = std::make_shared<int>(0);
    return [&s, raw, i] {
        const int n = Spread(++*i, s.rows);
        const QString name = QStringLiteral("фирма %1 оод").arg(n);
        if (raw)
            benchmark::DoNotOptimize(
                s.raw->Rows("SELECT ID FROM PAYMENT_AGENTS WHERE AGENT_TYPE = ? AND KFOLD(AGENT_NAME) = "
                            "KFOLD(?) AND STATUS = 0 ORDER BY ID",
                            {Text(1 + n % 2), name.toStdString()}));
        else
            benchmark::DoNotOptimize(DM->LiveAgentIDsByName(AgentTypeOfCode(1 + n % 2), name));
    };
}

TStep BICLookup(TOpenStore& s, bool raw, TOutcome&)
{
    auto i = std::make_shared<int>(0);
    return [&s, raw, i] {
        const QString bic = QStringLiteral("bnkb%1").arg(Spread(++*i, s.rows));
        if (raw)
            benchmark::DoNotOptimize(
                s.raw->Rows("SELECT BANK_NAME FROM BANK_BIC WHERE KFOLD(BIC) = KFOLD(?) ORDER BY ID LIMIT 1",
                            {bic.toStdString()}));
        else
            benchmark::DoNotOptimize(DM->BankNameByBIC(bic));
    };
}

TStep UserNameCheck(TOpenStore& s, bool raw, TOutcome&)
{
    auto i = std::make_shared<int>(0);
    return [&s, raw, i] {
        const QString name = QStringLiteral("USER%1").arg(Spread(++*i, s.rows));
        if (raw)
            benchmark::DoNotOptimize(
                s.raw->Rows("SELECT ID FROM USERS WHERE KFOLD(USERNAME) = KFOLD(?) AND ID <> ? LIMIT 1",
                            {name.toStdString(), "-1"}));
        else
            benchmark::DoNotOptimize(UserNameTaken(name, -1));
    };
}

// ------------------------------------------------------------- the parties

TStep PartySelectionOpening(TOpenStore& s, bool raw, TOutcome& out)
{
    return FirstPage<TAgentListQuery>(
        raw, out,
        [&s] {
            return TRawList(*s.raw,
                            "SELECT AGENT_NAME, AGENT_BULSTAT, AGENT_EGN, AGENT_PASSPORT, AGENT_TYPE, ID, STATUS, "
                            "AGENT_ADDRESS, AGENT_LNC FROM PAYMENT_AGENTS WHERE STATUS = 0 AND AGENT_TYPE = ?",
                            {"ID"}, false, {"1"});
        },
        [](TAgentListQuery& model) { model.Select(TAgentType::Sender, TAgentFilterColumn::Name, QString()); });
}

// The parties page's list of senders, raw: by the store's comparison of the
// names, then the names as stored, then the ID.
const std::string PartiesSelect =
    "SELECT ID, AGENT_NAME, AGENT_TYPE, AGENT_BULSTAT, AGENT_EGN, AGENT_PASSPORT, AGENT_ADDRESS, AGENT_LNC, STATUS "
    "FROM PAYMENT_AGENTS WHERE STATUS = 0 AND AGENT_TYPE = ?";
const std::vector<std::string> PartiesKeys{"KFOLD(COALESCE(AGENT_NAME, ''))", "COALESCE(AGENT_NAME, '')", "ID"};

TRawList RawParties(TOpenStore& s, bool descending = false)
{
    return TRawList(*s.raw, PartiesSelect, PartiesKeys, descending, {"1"});
}

TStep PartiesPageOpening(TOpenStore& s, bool raw, TOutcome& out)
{
    return FirstPage<TAgentsListModel>(
        raw, out, [&s] { return RawParties(s); }, [](TAgentsListModel& model) { model.Open(TAgentType::Sender); });
}

// After a save: the list read again and the saved party's row found and
// shown (its page read). Raw: the first page, the party's keys, the count of
// the parties before it and a page from it on.
TStep PartiesPageFindsSaved(TOpenStore& s, bool raw, TOutcome& out)
{
    auto i = std::make_shared<int>(0);
    // Any sender: names sort as text, so these land all over the list.
    const auto nextID = [i, rows = s.rows] { return 2 * Spread(++*i, rows / 2 - 1); };
    if (raw) {
        auto first = std::make_shared<TRawList>(RawParties(s));
        auto before = std::make_shared<std::vector<int>>();
        auto after = std::make_shared<std::vector<int>>();
        const std::string where = " FROM PAYMENT_AGENTS WHERE STATUS = 0 AND AGENT_TYPE = 1 AND ";
        const std::string count = "SELECT COUNT(*)" + where + PastRow(*s.raw, PartiesKeys, "<", *before);
        std::string order;
        for (const std::string& key : PartiesKeys)
            order += (order.empty() ? " ORDER BY " : ", ") + key;
        const std::string page = PartiesSelect + " AND " + PastRow(*s.raw, PartiesKeys, ">", *after) + order + " LIMIT "
            + Text(TPagedQueryModel::PageRows - 1);
        return [&s, first, nextID, before, after, where, count, page, &out] {
            const int id = nextID();
            TPrint print;
            first->First(print);
            TRawRead party;
            party.KeyColumns = {0, 1, 2};
            if (s.raw->Rows("SELECT " + PartiesKeys[0] + ", " + PartiesKeys[1] + ", ID" + where + "ID = ?", {Text(id)},
                            &party)
                == 0) {
                TPrint none; // as the program: no row, no ID
                none.Add(-1);
                none.Add(-1);
                out.Mark(none);
                return;
            }
            const auto values = [&party](const std::vector<int>& marks, std::vector<std::string> v) {
                for (const int k : marks)
                    v.push_back(party.Last[k]);
                return v;
            };
            TRawRead rows;
            rows.KeyColumns = {0};
            s.raw->Rows(count, values(*before, {}), &rows);
            s.raw->Rows(page, values(*after, {"1"}));
            TPrint found;
            found.Add(std::atoll(rows.Last[0].c_str()));
            found.Add(id);
            out.Mark(found);
        };
    }
    auto model = std::make_shared<TAgentsListModel>();
    return [model, nextID, &out] {
        const int id = nextID();
        model->Open(TAgentType::Sender);
        const int row = model->RowOfID(id);
        TPrint found;
        found.Add(row);
        found.Add(model->IDAt(row));
        out.Mark(found);
    };
}

// The parties page scrolled on until rows have come in (or to its end).
TStep PartiesScroll(TOpenStore& s, bool raw, TOutcome& out, long long rows)
{
    return Scroll<TAgentsListModel>(
        raw, out, rows, [&s] { return RawParties(s); },
        [](TAgentsListModel& model) { model.Open(TAgentType::Sender); });
}

TStep PartiesScroll5k(TOpenStore& s, bool raw, TOutcome& out)
{
    return PartiesScroll(s, raw, out, 5000);
}

TStep PartiesScroll50k(TOpenStore& s, bool raw, TOutcome& out)
{
    return PartiesScroll(s, raw, out, 50000);
}

// The parties page scrolled to its end and back to its top, every row read
// on the way both ways; the memory this takes at its peak beside the time.
TStep PartiesScrollToEndAndBack(TOpenStore& s, bool raw, TOutcome& out)
{
    if (raw) {
        auto down = std::make_shared<TRawList>(RawParties(s));
        auto up = std::make_shared<TRawList>(RawParties(s, true));
        return [down, up, &out] {
            TPrint print;
            out.PeakMB = PeakRiseMB([&] {
                out.Rows = down->ScrollTo(std::numeric_limits<long long>::max(), print);
                up->ScrollTo(std::numeric_limits<long long>::max(), print);
            });
            out.Mark(print);
        };
    }
    auto model = std::make_shared<TAgentsListModel>();
    return [model, &out] {
        TPrint print;
        out.PeakMB = PeakRiseMB([&] {
            model->Open(TAgentType::Sender);
            AddIDs(print, *model, 0, model->rowCount());
            ScrollTo(*model, std::numeric_limits<long long>::max(), print);
            out.Rows = model->rowCount();
            const int id = model->record().indexOf(QStringLiteral("ID"));
            for (int row = model->rowCount() - 1; row >= 0; --row)
                print.Add(model->data(model->index(row, id)).toLongLong());
        });
        out.Mark(print);
    };
}

// ------------------------------------------------------------ the save

// One credit transfer between two known parties with known accounts. Raw:
// the same statements, the parties' and accounts' keys locked as the
// program locks them on a server.
TStep DocumentSave(TOpenStore& s, bool raw, TOutcome&)
{
    CurrentUserID = 1;
    auto i = std::make_shared<int>(0);
    return [&s, raw, i] {
        const int issuer = 2 * (1 + *i % 500); // senders have even IDs
        const int receiver = 2 * (1 + *i % 700) - 1;
        const QString issuerName = QStringLiteral("Фирма %1 ООД").arg(issuer);
        const QString receiverName = QStringLiteral("Фирма %1 ООД").arg(receiver);
        const QString issuerIBAN = QStringLiteral("BG80BNBG%1").arg(10000000000LL + issuer);
        const QString receiverIBAN = QStringLiteral("BG80BNBG%1").arg(10000000000LL + receiver);
        ++*i;
        if (raw) {
            TRaw& r = *s.raw;
            const bool server = s.engine == TEngine::PostgreSQL;
            r.Rows(server ? "BEGIN" : "BEGIN IMMEDIATE", {});
            for (const auto& [type, name, iban] :
                 {std::tuple{1, issuerName, issuerIBAN}, std::tuple{2, receiverName, receiverIBAN}}) {
                TRawRead party;
                party.KeyColumns = {0};
                if (server)
                    r.Rows("SELECT pg_advisory_xact_lock(?, hashtext(? || KFOLD(?)))",
                           {Text(type), "PAYMENT_AGENTS:", name.toStdString()});
                r.Rows("UPDATE PAYMENT_AGENTS SET AGENT_TYPE = ?, AGENT_NAME = ?, AGENT_EGN = ?, AGENT_PASSPORT = ?, "
                       "AGENT_ADDRESS = ?, AGENT_BULSTAT = ?, AGENT_LNC = ? WHERE ID = (SELECT ID FROM "
                       "PAYMENT_AGENTS WHERE AGENT_TYPE = ? AND KFOLD(AGENT_NAME) = KFOLD(?) ORDER BY ID LIMIT 1) "
                       "RETURNING ID",
                       {Text(type), name.toStdString(), "", "", "", "", "", Text(type), name.toStdString()}, &party);
                if (server)
                    r.Rows("SELECT pg_advisory_xact_lock(?, hashtext(? || KFOLD(?)))",
                           {party.Last[0], "BANK_ACCOUNTS:", iban.toStdString()});
                r.Rows("UPDATE BANK_ACCOUNTS SET AGENT_ID = ?, BANK_NAME = ?, IBAN = ?, BANK_CODE = ?, "
                       "ACCOUNT_NUMBER = ? WHERE ID = (SELECT ID FROM BANK_ACCOUNTS WHERE AGENT_ID = ? AND "
                       "KFOLD(COALESCE(IBAN, '')) = KFOLD(COALESCE(?, '')) ORDER BY ID LIMIT 1) RETURNING ID",
                       {party.Last[0], "Банка", iban.toStdString(), "", "", party.Last[0], iban.toStdString()});
            }
            TRawRead master;
            master.KeyColumns = {0};
            r.Rows(
                "INSERT INTO MASTER_RECORDS (ISSUER, RECEIVER, REPORT_TYPE, ISSUER_NAME, ISSUER_IBAN, RECEIVER_NAME, "
                "RECEIVER_IBAN, ISSUE_DATE, OPERATOR_ID) VALUES (?, ?, 4, ?, ?, ?, ?, ?, 1) RETURNING ID",
                {Text(issuer), Text(receiver), issuerName.toStdString(), issuerIBAN.toStdString(),
                 receiverName.toStdString(), receiverIBAN.toStdString(), SqlDate(s.engine, QDate(2024, 6, 2))},
                &master);
            r.Rows("INSERT INTO DETAIL_RECORDS (MASTER_ID, AMOUNT, AMOUNT_WORDS, CURRENCY) VALUES (?, ?, ?, ?) "
                   "RETURNING ID",
                   {master.Last[0], "100", "едно нула нула 00", "BGN"});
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
    };
}

// ------------------------------------------------------------- the table

struct TNamedOp {
    const char* name;
    TMake make;
    // Long: one call of it reads a list to its end, so it is run without the
    // warm-up and the count of round trips, and only once at a million rows.
    bool isLong = false;
    int iterations = 0; // fixed, when the calls must stay within the list
};

const std::vector<TNamedOp> Operations{
    {"SearchOpening", SearchOpening},
    {"SearchKeystroke", SearchKeystroke},
    {"SearchKeystrokeRare", SearchKeystrokeRare},
    {"SearchOneDay", SearchOneDay},
    {"SearchByRecipient", SearchByRecipient},
    {"SearchBySenderDescending", SearchBySenderDescending},
    {"SearchDeepPage", SearchDeepPage, false, 4},
    {"SearchScroll5k", SearchScroll5k},
    {"SearchScroll50k", SearchScroll50k, true},
    {"SearchScrollToEnd", SearchScrollToEnd, true},
    {"IBANCheck", IBANCheck},
    {"PartyLookup", PartyLookup},
    {"BICLookup", BICLookup},
    {"UserNameCheck", UserNameCheck},
    {"PartySelectionOpening", PartySelectionOpening},
    {"PartiesPageOpening", PartiesPageOpening},
    {"PartiesPageFindsSaved", PartiesPageFindsSaved},
    {"PartiesScroll5k", PartiesScroll5k},
    {"PartiesScroll50k", PartiesScroll50k, true},
    {"PartiesScrollToEndAndBack", PartiesScrollToEndAndBack, true},
    {"DocumentSave", DocumentSave},
};

// Runs one operation on one side and reports its figures beside its time;
// prints records what each side read, so that a side reading other rows than
// the other is reported as an error.
void RunOperation(benchmark::State& state, TOpenStore& s, const TNamedOp& op, bool raw,
                  std::map<std::string, uint64_t>& prints, const std::string& key)
{
    TOutcome out;
    const TStep step = op.make(s, raw, out);
    if (!op.isLong && op.iterations == 0) {
        step(); // statements prepared, caches warm
        if (PGconn* connection = raw ? s.raw->Connection() : ProgramConnection())
            state.counters["round_trips"] = RoundTrips(connection, step);
    }
    for (auto _ : state)
        step();
    if (out.Rows > 0)
        state.counters["per_row"] =
            benchmark::Counter(double(out.Rows),
                               benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    if (out.PeakMB >= 0)
        state.counters["peak_MB"] = out.PeakMB;
    if (out.Print) {
        const auto [other, first] = prints.emplace(key, *out.Print);
        if (!first && other->second != *out.Print)
            state.SkipWithError("the program and the raw statements read different rows");
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TStores stores;
    std::map<std::string, uint64_t> prints;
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
                const std::string key = std::string(lite ? "SQLite/" : "PostgreSQL/") + op.name;
                for (const bool raw : {false, true}) {
                    const std::string name = key + (raw ? "/raw/" : "/program/") + std::to_string(rows);
                    auto* b = benchmark::RegisterBenchmark(
                        name.c_str(), [&stores, &prints, engine, rows, &op, raw, key](benchmark::State& state) {
                            try {
                                RunOperation(state, stores.Use(engine, rows), op, raw, prints,
                                             key + "/" + std::to_string(rows));
                            } catch (const EDatabaseError& e) {
                                state.SkipWithError(e.Message().toUtf8().constData());
                            }
                        });
                    // Elapsed time: a server's work is part of what the clerk waits for.
                    b->Unit(benchmark::kMicrosecond)->UseRealTime();
                    if (op.iterations > 0)
                        b->Iterations(op.iterations);
                    else if (op.isLong && rows >= 1000000)
                        b->Iterations(1);
                }
            }
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
