// The store's hot paths on SQLite: the name look-up a page runs on every
// keystroke in a directory of 100,000 parties, and the save of one document.

#include "BenchTools.h"
#include "uBusinessObjects.h"
#include "uDM.h"

#include <QSqlQuery>

namespace {

// Parties alternate between type codes 1 and 2, and their names are numbered from 0 to parties -
// 1.
void FillDirectory(int parties)
{
    FillStoreOnce([parties] {
        QSqlQuery q(DM->Database());
        q.prepare(QStringLiteral("INSERT INTO PAYMENT_AGENTS (AGENT_TYPE, AGENT_NAME) VALUES (?, ?)"));
        for (int i = 0; i < parties; ++i) {
            q.addBindValue(1 + i % 2);
            q.addBindValue(QStringLiteral("Фирма Номер %1 ООД").arg(i));
            q.exec();
        }
    });
}

void BM_PartyLookupByName(benchmark::State& state)
{
    FillDirectory(100000);
    int i = 0;
    for (auto _ : state) {
        // The name is a stored one in lower case; since 7919 shares no factor with 100000, 100000
        // consecutive runs use each number once.
        const QString name = QStringLiteral("фирма номер %1 оод").arg((i++ * 7919) % 100000);
        benchmark::DoNotOptimize(DM->LiveAgentIDsByName(AgentTypeOfCode(1 + (i % 2)), name));
    }
}
BENCHMARK(BM_PartyLookupByName)->UseRealTime();

void BM_DocumentSave(benchmark::State& state)
{
    BenchStore();
    // Saves run as user 1.
    CurrentUserID = 1;
    int i = 0;
    for (auto _ : state) {
        auto record = TMasterRecord::CreateWithType(TReportType::Credit);
        auto issuer = TPaymentAgent::CreateWithType(TAgentType::Sender);
        issuer->SetName(QStringLiteral("Наредител %1").arg(i % 500));
        // The number is zero-padded to four digits, so i % 500 = 7 ends the IBAN in 0007; issuers
        // recur every 500 saves and recipients every 700.
        issuer->BankAccount->SetIBAN(QStringLiteral("BG80BNBG9661102034%1").arg(i % 500, 4, 10, QLatin1Char('0')));
        record->SetIssuer(issuer);
        auto receiver = TPaymentAgent::CreateWithType(TAgentType::Recipient);
        receiver->SetName(QStringLiteral("Получател %1").arg(i % 700));
        receiver->BankAccount->SetIBAN(QStringLiteral("BG18RZBB9155012345%1").arg(i % 700, 4, 10, QLatin1Char('0')));
        record->SetReceiver(receiver);
        // The amount grows with every save, so no two saved documents carry the same amount.
        record->GetDetail(0)->SetAmount(100 + i);
        record->SaveToDB();
        ++i;
    }
}
BENCHMARK(BM_DocumentSave)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv);
}
