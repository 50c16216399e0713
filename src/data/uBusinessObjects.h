#pragma once

#include "uCodes.h"

#include <QSqlRecord>
#include <QString>

#include <array>
#include <memory>

// Record classes of the store: a bank account, a payment party, a payment
// line and a document. Objects are held through shared pointers; a holder
// that replaces an object releases its hold on the old one.

// Leading and trailing blanks and control characters removed.
QString TrimText(const QString& text);

class TBankAccount {
public:
    static std::shared_ptr<TBankAccount> Create();

    int ID = -1;
    int AgentID = 0;
    QString IBAN;
    QString BankName;
    QString AccountNumber;
    QString BankCode;
    int Status = 0;

    // A text that differs from the stored IBAN before trimming makes the
    // account new (ID -1).
    void SetIBAN(const QString& value);
    void SetBankName(const QString& value);
    void SetBankCode(const QString& value);
    void SetAccountNumber(const QString& value);

    // Fills the account from a BANK_ACCOUNTS row, texts as stored.
    void LoadFromRow(const QSqlRecord& row);
    // Loads the row with this ID whatever its STATUS; -1 does nothing.
    // Throws EDatabaseError when no row has the ID.
    void LoadByID(int id);
    // Stored by party and IBAN; nothing happens when AgentID is below 0 or
    // both IBAN and account number are empty.
    void SaveToDB();
};

class TPaymentAgent {
public:
    static std::shared_ptr<TPaymentAgent> Create();
    static std::shared_ptr<TPaymentAgent> CreateWithType(TAgentType agentType);

    int ID = -1;
    TAgentType AgentType = TAgentType::None;
    QString Name;
    QString Address;
    QString Bulstat;
    QString EGN;
    QString Passport;
    QString LNC;
    std::shared_ptr<TBankAccount> BankAccount;

    void SetName(const QString& value);
    void SetAddress(const QString& value);
    void SetBulstat(const QString& value);
    void SetEGN(const QString& value);
    void SetPassport(const QString& value);
    void SetBankAccount(std::shared_ptr<TBankAccount> account);

    // Fills the party from a PAYMENT_AGENTS row, texts as stored.
    void LoadFromRow(const QSqlRecord& row);
    // Loads the row with this ID (deleted parties too); the account is not
    // touched. Throws EDatabaseError when no row has the ID.
    void LoadByID(int id);
    // Match-or-insert by name and type whatever the STATUS, then the account.
    // Joins the caller's transaction when there is one.
    void SaveToDB();
};

class TDetailRecord {
public:
    static std::shared_ptr<TDetailRecord> Create();

    int ID = -1;
    int MasterID = 0;
    QString Currency;
    double Amount = 0;
    QString AmountWords;
    QString PaymentReason;
    QString AdditionalInfo;
    int VnosnaDocType = 0;
    QString VnosnaDocNum;
    double VnosnaDocDate = 0;
    double VnosnaDocFrom = 0;
    double VnosnaDocTo = 0;
    QString Paragraf;
    QString VidPlashtane;

    void SetCurrency(const QString& value);
    void SetPaymentReason(const QString& value);
    void SetAdditionalInfo(const QString& value);
    void SetParagraf(const QString& value);
    void SetVnosnaDocNum(const QString& value);
    void SetVidPlashtane(const QString& value);
    void SetAmountWords(const QString& value);
    void SetAmount(double value);

    // Fills the line from a DETAIL_RECORDS row.
    void LoadFromRow(const QSqlRecord& row);
    // Stored only when the amount is above 0; dates of 0 become NULL.
    void SaveToDB();
};

class TMasterRecord {
public:
    static std::shared_ptr<TMasterRecord> Create();
    // Throws std::invalid_argument("Invalid document type.") outside 1 to 6.
    static std::shared_ptr<TMasterRecord> CreateWithType(TReportType reportType);

    int ID = -1;
    TReportType ReportType = TReportType::None;
    std::shared_ptr<TPaymentAgent> Issuer;
    int IssuerID = -1;
    QString IssuerName;
    QString IssuerIBAN;
    int IssuerAccountID = 0;
    QString IssuerBankName;
    QString IssuerBankBIC;
    QString IssuerBulstat;
    QString IssuerPayType;
    std::shared_ptr<TPaymentAgent> Receiver;
    int ReceiverID = -1;
    QString ReceiverName;
    int ReceiverAccountID = 0;
    QString ReceiverIBAN;
    QString ReceiverBankName;
    QString ReceiverBankBIC;
    QString ReceiverEGN;
    QString ReceiverPassport;
    QString ReceiverBulstat;
    QString ReceiverPayType;
    QString ZadName;
    QString ZadBulstat;
    QString ZadEGN;
    QString ZadLNC;
    QString PlateznaSistema;
    int Taksi = 0;
    double ActionDate = 0;
    QString KodDejnost;
    QString VidSebra;
    QString KodRazporeditel;
    QString VidValuta;
    double TotalAmount = 0;
    std::array<std::shared_ptr<TDetailRecord>, 4> Details;

    // Throws std::invalid_argument("Invalid document type.") outside 1 to 6.
    void SetReportType(TReportType reportType);
    void SetIssuer(std::shared_ptr<TPaymentAgent> agent);
    void SetReceiver(std::shared_ptr<TPaymentAgent> agent);
    std::shared_ptr<TDetailRecord> GetDetail(int index) const;
    void SetDetail(int index, std::shared_ptr<TDetailRecord> detail);

    void SetPlateznaSistema(const QString& value);
    void SetIssuerPayType(const QString& value);
    void SetReceiverPayType(const QString& value);
    void SetZadName(const QString& value);
    void SetZadBulstat(const QString& value);
    void SetZadEGN(const QString& value);
    void SetZadLNC(const QString& value);
    void SetKodDejnost(const QString& value);
    void SetVidSebra(const QString& value);
    void SetKodRazporeditel(const QString& value);
    void SetVidValuta(const QString& value);

    // Fills the document from a MASTER_RECORDS row, then its parties from the
    // directory and its lines.
    void LoadFromRow(const QSqlRecord& row);
    // Reads the stored document with its parties (directory data) and lines.
    // Throws EDatabaseError when no row has the ID.
    void LoadByID(int id);
    // Stores parties, the document row and its lines in one transaction. On
    // failure everything is rolled back, the record's IDs are as before the
    // save, and EDatabaseError carries the data layer's message.
    void SaveToDB();
};

// The amount as one digit word per digit of its integer part, then the cents.
QString AmountToDigitWords(double amount);

// The debug trace of the record saves; switched off, so nothing is written.
void LogDebug(const QString& message);

// The document on screen, owned by the main window.
extern std::shared_ptr<TMasterRecord> CurrentRecord;
// The logged-in user, set once at login.
extern int CurrentUserID;
extern QString CurrentUserName;
extern QString CurrentUserLongName;
extern bool IsAdmin;
