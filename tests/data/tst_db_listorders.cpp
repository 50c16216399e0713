// Every order a clerk can read a list in is a walk of an index, on a store
// large enough for the engine to scan and sort otherwise, as the program
// keeps it (SQLite without statistics) and analysed: the
// engine's plan of the first page and of a page read on after a row has no
// sort of the rows, with the filters a clerk types; the row of a party far
// down is counted by an index too.

#include "StoreTestTools.h"
#include "TestStore.h"
#include "uAgentsData.h"
#include "uDM.h"
#include "uSearchData.h"

#include <QtTest>

namespace {

constexpr int Documents = 100000;
constexpr int Parties = 60000;

// The statement with its values written in, for EXPLAIN, which the server
// does not prepare.
QString Inlined(const TStatement& statement)
{
    QString sql;
    int bind = 0;
    for (const QChar c : statement.Sql) {
        if (c != QLatin1Char('?')) {
            sql += c;
            continue;
        }
        const QVariant value = statement.Binds.value(bind++);
        if (value.isNull())
            sql += QStringLiteral("NULL");
        else if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong)
            sql += value.toString();
        else
            sql += QLatin1Char('\'') + value.toString().replace(QLatin1Char('\''), QStringLiteral("''"))
                + QLatin1Char('\'');
    }
    return sql;
}

// The engine's plan of the statement, one line a step.
QString Plan(const TStatement& statement)
{
    const QString explain =
        TTestStore::UsePostgres() ? QStringLiteral("EXPLAIN ") : QStringLiteral("EXPLAIN QUERY PLAN ");
    QSqlQuery q(DM->Database());
    if (!q.exec(explain + Inlined(statement)))
        return QStringLiteral("failed: ") + q.lastError().text();
    QStringList lines;
    const int column = TTestStore::UsePostgres() ? 0 : q.record().indexOf(QStringLiteral("detail"));
    while (q.next())
        lines << q.value(column).toString();
    return lines.join(QLatin1Char('\n'));
}

// Whether the plan reads the rows in their order from an index: no sort of
// them, no scan of a whole table; from a bound on the keys when the
// statement starts after a row, not from the index's start.
bool WalksAnIndex(const QString& plan, bool fromARow)
{
    if (plan.startsWith(QLatin1String("failed")))
        return false;
    if (TTestStore::UsePostgres()) {
        // Rows of one key put in the order of their IDs as the walk goes on
        // (an Incremental Sort) are no sort of the whole.
        static const QRegularExpression sort(QStringLiteral("(^|->  )Sort  \\("), QRegularExpression::MultilineOption);
        static const QRegularExpression bound(QStringLiteral("Index Cond: .*[<>]"));
        return !plan.contains(sort) && !plan.contains(QLatin1String("Seq Scan")) && (!fromARow || plan.contains(bound));
    }
    static const QRegularExpression bound(QStringLiteral("INDEX \\w+ \\([^)]*[<>]"));
    return !plan.contains(QLatin1String("USE TEMP B-TREE FOR ORDER BY")) && plan.contains(QLatin1String("INDEX"))
        && (!fromARow || plan.contains(bound));
}

QSqlRecord StoredRowWhere(const QString& sql)
{
    QSqlQuery q(DM->Database());
    return q.exec(sql) && q.next() ? q.record() : QSqlRecord();
}

} // namespace

class TestListOrders : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TTestStore> m_store;
    bool m_analysed = false;

    // The store with the statistics of its tables, as a server gathers them.
    void Analyse()
    {
        if (!m_analysed)
            QVERIFY(ExecUnprepared(TTestStore::UsePostgres() ? QStringLiteral("VACUUM ANALYZE")
                                                             : QStringLiteral("ANALYZE")));
        m_analysed = true;
    }

