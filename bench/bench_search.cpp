// The lists that follow every keystroke on SQLite: the selection dialog's
// contains-filter over 100,000 parties and the search's recipient filter over
// 20,000 documents, each up to the first rows a list shows.

#include "BenchTools.h"
#include "uDM.h"
#include "uSearchData.h"

#include <QSqlQuery>

namespace {

// Row counts of the two filled tables; the filter texts below are built to fall inside these
// ranges.
constexpr int Parties = 100000;
constexpr int Documents = 20000;

// One prepared statement is re-bound for every row; types alternate between 1 and 2, and bulstat
// numbers step by 7, so i = 3 stores 100000021.
void FillParties()
{
    QSqlQuery agent(DM->Database());
    agent.prepare(
        QStringLiteral("INSERT INTO PAYMENT_AGENTS (AGENT_TYPE, AGENT_NAME, AGENT_BULSTAT) VALUES (?, ?, ?)"));
    for (int i = 0; i < Parties; ++i) {
        agent.addBindValue(1 + i % 2);
        agent.addBindValue(QStringLiteral("Търговска Фирма %1 ЕООД").arg(i));
        agent.addBindValue(QString::number(100000000 + i * 7));
        agent.exec();
    }
}

// Each document gets exactly one detail line; issuer names repeat every 300 documents, recipient
// names every 900, and each date is 0.05 later than the one before.
void FillDocuments()
{
    QSqlQuery master(DM->Database());
    master.prepare(
        QStringLiteral("INSERT INTO MASTER_RECORDS (REPORT_TYPE, ISSUER_NAME, RECEIVER_NAME, ISSUE_DATE, STATUS) "
                       "VALUES (?, ?, ?, ?, 0)"));
    QSqlQuery line(DM->Database());
    line.prepare(QStringLiteral("INSERT INTO DETAIL_RECORDS (MASTER_ID, PAYMENT_REASON, AMOUNT) VALUES (?, ?, 1)"));
    const double first = DateTimeToDouble(QDateTime(QDate(2024, 1, 1), QTime(9, 0)));
    for (int i = 0; i < Documents; ++i) {
        master.addBindValue(1 + i % 6);
        master.addBindValue(QStringLiteral("Наредител %1").arg(i % 300));
        master.addBindValue(QStringLiteral("Получател %1").arg(i % 900));
        master.addBindValue(DateToSql(first + i * 0.05));
        master.exec();
        // lastInsertId is read only after master.exec, so each line points at the document just
        // stored.
        line.addBindValue(master.lastInsertId());
        line.addBindValue(QStringLiteral("Фактура %1").arg(i));
        line.exec();
    }
}

void Fill()
{
    FillStoreOnce([] {
        FillParties();
        FillDocuments();
    });
}

void BM_AgentContainsFilter(benchmark::State& state)
{
    Fill();
    TAgentListQuery model;
    int i = 0;
    for (auto _ : state) {
        // The step 7919 scatters the filter numbers over 0 to 999, so consecutive runs differ: i =
        // 1 gives 919, i = 2 gives 838.
        model.Select(TAgentType::Sender, TAgentFilterColumn::Name, QStringLiteral("фирма %1").arg((i++ * 7919) % 1000));
        // Reading rowCount keeps the selection from being optimised away and measures only the
        // rows the model has read.
        benchmark::DoNotOptimize(model.rowCount());
    }
}
BENCHMARK(BM_AgentContainsFilter)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SearchRecipientFilter(benchmark::State& state)
{
    Fill();
    TSearchQuery model;
    TSearchFilter filter;
    int i = 0;
    for (auto _ : state) {
        // Because 37 and 90 share no factor, the first 90 runs use each number 0 to 89 once: i = 1
        // gives 37, i = 3 gives 21.
        filter.RecipientPart = QStringLiteral("получател %1").arg((i++ * 37) % 90);
        model.Select(filter);
        benchmark::DoNotOptimize(model.rowCount());
    }
}
BENCHMARK(BM_SearchRecipientFilter)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv);
}
