#include "uBusinessObjects.h"

#include "EDatabaseError.h"
#include "uAgentsData.h"
#include "uColumnTable.h"
#include "uDM.h"
#include "uDocumentTypes.h"
#include "uResources.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <stdexcept>

std::shared_ptr<TMasterRecord> CurrentRecord;
int CurrentUserID = 0;
QString CurrentUserName;
QString CurrentUserLongName;
bool IsAdmin = false;

QString TrimText(const QString& text)
{
    auto isTrimmed = [](QChar c) { return c.unicode() <= 0x20 || c.category() == QChar::Other_Control; };
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isTrimmed(text[begin]))
        ++begin;
    while (end > begin && isTrimmed(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

void LogDebug(const QString& message)
{
    // The debug log is never switched on: nothing is recorded.
    Q_UNUSED(message);
}

namespace {

QSqlRecord RowByID(const char* table, int id)
{
    const TRows rows = DM->Select(QStringLiteral("SELECT * FROM %1 WHERE ID = ?").arg(QLatin1String(table)), {id});
    if (rows.Values.isEmpty())
        throw RowMissing(table, id);
    return RecordOf(rows.Columns, rows.Values.first());
}

// Stores a row under its key, a number and a text: the first row that match
// (a query of one ID) finds by them is updated, else a row is inserted;
// gives the row's ID. The
// key is locked first, so that sessions storing the same new key at once
// make one row.
int StoreByKey(const TRowWrite& row, const char* table, int number, const QString& text, const QString& match)
{
    DM->LockKey(QLatin1String(table), number, text);
    const int rowID = row.UpdateFound(match, {number, text});
    return rowID != -1 ? rowID : row.Insert();
}

// The IDs a party's save hands out to it and its account: put back when the
// save is rolled back, since nothing of it stays stored for them to name.
class TPartyIDs {
public:
    explicit TPartyIDs(TPaymentAgent& party)
        : m_party(party)
        , m_id(party.ID)
        , m_accountID(party.BankAccount ? party.BankAccount->ID : -1)
        , m_accountAgentID(party.BankAccount ? party.BankAccount->AgentID : 0)
    {
    }

    void Restore() const
    {
        m_party.ID = m_id;
        if (m_party.BankAccount) {
            m_party.BankAccount->ID = m_accountID;
            m_party.BankAccount->AgentID = m_accountAgentID;
        }
    }

private:
    TPaymentAgent& m_party;
    int m_id, m_accountID, m_accountAgentID;
};

// Each record's stored columns, in the order they are written.

// clang-format off
const TColumnTable<TBankAccount> AccountColumns("BANK_ACCOUNTS", {
    {"AGENT_ID", &TBankAccount::AgentID},
    {"BANK_NAME", &TBankAccount::BankName},
    {"IBAN", &TBankAccount::IBAN},
    {"BANK_CODE", &TBankAccount::BankCode},
    {"ACCOUNT_NUMBER", &TBankAccount::AccountNumber},
    {"STATUS", &TBankAccount::Status, TColumnKind::ReadOnly},
});

const TColumnTable<TPaymentAgent> AgentColumns("PAYMENT_AGENTS", {
    {"AGENT_TYPE", &TPaymentAgent::AgentType},
    {"AGENT_NAME", &TPaymentAgent::Name},
    {"AGENT_EGN", &TPaymentAgent::EGN},
    {"AGENT_PASSPORT", &TPaymentAgent::Passport},
    {"AGENT_ADDRESS", &TPaymentAgent::Address},
    {"AGENT_BULSTAT", &TPaymentAgent::Bulstat},
    {"AGENT_LNC", &TPaymentAgent::LNC},
});

// Words, currency, reason and information are read trimmed, as their setters
// keep them; the words are the stored ones, not those the amount would give.
const TColumnTable<TDetailRecord> DetailColumns("DETAIL_RECORDS", {
    {"MASTER_ID", &TDetailRecord::MasterID},
    {"AMOUNT", &TDetailRecord::Amount},
    {"AMOUNT_WORDS", &TDetailRecord::AmountWords, TColumnKind::TrimmedText},
    {"CURRENCY", &TDetailRecord::Currency, TColumnKind::TrimmedText},
    {"PAYMENT_REASON", &TDetailRecord::PaymentReason, TColumnKind::TrimmedText},
    {"ADDITIONAL_INFO", &TDetailRecord::AdditionalInfo, TColumnKind::TrimmedText},
    {"VNOSNA_DOC_TYPE", &TDetailRecord::VnosnaDocType},
    {"VNOSNA_DOC_NUM", &TDetailRecord::VnosnaDocNum},
    {"VNOSNA_DOC_DATE", &TDetailRecord::VnosnaDocDate, TColumnKind::DateOrNull},
    {"VNOSNA_DOC_FROM", &TDetailRecord::VnosnaDocFrom, TColumnKind::DateOrNull},
    {"VNOSNA_DOC_TO", &TDetailRecord::VnosnaDocTo, TColumnKind::DateOrNull},
    {"PARAGRAF", &TDetailRecord::Paragraf},
    {"VID_PLASHTANE", &TDetailRecord::VidPlashtane},
});

// The party columns read into the IDs the document was stored with and
// write the IDs of the parties as their save left them.
const TColumnTable<TMasterRecord> MasterColumns("MASTER_RECORDS", {
    {"ISSUER", &TMasterRecord::IssuerID, TColumnKind::Value,
     [](const TMasterRecord& r) { return QVariant(r.Issuer->ID); }},
    {"RECEIVER", &TMasterRecord::ReceiverID, TColumnKind::Value,
     [](const TMasterRecord& r) { return QVariant(r.Receiver->ID); }},
    {"REPORT_TYPE", &TMasterRecord::ReportType},
    {"ISSUER_NAME", &TMasterRecord::IssuerName},
    {"ISSUER_ACCOUNT_ID", &TMasterRecord::IssuerAccountID},
    {"ISSUER_IBAN", &TMasterRecord::IssuerIBAN},
    {"ISSUER_BANKNAME", &TMasterRecord::IssuerBankName},
    {"ISSUER_BANKBIC", &TMasterRecord::IssuerBankBIC},
    {"ISSUER_BULSTAT", &TMasterRecord::IssuerBulstat},
    {"ISSUER_PAY_TYPE", &TMasterRecord::IssuerPayType},
    {"RECEIVER_NAME", &TMasterRecord::ReceiverName},
    {"RECEIVER_EGN", &TMasterRecord::ReceiverEGN},
    {"RECEIVER_PASSPORT", &TMasterRecord::ReceiverPassport},
    {"RECEIVER_ACCOUNT_ID", &TMasterRecord::ReceiverAccountID},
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
    {"TOTAL_AMOUNT", &TMasterRecord::TotalAmount, TColumnKind::AboveZero},
    {"PLATEZNA_SISTEMA", &TMasterRecord::PlateznaSistema},
    {"TAKSI", &TMasterRecord::Taksi},
    {"ACTION_DATE", &TMasterRecord::ActionDate, TColumnKind::Date},
    // Written only: when and by whom the document was last stored.
    {"ISSUE_DATE", {}, TColumnKind::Date, [](const TMasterRecord&) { return QVariant(NowAsDouble()); }},
    {"OPERATOR_ID", {}, TColumnKind::Value, [](const TMasterRecord&) { return QVariant(CurrentUserID); }},
});
// clang-format on

} // namespace

// ---------------------------------------------------------------- TBankAccount

std::shared_ptr<TBankAccount> TBankAccount::Create()
{
    return std::make_shared<TBankAccount>();
}

void TBankAccount::SetIBAN(const QString& value)
{
    if (value != IBAN)
        ID = -1;
    IBAN = TrimText(value);
}

void TBankAccount::SetBankName(const QString& value)
{
    BankName = TrimText(value);
}
void TBankAccount::SetBankCode(const QString& value)
{
    BankCode = TrimText(value);
}
void TBankAccount::SetAccountNumber(const QString& value)
{
    AccountNumber = TrimText(value);
}

void TBankAccount::LoadFromRow(const QSqlRecord& row)
{
    AccountColumns.Load(*this, row);
}

void TBankAccount::LoadByID(int id)
{
    if (id == -1)
        return;
    LoadFromRow(RowByID(AccountColumns.Table(), id));
}

void TBankAccount::SaveToDB()
{
    if (AgentID < 0 || (IBAN.isEmpty() && AccountNumber.isEmpty()))
        return;
    LogDebug(QStringLiteral("BankAccount:SaveToDB"));
    // Matched by party and IBAN among all its accounts, active or not. An
    // empty IBAN (an account known by its number only) matches an empty or
    // NULL one, so that saving it again finds its row.
    ID = StoreByKey(AccountColumns.Write(*this), AccountColumns.Table(), AgentID, IBAN,
                    QStringLiteral("SELECT ID FROM BANK_ACCOUNTS WHERE AGENT_ID = ? AND "
                                   "KFOLD(COALESCE(IBAN, '')) = KFOLD(COALESCE(?, '')) ORDER BY ID LIMIT 1"));
}

// --------------------------------------------------------------- TPaymentAgent

std::shared_ptr<TPaymentAgent> TPaymentAgent::Create()
{
    return std::make_shared<TPaymentAgent>();
}

std::shared_ptr<TPaymentAgent> TPaymentAgent::CreateWithType(TAgentType agentType)
{
    auto agent = Create();
    agent->BankAccount = TBankAccount::Create();
    agent->AgentType = agentType;
    return agent;
}

void TPaymentAgent::SetName(const QString& value)
{
    Name = TrimText(value);
}
void TPaymentAgent::SetAddress(const QString& value)
{
    Address = TrimText(value);
}
void TPaymentAgent::SetBulstat(const QString& value)
{
    Bulstat = TrimText(value);
}
void TPaymentAgent::SetEGN(const QString& value)
{
    EGN = TrimText(value);
}
void TPaymentAgent::SetPassport(const QString& value)
{
    Passport = TrimText(value);
}

void TPaymentAgent::SetBankAccount(std::shared_ptr<TBankAccount> account)
{
    BankAccount = std::move(account);
    if (BankAccount && ID > -1)
        BankAccount->AgentID = ID;
}

void TPaymentAgent::LoadFromRow(const QSqlRecord& row)
{
    AgentColumns.Load(*this, row);
}

void TPaymentAgent::LoadByID(int id)
{
    LoadFromRow(RowByID(AgentColumns.Table(), id));
}

void TPaymentAgent::SaveToDB()
{
    LogDebug(QStringLiteral("PaymentAgent:SaveToDB"));
    const TPartyIDs handedOut(*this);
    auto work = [this] {
        // Matched by name and type whatever the STATUS, never by the ID held.
        ID = StoreByKey(AgentColumns.Write(*this), AgentColumns.Table(), CodeOf(AgentType), Name,
                        QStringLiteral("SELECT ID FROM PAYMENT_AGENTS WHERE AGENT_TYPE = ? AND "
                                       "KFOLD(AGENT_NAME) = KFOLD(?) ORDER BY ID LIMIT 1"));
        if (BankAccount) {
            BankAccount->AgentID = ID;
            // The accounts dialog checks an IBAN across every party of the
            // type under this key: taken here too, before the party's own
            // key (in the account's save) as the dialog takes them, so that
            // its check sees this account.
            if (!BankAccount->IBAN.isEmpty())
                LockIBANOfType(AgentType, BankAccount->IBAN);
            BankAccount->SaveToDB();
        }
    };
    DM->RunTransaction(work, [&handedOut] { handedOut.Restore(); });
}

// ------------------------------------------------------------- TDetailRecord

std::shared_ptr<TDetailRecord> TDetailRecord::Create()
{
    return std::make_shared<TDetailRecord>();
}

void TDetailRecord::SetCurrency(const QString& value)
{
    Currency = TrimText(value);
}
void TDetailRecord::SetPaymentReason(const QString& value)
{
    PaymentReason = TrimText(value);
}
void TDetailRecord::SetAdditionalInfo(const QString& value)
{
    AdditionalInfo = TrimText(value);
}
void TDetailRecord::SetParagraf(const QString& value)
{
    Paragraf = TrimText(value);
}
void TDetailRecord::SetVnosnaDocNum(const QString& value)
{
    VnosnaDocNum = TrimText(value);
}
void TDetailRecord::SetVidPlashtane(const QString& value)
{
    VidPlashtane = TrimText(value);
}
void TDetailRecord::SetAmountWords(const QString& value)
{
    AmountWords = TrimText(value);
}

void TDetailRecord::SetAmount(double value)
{
    Amount = value;
    SetAmountWords(AmountToDigitWords(value));
}

void TDetailRecord::LoadFromRow(const QSqlRecord& row)
{
    DetailColumns.Load(*this, row);
}

void TDetailRecord::SaveToDB()
{
    LogDebug(QStringLiteral("DetailRecord:SaveToDB"));
    if (!(Amount > 0))
        return;
    const TRowWrite row = DetailColumns.Write(*this);
    const bool updated = ID != -1 && row.Update(ID) > 0;
    if (!updated)
        ID = row.Insert();
    LogDebug(QStringLiteral("DetailRecord:posted"));
}

QString AmountToDigitWords(double amount)
{
    // No digit word exists for a minus sign, and past 64 bits there are no
    // digits to write: such amounts have no words.
    if (!(amount >= 0) || !std::isfinite(amount) || amount >= 9.2e18)
        return {};
    const long double value = amount;
    const long double whole = std::truncl(value);
    const long long integerPart = static_cast<long long>(whole);
    // Cents in extended precision, a half going to the even neighbour.
    const int oldRounding = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const long long cents = std::llrintl((value - whole) * 100.0L);
    std::fesetround(oldRounding);

    const auto& words = DigitWords();
    QString text;
    for (const QChar digit : QString::number(integerPart)) {
        text += words[digit.digitValue()];
        text += QLatin1Char(' ');
    }
    if (cents < 10)
        text += QLatin1Char('0');
    text += QString::number(cents);
    return text;
}

// -------------------------------------------------------------- TMasterRecord

std::shared_ptr<TMasterRecord> TMasterRecord::Create()
{
    auto record = std::make_shared<TMasterRecord>();
    record->Issuer = TPaymentAgent::CreateWithType(TAgentType::Sender);
    record->Receiver = TPaymentAgent::CreateWithType(TAgentType::Recipient);
    record->Details[0] = TDetailRecord::Create();
    return record;
}

// A record holds the payment lines of every document type.
constexpr int MostPaymentLines = std::ranges::max(DocumentTypes, {}, &TDocumentType::PaymentLines).PaymentLines;
static_assert(MostPaymentLines <= int(std::tuple_size_v<decltype(TMasterRecord::Details)>));

std::shared_ptr<TMasterRecord> TMasterRecord::CreateWithType(TReportType reportType)
{
    auto record = Create();
    record->SetReportType(reportType);
    for (int i = 1; i < PaymentLinesOf(reportType); ++i)
        record->Details[i] = TDetailRecord::Create();
    return record;
}

void TMasterRecord::SetReportType(TReportType reportType)
{
    ReportType = CheckedReportType(reportType);
}

void TMasterRecord::SetIssuer(std::shared_ptr<TPaymentAgent> agent)
{
    Issuer = std::move(agent);
    IssuerID = Issuer->ID;
    IssuerName = Issuer->Name;
    IssuerBulstat = Issuer->Bulstat;
    IssuerIBAN = Issuer->BankAccount->IBAN;
    IssuerAccountID = Issuer->BankAccount->ID;
    IssuerBankName = Issuer->BankAccount->BankName;
    IssuerBankBIC = Issuer->BankAccount->BankCode;
}

void TMasterRecord::SetReceiver(std::shared_ptr<TPaymentAgent> agent)
{
    Receiver = std::move(agent);
    ReceiverID = Receiver->ID;
    ReceiverName = Receiver->Name;
    ReceiverEGN = Receiver->EGN;
    ReceiverPassport = Receiver->Passport;
    ReceiverBulstat = Receiver->Bulstat;
    ReceiverAccountID = Receiver->BankAccount->ID;
    ReceiverIBAN = Receiver->BankAccount->IBAN;
    ReceiverBankName = Receiver->BankAccount->BankName;
    ReceiverBankBIC = Receiver->BankAccount->BankCode;
}

std::shared_ptr<TDetailRecord> TMasterRecord::GetDetail(int index) const
{
    if (index < 0 || index >= int(Details.size()))
        return nullptr;
    return Details[index];
}

void TMasterRecord::SetDetail(int index, std::shared_ptr<TDetailRecord> detail)
{
    if (index < 0 || index >= int(Details.size()))
        return; // outside the document's four slots
    Details[index] = std::move(detail);
    if (Details[index])
        Details[index]->MasterID = ID;
}

void TMasterRecord::SetPlateznaSistema(const QString& value)
{
    PlateznaSistema = TrimText(value);
}
void TMasterRecord::SetIssuerPayType(const QString& value)
{
    IssuerPayType = TrimText(value);
}
void TMasterRecord::SetReceiverPayType(const QString& value)
{
    ReceiverPayType = TrimText(value);
}
void TMasterRecord::SetZadName(const QString& value)
{
    ZadName = TrimText(value);
}
void TMasterRecord::SetZadBulstat(const QString& value)
{
    ZadBulstat = TrimText(value);
}
void TMasterRecord::SetZadEGN(const QString& value)
{
    ZadEGN = TrimText(value);
}
void TMasterRecord::SetZadLNC(const QString& value)
{
    ZadLNC = TrimText(value);
}
void TMasterRecord::SetKodDejnost(const QString& value)
{
    KodDejnost = TrimText(value);
}
void TMasterRecord::SetVidSebra(const QString& value)
{
    VidSebra = TrimText(value);
}
void TMasterRecord::SetKodRazporeditel(const QString& value)
{
    KodRazporeditel = TrimText(value);
}
void TMasterRecord::SetVidValuta(const QString& value)
{
    VidValuta = TrimText(value);
}

void TMasterRecord::LoadFromRow(const QSqlRecord& row)
{
    // The copy fields keep what was stored with the document; the party
    // objects take the directory's current data.
    MasterColumns.Load(*this, row);
    Issuer->LoadByID(IssuerID);
    Issuer->BankAccount->LoadByID(IssuerAccountID);
    Receiver->LoadByID(ReceiverID);
    Receiver->BankAccount->LoadByID(ReceiverAccountID);

    // The n-th stored line goes into slot n-1; slots without a stored line
    // keep the lines they had.
    QSqlQuery lines = DM->Exec(QStringLiteral("SELECT * FROM DETAIL_RECORDS WHERE MASTER_ID = ? ORDER BY ID"), {ID});
    for (int slot = 0; slot < int(Details.size()) && lines.next(); ++slot) {
        auto line = TDetailRecord::Create();
        line->LoadFromRow(lines.record());
        SetDetail(slot, line);
    }
}

void TMasterRecord::LoadByID(int id)
{
    LoadFromRow(RowByID(MasterColumns.Table(), id));
}

namespace {

// The IDs a save hands out; put back when the save is rolled back.
class TSaveSnapshot {
public:
    explicit TSaveSnapshot(TMasterRecord& record)
        : m_record(record)
        , m_id(record.ID)
        , m_issuerAccountID(record.IssuerAccountID)
        , m_receiverAccountID(record.ReceiverAccountID)
    {
        m_parties.emplace_back(*record.Issuer);
        m_parties.emplace_back(*record.Receiver);
        for (const auto& line : record.Details)
            if (line)
                m_lines.push_back({line, line->ID, line->MasterID});
    }

    void Restore()
    {
        m_record.ID = m_id;
        m_record.IssuerAccountID = m_issuerAccountID;
        m_record.ReceiverAccountID = m_receiverAccountID;
        for (const TPartyIDs& party : m_parties)
            party.Restore();
        for (const auto& l : m_lines) {
            l.line->ID = l.id;
            l.line->MasterID = l.masterID;
        }
    }

private:
    struct Line {
        std::shared_ptr<TDetailRecord> line;
        int id, masterID;
    };
    TMasterRecord& m_record;
    int m_id;
    int m_issuerAccountID, m_receiverAccountID;
    std::vector<TPartyIDs> m_parties;
    std::vector<Line> m_lines;
};

} // namespace

void TMasterRecord::SaveToDB()
{
    LogDebug(QStringLiteral("MasterRecord:SaveToDB"));
    TSaveSnapshot snapshot(*this);
    auto work = [this] {
        Issuer->SaveToDB();
        Receiver->SaveToDB();
        // A party stored under another name than the one it was chosen by
        // takes its account along as a row of its own: the document points
        // at that row, never at the chosen party's. (An account copied while
        // it was new stays -1.)
        for (auto [party, accountID] :
             {std::pair{Issuer.get(), &IssuerAccountID}, std::pair{Receiver.get(), &ReceiverAccountID}})
            if (*accountID != -1 && party->BankAccount && party->BankAccount->ID != *accountID)
                *accountID = party->BankAccount->ID;

        const TRowWrite row = MasterColumns.Write(*this);
        bool updated = false;
        if (ID != -1) {
            updated = row.Update(ID) > 0;
            LogDebug(updated ? QStringLiteral("Master record editing") : QStringLiteral("Master record inserting (2)"));
        } else {
            LogDebug(QStringLiteral("Master record inserting"));
        }
        if (!updated)
            ID = row.Insert();
        LogDebug(QStringLiteral("Master record posted"));

        // The lines of a many-line document are written anew each time.
        const bool rewritesLines = PaymentLinesOf(ReportType) > 1;
        if (rewritesLines)
            DM->Write(QStringLiteral("DELETE FROM DETAIL_RECORDS WHERE MASTER_ID = ?"), {ID});
        for (const auto& line : Details) {
            if (!line)
                continue;
            if (rewritesLines)
                line->ID = -1;
            line->MasterID = ID;
            line->SaveToDB();
        }
    };
    auto undo = [&snapshot] {
        LogDebug(QStringLiteral("Transaction fail"));
        snapshot.Restore();
    };
    DM->RunTransaction(work, undo);
    LogDebug(QStringLiteral("Transaction commit"));
}
