// Parties, accounts, lines and documents stored and read back on the engine
// under test.

#include "EDatabaseError.h"
#include "StoreTestTools.h"
#include "TestStore.h"
#include "uAgentsData.h"
#include "uBusinessObjects.h"
#include "uDM.h"
#include "uResources.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <QtTest>

namespace {

// Builds a party for a type code (1 is used below for senders, 2 for recipients) with one account;
// the bulstat is derived from the name, so "Фирма" gives "BS-Фирма", and the bank code is the same
// for every party built here.
std::shared_ptr<TPaymentAgent> Party(int type, const QString& name, const QString& iban, const QString& bank = {})
{
    auto agent = TPaymentAgent::CreateWithType(AgentTypeOfCode(type));
    agent->SetName(name);
    // Derived from the name so that each party's bulstat differs from another's; the round trip
    // reads "BS-Наредител ООД" back for the issuer.
    agent->SetBulstat(QStringLiteral("BS-") + name);
    agent->BankAccount->SetIBAN(iban);
    agent->BankAccount->SetBankName(bank);
    agent->BankAccount->SetBankCode(QStringLiteral("STSABGSF"));
    return agent;
}

// A filled document of the given type, as a page would leave it.
std::shared_ptr<TMasterRecord> Document(int type)
{
    // The issuer is a sender and the receiver a recipient, each with its own IBAN and bank name,
    // so the document's copies of the two parties can be told apart when read back.
    auto record = TMasterRecord::CreateWithType(ReportTypeOfCode(type));
    record->SetIssuer(
        Party(1, QStringLiteral("Наредител ООД"), QStringLiteral("BG80BNBG96611020345678"), QStringLiteral("ДСК")));
    record->SetReceiver(Party(2, QStringLiteral("Получател АД"), QStringLiteral("BG18RZBB91550123456789"),
                              QStringLiteral("Райфайзен")));
    record->SetPlateznaSistema(QStringLiteral("БИСЕРА"));
    record->Taksi = 2;
    // A day number held as a double; the round trip expects 46367 back unchanged.
    record->ActionDate = 46367;
    record->SetZadName(QStringLiteral("Задължено лице"));
    record->SetKodDejnost(QStringLiteral("K1"));
    record->SetVidValuta(QStringLiteral("BGN"));
    // Only the first line is filled; the round trip checks its amount, its VnosnaDocDate of 46300
    // and a VnosnaDocTo that was never set.
    auto line = record->GetDetail(0);
    line->SetAmount(1234.56);
    line->SetCurrency(QStringLiteral("BGN"));
    line->SetPaymentReason(QStringLiteral("Фактура 15"));
    line->SetAdditionalInfo(QStringLiteral("доп."));
    line->VnosnaDocType = 9;
    line->SetVnosnaDocNum(QStringLiteral("N-1"));
    line->VnosnaDocDate = 46300;
    line->SetParagraf(QStringLiteral("37-00"));
    return record;
}

// Statements that cannot be prepared (schema changes) run directly.
void Ddl(const QString& sql)
{
    // QVERIFY2 returns only from this helper, not from its caller, so a failed statement marks the
    // test failed while the caller goes on to its next step.
    QVERIFY2(ExecUnprepared(sql), qPrintable(sql));
}

// Text fields by the columns that hold them.
template <typename Record>
using TTextColumns = QList<std::pair<const char*, QString Record::*>>;
// The same pairing for int members; it is used for the document's fee and its two account-ID
// copies.
template <typename Record>
using TNumberColumns = QList<std::pair<const char*, int Record::*>>;

// A short text of its own in each field (numbered in the form), so that two
// fields sharing or swapping a column show.
template <typename Record>
void FillTexts(Record& record, const TTextColumns<Record>& columns, const QString& form)
{
    // n counts from 1 in column order, so with the form " н%1 " the first column gets " н1 " and
    // the second " н2 "; the blanks must come back unchanged, as CompareColumns compares with the
    // saved value.
    int n = 0;
    for (const auto& [column, member] : columns)
        record.*member = form.arg(++n);
}

// Each field stored in its column and read back into its field.
template <typename Record, typename Field>
void CompareColumns(const QList<std::pair<const char*, Field Record::*>>& columns, const QSqlRecord& row,
                    const Record& saved, const Record& loaded)
{
    // Each field is checked twice: the raw column converted to the field's type, and the loaded
    // field. A field written to the wrong column fails the first check, one read from the wrong
    // column fails the second.
    for (const auto& [column, member] : columns) {
        QCOMPARE(row.value(QLatin1String(column)).value<Field>(), saved.*member);
        QCOMPARE(loaded.*member, saved.*member);
    }
}

} // namespace

// Each test starts on a store that init has emptied, so a count such as StoredCount(...) == 1
// counts only rows the test itself wrote.
class TestRecords : public QObject {
    Q_OBJECT

private:
    // The store under test; it lives for the whole test case and is reset once, after the last
    // test.
    std::unique_ptr<TTestStore> m_store;

private slots:
    void initTestCase()
    {
        m_store = std::make_unique<TTestStore>();
        // The document rows read back this value as OPERATOR_ID in documentOfEachTypeRoundTrips.
        CurrentUserID = 5;
    }
    void cleanupTestCase() { m_store.reset(); }
    // Qt calls this before each test function and, for data-driven tests, before each data row, so
    // every row starts on an empty store.
    void init() { m_store->Clear(); }