private slots:
    void initTestCase()
    {
        m_store = std::make_unique<TTestStore>();
        const bool pg = TTestStore::UsePostgres();
        const QString numbers = QStringLiteral("WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N "
                                               "WHERE I < %1) ");
        const QString date = pg ? QStringLiteral("TIMESTAMP '2020-01-01' + I * INTERVAL '17 minutes'")
                                : QStringLiteral("strftime('%Y-%m-%dT%H:%M:%S.000', '2020-01-01', '+' || (I * 17) "
                                                 "|| ' minutes')");
        QVERIFY(ExecUnprepared(
            numbers.arg(Documents)
            + QStringLiteral("INSERT INTO MASTER_RECORDS (REPORT_TYPE, ISSUER_NAME, RECEIVER_NAME, ISSUE_DATE, STATUS) "
                             "SELECT 1 + I % 6, 'Наредител ' || (I % 701), 'Получател ' || (I % 997), %1, "
                             "CASE WHEN I % 31 = 0 THEN 1 ELSE 0 END FROM N")
                  .arg(date)));
        QVERIFY(ExecUnprepared(QStringLiteral("INSERT INTO DETAIL_RECORDS (MASTER_ID, PAYMENT_REASON, AMOUNT) "
                                              "SELECT ID, 'основание', 1 FROM MASTER_RECORDS")));
        QVERIFY(ExecUnprepared(numbers.arg(Parties)
                               + QStringLiteral("INSERT INTO PAYMENT_AGENTS (AGENT_TYPE, AGENT_NAME, STATUS) "
                                                "SELECT 1 + I % 2, 'Лице ' || (100000 + I), "
                                                "CASE WHEN I % 29 = 0 THEN 1 ELSE 0 END FROM N")));
    }
    void cleanupTestCase() { m_store.reset(); }

    // A store as the program keeps it has no statistics on SQLite: its
    // planner takes an index for the conditions before one for the order,
    // so no index may offer it STATUS = 0 alone and lure it off the order.
    void ordersWalkAnIndexWithoutStatistics()
    {
        if (TTestStore::UsePostgres())
            QSKIP("The server gathers its statistics as tables grow.");
        QStringList wrong;
        for (const TSearchSortColumn column :
             {TSearchSortColumn::IssueDate, TSearchSortColumn::IssuerName, TSearchSortColumn::ReceiverName}) {
            for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
                for (const int type : {0, 4}) {
                    TSearchFilter filter;
                    filter.ReportType = ReportTypeOfCode(type);
                    TSearchQuery model;
                    model.Select(filter, column, order);
                    for (const int after : {-1, 100}) {
                        for (const TStatement& statement : model.PageAfter(after)) {
                            const QString plan = Plan(statement);
                            if (!WalksAnIndex(plan, after >= 0))
                                wrong << plan;
                        }
                    }
                }
            }
        }
        for (const TAgentType type : {TAgentType::Sender, TAgentType::Recipient}) {
            TAgentsListModel page;
            page.Open(type);
            TAgentListQuery selection;
            selection.Select(type, TAgentFilterColumn::Name, QString());
            for (const int after : {-1, 100}) {
                for (const TStatement& statement : page.PageAfter(after) + selection.PageAfter(after)) {
                    const QString plan = Plan(statement);
                    if (!WalksAnIndex(plan, after >= 0))
                        wrong << plan;
                }
            }
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("\n\n"))));
    }

    void searchOrdersWalkAnIndex_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("order");
        QTest::addColumn<int>("type");
        for (const auto& [column, name] :
             {std::pair{TSearchSortColumn::IssueDate, "date"}, std::pair{TSearchSortColumn::IssuerName, "sender"},
              std::pair{TSearchSortColumn::ReceiverName, "recipient"}}) {
            for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
                for (const int type : {0, 4}) {
                    QTest::addRow("%s %s%s", name, order == Qt::AscendingOrder ? "up" : "down",
                                  type ? ", one type" : "")
                        << int(column) << int(order) << type;
                }
            }
        }
    }
    void searchOrdersWalkAnIndex()
    {
        Analyse();
        QFETCH(int, column);
        QFETCH(int, order);
        QFETCH(int, type);
        TSearchFilter filter;
        filter.ReportType = ReportTypeOfCode(type);
        TSearchQuery model;
        model.Select(filter, TSearchSortColumn(column), Qt::SortOrder(order));
        QCOMPARE(model.rowCount(), TPagedQueryModel::PageRows);
        for (const int after : {-1, 100}) {
            for (const TStatement& statement : model.PageAfter(after)) {
                const QString plan = Plan(statement);
                QVERIFY2(WalksAnIndex(plan, after >= 0), qPrintable(plan));
            }
        }
    }

    void partyOrdersWalkAnIndex_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("senders") << 1;
        QTest::newRow("recipients") << 2;
    }
    void partyOrdersWalkAnIndex()
    {
        Analyse();
        QFETCH(int, type);
        TAgentsListModel page;
        page.Open(TAgentType(type));
        TAgentListQuery selection;
        selection.Select(TAgentType(type), TAgentFilterColumn::Name, QString());
        for (const TPagedQueryModel* model : std::initializer_list<const TPagedQueryModel*>{&page, &selection}) {
            for (const int after : {-1, 100}) {
                for (const TStatement& statement : model->PageAfter(after)) {
                    const QString plan = Plan(statement);
                    QVERIFY2(WalksAnIndex(plan, after >= 0), qPrintable(plan));
                }
            }
        }
    }

    // The party just saved, far down the parties page: its row is one count
    // of the rows before it, which the index holds, then its page.
    void partyFarDownIsCountedByTheIndex_data()
    {
        QTest::addColumn<int>("before");
        QTest::newRow("far down") << Parties / 2 - Parties / 29;
        QTest::newRow("near the top") << 300;
    }
    void partyFarDownIsCountedByTheIndex()
    {
        Analyse();
        QFETCH(int, before);
        const QSqlRecord party =
            StoredRowWhere(QStringLiteral("SELECT ID FROM PAYMENT_AGENTS WHERE AGENT_TYPE = 1 AND STATUS = 0 "
                                          "ORDER BY ID LIMIT 1 OFFSET %1")
                               .arg(before));
        const int id = party.value(0).toInt();
        TAgentsListModel page;
        page.Open(TAgentType::Sender);
        const int row = page.RowOfID(id);
        QCOMPARE(row, before);
        QCOMPARE(page.IDAt(row), id);
        QVERIFY(page.RowsRead() <= 2 * TPagedQueryModel::PageRows);
        // The server counts most of a table faster by reading it whole.
        if (TTestStore::UsePostgres() && before > 1000)
            return;
        for (const TStatement& count : page.CountBeforeRow(row)) {
            const QString plan = Plan(count);
            QVERIFY2(TTestStore::UsePostgres() ? plan.contains(QLatin1String("Index Cond")) : WalksAnIndex(plan, true),
                     qPrintable(plan));
        }
    }
};

QTEST_GUILESS_MAIN(TestListOrders)
#include "tst_db_listorders.moc"