    void partySaveMatchesByNameAndTypeIgnoringCase()
    {
        auto first = Party(1, QStringLiteral("Иван Петров"), QStringLiteral("BG01"));
        first->SaveToDB();
        QVERIFY(first->ID > 0);
        // The saved account takes the party's new ID as its AgentID, which links the account row
        // to the party row saved with it.
        QCOMPARE(first->BankAccount->AgentID, first->ID);
        QVERIFY(first->BankAccount->ID > 0);

        // Same name in other letter case: the same row, which takes the name as held.
        auto again = Party(1, QStringLiteral("ИВАН ПЕТРОВ"), QStringLiteral("BG01"));
        again->SaveToDB();
        QCOMPARE(again->ID, first->ID);
        QCOMPARE(again->BankAccount->ID, first->BankAccount->ID);
        QCOMPARE(StoredRow(QStringLiteral("PAYMENT_AGENTS"), first->ID).value(QStringLiteral("AGENT_NAME")).toString(),
                 QStringLiteral("ИВАН ПЕТРОВ"));

        // A recipient of the same name is another row.
        auto recipient = Party(2, QStringLiteral("Иван Петров"), QStringLiteral("BG01"));
        recipient->SaveToDB();
        QVERIFY(recipient->ID != first->ID);
        // Two parties and two accounts: the recipient with the same IBAN gets its own account row
        // instead of sharing the sender's.
        QCOMPARE(StoredCount(QStringLiteral("PAYMENT_AGENTS")), 2);
        QCOMPARE(StoredCount(QStringLiteral("BANK_ACCOUNTS")), 2);
    }

    // A nameless sender is stored with the empty text as its name; a second nameless sender with
    // account number 777 then matches it by that empty name and reuses both the party row and the
    // account row.
    void emptyTextsAreStoredAsTextAndFoundAgain()
    {
        auto party = TPaymentAgent::CreateWithType(TAgentType::Sender);
        party->BankAccount->SetAccountNumber(QStringLiteral("777"));
        party->SaveToDB();
        auto again = TPaymentAgent::CreateWithType(TAgentType::Sender);
        again->BankAccount->SetAccountNumber(QStringLiteral("777"));
        again->SaveToDB();
        QCOMPARE(again->ID, party->ID);
        QCOMPARE(again->BankAccount->ID, party->BankAccount->ID);
        QCOMPARE(StoredCount(QStringLiteral("PAYMENT_AGENTS")), 1);
        const QSqlRecord row = StoredRow(QStringLiteral("PAYMENT_AGENTS"), party->ID);
        // Not NULL: per the comment on the directory screens, the store's comparisons find the
        // empty text, so only an empty name lets the second save match the first.
        QVERIFY(!row.value(QStringLiteral("AGENT_NAME")).isNull());
        QCOMPARE(row.value(QStringLiteral("AGENT_NAME")).toString(), QString());
    }

    // The parties page and the accounts dialog store a field left empty as
    // the empty text, as the records do, so that the store's comparisons
    // find it; a new row and a changed one alike.
    void directoryScreensStoreEmptyFieldsAsText()
    {
        // Each listed column must be non-NULL and read back as the empty text.
        auto expectEmptyTexts = [](const QString& table, int id, const QStringList& columns) {
            const QSqlRecord row = StoredRow(table, id);
            for (const QString& column : columns) {
                QVERIFY2(!row.value(column).isNull(), qPrintable(column));
                QCOMPARE(row.value(column).toString(), QString());
            }
        };
        const QStringList agentColumns{QStringLiteral("AGENT_ADDRESS"), QStringLiteral("AGENT_BULSTAT"),
                                       QStringLiteral("AGENT_EGN"), QStringLiteral("AGENT_LNC")};
        const QStringList accountColumns{QStringLiteral("IBAN"), QStringLiteral("BANK_NAME"),
                                         QStringLiteral("BANK_CODE")};
        // Only the name is given; the address, bulstat, EGN and LNC are all left empty.
        const int agent = InsertAgent(TAgentType::Sender, TAgentFields{QStringLiteral("Фирма"), {}, {}, {}, {}});
        expectEmptyTexts(QStringLiteral("PAYMENT_AGENTS"), agent, agentColumns);
        const int account = InsertAccount(agent, TAccountFields{});
        expectEmptyTexts(QStringLiteral("BANK_ACCOUNTS"), account, accountColumns);

        // The columns are forced to NULL first, so the checks after the updates show that an
        // update writes the empty text itself and does not just leave the old value in place.
        DM->Exec(QStringLiteral(
                     "UPDATE PAYMENT_AGENTS SET AGENT_ADDRESS = NULL, AGENT_BULSTAT = NULL, AGENT_EGN = NULL, "
                     "AGENT_LNC = NULL WHERE ID = ?"),
                 {agent});
        DM->Exec(QStringLiteral(
                     "UPDATE BANK_ACCOUNTS SET IBAN = NULL, BANK_NAME = NULL, BANK_CODE = NULL WHERE ID = ?"),
                 {account});
        UpdateAgent(agent, TAgentFields{QStringLiteral("Фирма"), {}, {}, {}, {}});
        expectEmptyTexts(QStringLiteral("PAYMENT_AGENTS"), agent, agentColumns);
        UpdateAccount(account, TAccountFields{});
        expectEmptyTexts(QStringLiteral("BANK_ACCOUNTS"), account, accountColumns);
    }

    // A renamed party saved again gets a new row: the match is by name and type, so the ID the
    // object already holds does not make it update the old row, and that row keeps "Стара".
    void partySaveNeverMatchesByTheIDItHolds()
    {
        auto party = Party(1, QStringLiteral("Стара"), QStringLiteral("BG01"));
        party->SaveToDB();
        const int oldID = party->ID;
        party->SetName(QStringLiteral("Нова"));
        party->SaveToDB();
        QVERIFY(party->ID != oldID);
        QCOMPARE(StoredRow(QStringLiteral("PAYMENT_AGENTS"), oldID).value(QStringLiteral("AGENT_NAME")).toString(),
                 QStringLiteral("Стара"));
    }

    void deletedRowsAndInactiveAccountsAreMatchedAndKeepTheirStatus()
    {
        auto party = Party(1, QStringLiteral("Изтрита"), QStringLiteral("BG01"));
        party->SaveToDB();
        // The party is marked deleted and its account inactive directly in the store, without
        // going through the objects.
        DM->Exec(QStringLiteral("UPDATE PAYMENT_AGENTS SET STATUS = 1 WHERE ID = ?"), {party->ID});
        DM->Exec(QStringLiteral("UPDATE BANK_ACCOUNTS SET STATUS = 1 WHERE ID = ?"), {party->BankAccount->ID});

        // The name and IBAN in lower case still match the deleted row and the inactive account;
        // the save writes the new address into that row but leaves STATUS at 1, so saving does not
        // bring a deleted party back.
        auto again = Party(1, QStringLiteral("изтрита"), QStringLiteral("bg01"));
        again->SetAddress(QStringLiteral("София"));
        again->SaveToDB();
        QCOMPARE(again->ID, party->ID);
        QCOMPARE(again->BankAccount->ID, party->BankAccount->ID);
        const QSqlRecord row = StoredRow(QStringLiteral("PAYMENT_AGENTS"), party->ID);
        QCOMPARE(row.value(QStringLiteral("STATUS")).toInt(), 1);
        QCOMPARE(row.value(QStringLiteral("AGENT_ADDRESS")).toString(), QStringLiteral("София"));
        QCOMPARE(
            StoredRow(QStringLiteral("BANK_ACCOUNTS"), party->BankAccount->ID).value(QStringLiteral("STATUS")).toInt(),
            1);

        // Loading by ID finds the deleted party and the inactive account.
        auto loaded = TPaymentAgent::CreateWithType(TAgentType::Sender);
        loaded->LoadByID(party->ID);
        QCOMPARE(loaded->Address, QStringLiteral("София"));
        loaded->BankAccount->LoadByID(party->BankAccount->ID);
        QCOMPARE(loaded->BankAccount->Status, 1);
    }

    void changedIBANBecomesAnotherAccountRow()
    {
        auto party = Party(2, QStringLiteral("Фирма"), QStringLiteral("BG01"));
        party->SaveToDB();
        const int firstAccount = party->BankAccount->ID;
        party->BankAccount->SetIBAN(QStringLiteral("BG02"));
        // Changing the IBAN sets the account's ID back to -1, so the next save writes a second
        // account row for the same party and the BG01 row stays as it was.
        QCOMPARE(party->BankAccount->ID, -1);
        party->SaveToDB();
        QVERIFY(party->BankAccount->ID != firstAccount);
        QCOMPARE(StoredCount(QStringLiteral("BANK_ACCOUNTS"), QStringLiteral("AGENT_ID = ?"), {party->ID}), 2);
        QCOMPARE(StoredRow(QStringLiteral("BANK_ACCOUNTS"), firstAccount).value(QStringLiteral("IBAN")).toString(),
                 QStringLiteral("BG01"));
    }

    void accountWithoutIBANOrNumberIsNotStored()
    {
        auto party = Party(1, QStringLiteral("Без сметка"), QString());
        // An ID set by hand: with neither IBAN nor account number the account is skipped, so 77 is
        // neither written nor replaced.
        party->BankAccount->ID = 77;
        party->SaveToDB();
        QVERIFY(party->ID > 0);
        QCOMPARE(party->BankAccount->ID, 77);
        QCOMPARE(StoredCount(QStringLiteral("BANK_ACCOUNTS")), 0);

        auto numbered = Party(1, QStringLiteral("Само номер"), QString());
        // An account number alone is enough for the account to be stored.
        numbered->BankAccount->SetAccountNumber(QStringLiteral("12345"));
        numbered->SaveToDB();
        QCOMPARE(StoredCount(QStringLiteral("BANK_ACCOUNTS")), 1);

        // Saved again, the number-only account finds its row by the empty IBAN.
        auto same = Party(1, QStringLiteral("Само номер"), QString());
        same->BankAccount->SetAccountNumber(QStringLiteral("12345"));
        same->SaveToDB();
        QCOMPARE(same->BankAccount->ID, numbered->BankAccount->ID);
        QCOMPARE(StoredCount(QStringLiteral("BANK_ACCOUNTS")), 1);
    }

    void loadByIDOfAMissingRowIsReported()
    {
        auto party = Party(1, QStringLiteral("Някой"), QStringLiteral("BG01"));
        party->SaveToDB();
        auto other = TPaymentAgent::CreateWithType(TAgentType::Sender);
        // A missing ID throws EDatabaseError and leaves the object's ID at -1; the next check
        // shows the same for an account.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, other->LoadByID(party->ID + 1000));
        QCOMPARE(other->ID, -1);
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, other->BankAccount->LoadByID(party->BankAccount->ID + 1000));
        other->BankAccount->LoadByID(-1); // -1 loads nothing and is no error
        QCOMPARE(other->BankAccount->ID, -1);
        // A document reports a missing row the same way.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, TMasterRecord::CreateWithType(TReportType::Razpiska)->LoadByID(4242));
    }

    void lineDatesOfZeroAreNull()
    {
        auto line = TDetailRecord::Create();
        // The line is saved on its own, with no document saved under MasterID 1.
        line->MasterID = 1;
        line->SetAmount(5);
        line->VnosnaDocFrom = -3; // any other value is a date
        line->SaveToDB();
        const QSqlRecord row = StoredRow(QStringLiteral("DETAIL_RECORDS"), line->ID);
        // VnosnaDocDate and VnosnaDocTo, left at 0, are stored as NULL and read back as 0.0, while
        // a VnosnaDocFrom of -3 is kept; only exactly zero counts as no date.
        QVERIFY(row.value(QStringLiteral("VNOSNA_DOC_DATE")).isNull());
        QVERIFY(row.value(QStringLiteral("VNOSNA_DOC_TO")).isNull());
        QVERIFY(!row.value(QStringLiteral("VNOSNA_DOC_FROM")).isNull());
        auto back = TDetailRecord::Create();
        back->LoadFromRow(row);
        QCOMPARE(back->VnosnaDocDate, 0.0);
        QCOMPARE(back->VnosnaDocFrom, -3.0);

        // Not above 0: nothing written, ID kept.
        auto empty = TDetailRecord::Create();
        empty->SaveToDB();
        QCOMPARE(empty->ID, -1);
        QCOMPARE(StoredCount(QStringLiteral("DETAIL_RECORDS")), 1);

        // A line whose row has gone is inserted anew.
        DM->Exec(QStringLiteral("DELETE FROM DETAIL_RECORDS"));
        const int gone = line->ID;
        line->SaveToDB();
        QVERIFY(line->ID != gone);
        QCOMPARE(StoredCount(QStringLiteral("DETAIL_RECORDS")), 1);
    }

    void lineLoadTrimsSomeTextsAndKeepsStoredWords()
    {
        // Inserted directly, so the texts keep their blanks and AMOUNT_WORDS is empty; on loading,
        // the currency and the reason are trimmed, while the document number and the paragraph
        // come back exactly as stored.
        const int id = DM->InsertReturningID(
            QStringLiteral("INSERT INTO DETAIL_RECORDS (MASTER_ID, AMOUNT, AMOUNT_WORDS, CURRENCY, PAYMENT_REASON, "
                           "VNOSNA_DOC_NUM, PARAGRAF) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {1, 10.0, QString(), QStringLiteral(" BG"), QStringLiteral(" за ток "), QStringLiteral(" 7 "),
             QStringLiteral(" p ")});
        auto line = TDetailRecord::Create();
        line->LoadFromRow(StoredRow(QStringLiteral("DETAIL_RECORDS"), id));
        QCOMPARE(line->AmountWords, QString()); // stored words win, even empty
        // " BG" becomes "BG" after trimming.
        QCOMPARE(line->Currency, QStringLiteral("BG"));
        QCOMPARE(line->PaymentReason, QStringLiteral("за ток"));
        QCOMPARE(line->VnosnaDocNum, QStringLiteral(" 7 "));
        QCOMPARE(line->Paragraf, QStringLiteral(" p "));
    }

    void documentOfEachTypeRoundTrips_data()
    {
        QTest::addColumn<int>("type");
        // Report type codes 1 to 6, one data row each, and each row runs on an emptied store.
        for (int type = 1; type <= 6; ++type)
            QTest::newRow(qPrintable(QString::number(type))) << type;
    }

    void documentOfEachTypeRoundTrips()
    {
        QFETCH(int, type);
        auto record = Document(type);
        // Only type 6 carries a total; for the other types the 0 is stored as NULL, as the
        // TOTAL_AMOUNT check below shows.
        record->TotalAmount = type == 6 ? 1234.56 : 0;
        record->SaveToDB();
        QVERIFY(record->ID > 0);
        QVERIFY(record->GetDetail(0)->ID > 0);
        QCOMPARE(record->GetDetail(0)->MasterID, record->ID);

        const QSqlRecord row = StoredRow(QStringLiteral("MASTER_RECORDS"), record->ID);
        // OPERATOR_ID holds the CurrentUserID set in initTestCase.
        QCOMPARE(row.value(QStringLiteral("OPERATOR_ID")).toInt(), 5);
        QCOMPARE(row.value(QStringLiteral("STATUS")).toInt(), 0);
        QCOMPARE(row.value(QStringLiteral("ISSUER")).toInt(), record->Issuer->ID);
        // The account copy was taken while the account was new.
        QCOMPARE(row.value(QStringLiteral("ISSUER_ACCOUNT_ID")).toInt(), -1);
        QCOMPARE(row.value(QStringLiteral("TOTAL_AMOUNT")).isNull(), type != 6);
        const double firstIssue = DateFromSql(row.value(QStringLiteral("ISSUE_DATE")));
        // The record never set ISSUE_DATE; the save wrote a day number above 46000, which the
        // second save must then exceed.
        QVERIFY(firstIssue > 46000);

        auto back = TMasterRecord::Create();
        back->LoadByID(record->ID);
        QCOMPARE(back->ReportType, ReportTypeOfCode(type));
        QCOMPARE(back->IssuerName, record->IssuerName);
        QCOMPARE(back->ReceiverIBAN, record->ReceiverIBAN);
        QCOMPARE(back->ReceiverBankName, QStringLiteral("Райфайзен"));
        QCOMPARE(back->PlateznaSistema, QStringLiteral("БИСЕРА"));
        QCOMPARE(back->Taksi, 2);
        QCOMPARE(back->ActionDate, 46367.0);
        QCOMPARE(back->TotalAmount, type == 6 ? 1234.56 : 0.0);
        QCOMPARE(back->ZadName, QStringLiteral("Задължено лице"));
        QCOMPARE(back->Issuer->ID, record->Issuer->ID);
        QCOMPARE(back->Issuer->Bulstat, QStringLiteral("BS-Наредител ООД"));
        QCOMPARE(back->Issuer->BankAccount->ID, -1); // ISSUER_ACCOUNT_ID -1 loads no account
        const auto line = back->GetDetail(0);
        QCOMPARE(line->Amount, 1234.56);
        // Document gave the line no words, yet the loaded line holds words for 1234.56.
        QCOMPARE(line->AmountWords, QStringLiteral("едно две три четири 56"));
        QCOMPARE(line->VnosnaDocDate, 46300.0);
        // VnosnaDocTo was never set, and it comes back as 0.
        QCOMPARE(line->VnosnaDocTo, 0.0);

        // Saved again: the same row, a later ISSUE_DATE, the account copy now known.
        QThread::msleep(5);
        back->SetIssuer(back->Issuer);
        back->SaveToDB();
        QCOMPARE(back->ID, record->ID);
        // Still one document row and one line row: saving a loaded record a second time updates it
        // instead of inserting a new one.
        QCOMPARE(StoredCount(QStringLiteral("MASTER_RECORDS")), 1);
        const QSqlRecord again = StoredRow(QStringLiteral("MASTER_RECORDS"), record->ID);
        QVERIFY(DateFromSql(again.value(QStringLiteral("ISSUE_DATE"))) > firstIssue);
        QCOMPARE(StoredCount(QStringLiteral("DETAIL_RECORDS")), 1);
    }

    void everyFieldKeepsItsOwnColumn()
    {
        const TTextColumns<TPaymentAgent> agentTexts{{"AGENT_NAME", &TPaymentAgent::Name},
                                                     {"AGENT_ADDRESS", &TPaymentAgent::Address},
                                                     {"AGENT_BULSTAT", &TPaymentAgent::Bulstat},
                                                     {"AGENT_EGN", &TPaymentAgent::EGN},
                                                     {"AGENT_PASSPORT", &TPaymentAgent::Passport},
                                                     {"AGENT_LNC", &TPaymentAgent::LNC}};
        const TTextColumns<TBankAccount> accountTexts{{"IBAN", &TBankAccount::IBAN},
                                                      {"BANK_NAME", &TBankAccount::BankName},
                                                      {"BANK_CODE", &TBankAccount::BankCode},
                                                      {"ACCOUNT_NUMBER", &TBankAccount::AccountNumber}};
        const TTextColumns<TMasterRecord> masterTexts{{"ISSUER_NAME", &TMasterRecord::IssuerName},
                                                      {"ISSUER_IBAN", &TMasterRecord::IssuerIBAN},
                                                      {"ISSUER_BANKNAME", &TMasterRecord::IssuerBankName},
                                                      {"ISSUER_BANKBIC", &TMasterRecord::IssuerBankBIC},
                                                      {"ISSUER_BULSTAT", &TMasterRecord::IssuerBulstat},
                                                      {"ISSUER_PAY_TYPE", &TMasterRecord::IssuerPayType},
                                                      {"RECEIVER_NAME", &TMasterRecord::ReceiverName},
                                                      {"RECEIVER_EGN", &TMasterRecord::ReceiverEGN},
                                                      {"RECEIVER_PASSPORT", &TMasterRecord::ReceiverPassport},
                                                      {"RECEIVER_IBAN", &TMasterRecord::ReceiverIBAN},
                                                      {"RECEIVER_BANKNAME", &TMasterRecord::ReceiverBankName},
                                                      {"RECEIVER_BANKBIC", &TMasterRecord::ReceiverBankBIC},
                                                      {"RECEIVER_BULSTAT", &TMasterRecord::ReceiverBulstat},
                                                      {"RECEIVER_PAY_TYPE", &TMasterRecord::ReceiverPayType},
                                                      {"ZAD_NAME", &TMasterRecord::ZadName},
                                                      {"ZAD_EGN", &TMasterRecord::ZadEGN},
                                                      {"ZAD_BULSTAT", &TMasterRecord::ZadBulstat},
                                                      {"ZAD_LNC", &TMasterRecord::ZadLNC},
                                                      {"KOD_DEJNOST", &TMasterRecord::KodDejnost},
                                                      {"VID_SEBRA", &TMasterRecord::VidSebra},
                                                      {"KOD_RAZPOREDITEL", &TMasterRecord::KodRazporeditel},
                                                      {"VID_VALUTA", &TMasterRecord::VidValuta},
                                                      {"PLATEZNA_SISTEMA", &TMasterRecord::PlateznaSistema}};
        const TNumberColumns<TMasterRecord> masterNumbers{{"TAKSI", &TMasterRecord::Taksi},
                                                          {"ISSUER_ACCOUNT_ID", &TMasterRecord::IssuerAccountID},
                                                          {"RECEIVER_ACCOUNT_ID", &TMasterRecord::ReceiverAccountID}};
        // The line's texts without blanks around: some are read trimmed.
        const TTextColumns<TDetailRecord> lineTexts{{"AMOUNT_WORDS", &TDetailRecord::AmountWords},
                                                    {"CURRENCY", &TDetailRecord::Currency},
                                                    {"PAYMENT_REASON", &TDetailRecord::PaymentReason},
                                                    {"ADDITIONAL_INFO", &TDetailRecord::AdditionalInfo},
                                                    {"VNOSNA_DOC_NUM", &TDetailRecord::VnosnaDocNum},
                                                    {"PARAGRAF", &TDetailRecord::Paragraf},
                                                    {"VID_PLASHTANE", &TDetailRecord::VidPlashtane}};

        auto record = TMasterRecord::CreateWithType(TReportType::Debit);
        for (const auto& party : {record->Issuer, record->Receiver}) {
            // Issuer fields are numbered " н1 ", " н2 " and so on, receiver fields " п1 " and so
            // on, so a field swapped between the two parties or between two columns shows.
            const QString form = party == record->Issuer ? QStringLiteral(" н%1 ") : QStringLiteral(" п%1 ");
            FillTexts(*party, agentTexts, form);
            FillTexts(*party->BankAccount, accountTexts, form);
            // Each party is saved first, so that both hold account IDs before the document takes
            // its copies of them.
            party->SaveToDB();
        }
        const auto issuer = StoredRow(QStringLiteral("PAYMENT_AGENTS"), record->Issuer->ID);
        const auto issuerAccount = StoredRow(QStringLiteral("BANK_ACCOUNTS"), record->Issuer->BankAccount->ID);
        QCOMPARE(issuerAccount.value(QStringLiteral("AGENT_ID")).toInt(), record->Issuer->ID);
        // The document's copies take the account IDs, each its own.
        record->SetIssuer(record->Issuer);
        record->SetReceiver(record->Receiver);
        // Written after SetIssuer and SetReceiver, so the texts " д1 " to " д23 ", in the order of
        // masterTexts, replace whatever those calls copied.
        FillTexts(*record, masterTexts, QStringLiteral(" д%1 "));
        record->Taksi = 7;
        // A fractional day, 46367.5, must survive both the ACTION_DATE column and the load.
        record->ActionDate = 46367.5;
        record->TotalAmount = 987.65;
        auto line = record->GetDetail(0);
        FillTexts(*line, lineTexts, QStringLiteral("р%1"));
        line->Amount = 55.5;
        line->VnosnaDocType = 9;
        // The dates 46300, 46301 and 46302 differ by one day each, so a swap among date, from and
        // to shows.
        line->VnosnaDocDate = 46300;
        line->VnosnaDocFrom = 46301;
        line->VnosnaDocTo = 46302;
        record->SaveToDB();

        auto back = TMasterRecord::Create();
        back->LoadByID(record->ID);
        CompareColumns(agentTexts, issuer, *record->Issuer, *back->Issuer);
        CompareColumns(accountTexts, issuerAccount, *record->Issuer->BankAccount, *back->Issuer->BankAccount);
        const auto row = StoredRow(QStringLiteral("MASTER_RECORDS"), record->ID);
        CompareColumns(masterTexts, row, *record, *back);
        CompareColumns(masterNumbers, row, *record, *back);
        // The two account-ID copies differ, so the column-by-column comparison above proves that
        // each went to its own column.
        QVERIFY(record->IssuerAccountID != record->ReceiverAccountID);
        // The store holds TReportType::Debit as the code 3.
        QCOMPARE(row.value(QStringLiteral("REPORT_TYPE")).toInt(), 3);
        QCOMPARE(back->ReportType, TReportType::Debit);
        QCOMPARE(row.value(QStringLiteral("ISSUER")).toInt(), record->Issuer->ID);
        QCOMPARE(row.value(QStringLiteral("RECEIVER")).toInt(), record->Receiver->ID);
        QCOMPARE(back->IssuerID, record->Issuer->ID);
        QCOMPARE(back->ReceiverID, record->Receiver->ID);
        QCOMPARE(DateFromSql(row.value(QStringLiteral("ACTION_DATE"))), 46367.5);
        QCOMPARE(back->ActionDate, 46367.5);
        QCOMPARE(row.value(QStringLiteral("TOTAL_AMOUNT")).toDouble(), 987.65);
        QCOMPARE(back->TotalAmount, 987.65);

        const auto lineRow = StoredRow(QStringLiteral("DETAIL_RECORDS"), line->ID);
        const auto lineBack = back->GetDetail(0);
        CompareColumns(lineTexts, lineRow, *line, *lineBack);
        QCOMPARE(lineRow.value(QStringLiteral("MASTER_ID")).toInt(), record->ID);
        QCOMPARE(lineBack->MasterID, record->ID);
        QCOMPARE(lineBack->Amount, 55.5);
        QCOMPARE(lineBack->VnosnaDocType, 9);
        QCOMPARE(lineBack->VnosnaDocDate, 46300.0);
        QCOMPARE(lineBack->VnosnaDocFrom, 46301.0);
        QCOMPARE(lineBack->VnosnaDocTo, 46302.0);

        // Saved again without a total: the stored one stays.
        back->TotalAmount = 0;
        back->SaveToDB();
        QCOMPARE(
            StoredRow(QStringLiteral("MASTER_RECORDS"), record->ID).value(QStringLiteral("TOTAL_AMOUNT")).toDouble(),
            987.65);
    }

    void directoryChangesShowInPartiesNotInCopies()
    {
        auto record = Document(4);
        record->SaveToDB();
        // The receiver's directory row is renamed behind the document; loading gives the party its
        // current name but keeps the name the document copied when it was saved.
        DM->Exec(QStringLiteral("UPDATE PAYMENT_AGENTS SET AGENT_NAME = ? WHERE ID = ?"),
                 {QStringLiteral("Ново име"), record->Receiver->ID});
        auto back = TMasterRecord::Create();
        back->LoadByID(record->ID);
        QCOMPARE(back->Receiver->Name, QStringLiteral("Ново име"));
        QCOMPARE(back->ReceiverName, QStringLiteral("Получател АД"));
    }

    void fourLineSlipRewritesItsLines()
    {
        auto record = Document(6);
        record->GetDetail(0)->SetAmount(10);
        record->GetDetail(2)->SetAmount(30);
        record->SaveToDB();
        QCOMPARE(StoredCount(QStringLiteral("DETAIL_RECORDS"), QStringLiteral("MASTER_ID = ?"), {record->ID}), 2);
        const int firstLineID = record->GetDetail(0)->ID;

        auto back = TMasterRecord::CreateWithType(TReportType::VnosnaGoljama);
        back->LoadByID(record->ID);
        QCOMPARE(back->GetDetail(0)->Amount, 10.0);
        QCOMPARE(back->GetDetail(1)->Amount, 30.0);
        QCOMPARE(back->GetDetail(2)->Amount, 0.0);
        QCOMPARE(back->GetDetail(3)->ID, -1);

        back->GetDetail(1)->SetAmount(0); // cleared on the page
        back->SaveToDB();
        QCOMPARE(StoredCount(QStringLiteral("DETAIL_RECORDS"), QStringLiteral("MASTER_ID = ?"), {record->ID}), 1);
        // The remaining line has a new ID: the save rewrites the document's lines instead of
        // updating the line rows in place.
        QVERIFY(back->GetDetail(0)->ID != firstLineID);
    }

    void documentWhoseRowHasGoneIsInsertedAnew()
    {
        auto record = Document(1);
        record->SaveToDB();
        const int oldID = record->ID;
        // The document row is deleted behind the object, so the next save finds nothing to update
        // and inserts a row with a new ID.
        DM->Exec(QStringLiteral("DELETE FROM MASTER_RECORDS"));
        record->SaveToDB();
        QVERIFY(record->ID != oldID);
        QCOMPARE(StoredCount(QStringLiteral("MASTER_RECORDS")), 1);
    }

    void failedSaveStoresNothingAndSaysSo()
    {
        // The line table refuses writes: the failure comes after the parties,
        // their accounts and the document row were written.
        Ddl(QStringLiteral("ALTER TABLE DETAIL_RECORDS RENAME TO DETAIL_RECORDS_AWAY"));
        auto record = Document(6);
        record->GetDetail(3)->SetAmount(1);
        try {
            record->SaveToDB();
            // If the save succeeds, the table is renamed back before QFAIL ends the test, so the
            // tests that follow still find it.
            Ddl(QStringLiteral("ALTER TABLE DETAIL_RECORDS_AWAY RENAME TO DETAIL_RECORDS"));
            QFAIL("the save reported success");
        } catch (const EDatabaseError& e) {
            QVERIFY(!e.Message().isEmpty());
        }
        Ddl(QStringLiteral("ALTER TABLE DETAIL_RECORDS_AWAY RENAME TO DETAIL_RECORDS"));
        // Nothing stays: the parties, accounts and document row written before the failure are all
        // undone, and the objects' IDs return to -1 and the AgentID to 0.
        QCOMPARE(StoredCount(QStringLiteral("MASTER_RECORDS")), 0);
        QCOMPARE(StoredCount(QStringLiteral("PAYMENT_AGENTS")), 0);
        QCOMPARE(StoredCount(QStringLiteral("BANK_ACCOUNTS")), 0);
        QCOMPARE(record->ID, -1);
        QCOMPARE(record->Issuer->ID, -1);
        QCOMPARE(record->Issuer->BankAccount->ID, -1);
        QCOMPARE(record->Issuer->BankAccount->AgentID, 0);
        QCOMPARE(record->GetDetail(0)->ID, -1);

        // The same record saves once the store accepts it.
        record->SaveToDB();
        QVERIFY(record->ID > 0);
        QCOMPARE(StoredCount(QStringLiteral("DETAIL_RECORDS")), 2);
    }

    void textWithAControlCharacterIsRefused_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        const QString nul = QStringLiteral("Фактура") + QChar(0) + QStringLiteral("15");
        QTest::newRow("a NUL in the line's reason") << "reason" << nul;
        QTest::newRow("SOH in the sender's name") << "sender" << QStringLiteral("Наредител\x01 ООД");
        QTest::newRow("DEL in the recipient's bank") << "bank" << QStringLiteral("Райфайзен\x7f банк");
        QTest::newRow("a NUL in a party saved on its own") << "party" << nul;
        // The search row checks the same refusal on a bound parameter of a SELECT, not only on
        // writes.
        QTest::newRow("a NUL in a search of the parties") << "search" << nul;
    }

    void textWithAControlCharacterIsRefused()
    {
        // PostgreSQL cannot take a NUL, SQLite would store what no screen
        // shows: the program's own message, before anything is stored.
        QFETCH(QString, field);
        QFETCH(QString, text);
        auto record = Document(4);
        // Only the "reason" row puts the text in the reason; every other row keeps a plain reason,
        // so just one field carries the control character.
        record->GetDetail(0)->SetPaymentReason(field == QLatin1String("reason") ? text : QStringLiteral("Фактура"));
        if (field == QLatin1String("sender"))
            record->Issuer->SetName(text);
        if (field == QLatin1String("bank"))
            record->Receiver->BankAccount->SetBankName(text);
        try {
            if (field == QLatin1String("party"))
                Party(2, text, QStringLiteral("BG18RZBB91550123456789"))->SaveToDB();
            else if (field == QLatin1String("search"))
                DM->Select(QStringLiteral("SELECT ID FROM PAYMENT_AGENTS WHERE KCONTAINS(AGENT_NAME, ?) = 1"), {text});
            else
                record->SaveToDB();
            QFAIL("the text was taken");
        } catch (const EDatabaseError& e) {
            QCOMPARE(e.Message(), ResStr(TRes::DbTextHasControlChar));
        }
        // Every count is 0, so the refusal came before any row was written, including the rows of
        // the parties that a save writes before the document.
        QCOMPARE(StoredCount(QStringLiteral("MASTER_RECORDS")), 0);
        QCOMPARE(StoredCount(QStringLiteral("DETAIL_RECORDS")), 0);
        QCOMPARE(StoredCount(QStringLiteral("PAYMENT_AGENTS")), 0);
        QCOMPARE(StoredCount(QStringLiteral("BANK_ACCOUNTS")), 0);
        // Tabs and line breaks are text: the engines take them.
        auto party = Party(2, QStringLiteral("Ред\tпърви\r\nвтори"), QStringLiteral("BG18RZBB91550123456789"));
        // Tab, CR and LF pass, so only the other control characters are refused.
        party->SaveToDB();
        QCOMPARE(StoredCount(QStringLiteral("PAYMENT_AGENTS")), 1);
    }

    void failedUpdateKeepsTheStoredDocument()
    {
        auto record = Document(4);
        record->SaveToDB();
        const int id = record->ID;
        const int lineID = record->GetDetail(0)->ID;
        // With the store disconnected, the save throws; the record keeps its document ID and line
        // ID, and after reconnecting the stored ZAD_NAME is still the old one.
        m_store->dm().Disconnect();
        record->SetZadName(QStringLiteral("промяна"));
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, record->SaveToDB());
        QCOMPARE(record->ID, id);
        QCOMPARE(record->GetDetail(0)->ID, lineID);
        m_store->dm().Connect(m_store->Link());
        QCOMPARE(StoredRow(QStringLiteral("MASTER_RECORDS"), id).value(QStringLiteral("ZAD_NAME")).toString(),
                 QStringLiteral("Задължено лице"));
    }
};

// Runs the test object's slots without creating a GUI application object.
QTEST_GUILESS_MAIN(TestRecords)
#include "tst_db_records.moc"
