#pragma once

#include "uCodes.h"
#include "uPagedQueryModel.h"

#include <QList>
#include <QString>
#include <QVariantList>

// The store side of the payment parties page and the bank accounts dialog:
// their lists, duplicate checks and row writes. Every value is bound; every
// failure is thrown as EDatabaseError with the engine's text.

// A read-only list over one query, re-read on Refresh(). Rows are fetched as
// the view needs them; the helpers below fetch further when they must.
class TDirectoryListModel : public TPagedQueryModel {
    Q_OBJECT
public:
    using TPagedQueryModel::TPagedQueryModel;

    // Every row of the query, fetched now.
    int AllRowCount();
    // The ID of a row, -1 outside the list.
    int IDAt(int row) const;
    // The row holding the ID, -1 when the list does not hold it: counts the
    // rows before it instead of reading the list up to it; the list then
    // reaches that row, and the rows shown are read.
    int RowOfID(int id);
    int Column(const char* name) const;
    // A column's text in a row; NULL reads as the empty text.
    QString TextAt(int row, const char* column) const;
    int IntAt(int row, const char* column) const;
};

// The page's own view of PAYMENT_AGENTS: the live parties of one type,
// sorted by name.
class TAgentsListModel : public TDirectoryListModel {
    Q_OBJECT
public:
    using TDirectoryListModel::TDirectoryListModel;
    void Open(TAgentType agentType);
};

// The dialog's own view of BANK_ACCOUNTS: every account of one party, active
// or not, in the order they were stored.
class TAccountsListModel : public TDirectoryListModel {
    Q_OBJECT
public:
    using TDirectoryListModel::TDirectoryListModel;
    void Open(int agentID);
};

// What the parties page writes of a party (already trimmed).
struct TAgentFields {
    QString Name;
    QString Address;
    QString Bulstat;
    QString EGN;
    QString LNC;
};

// Whether a party of the type other than exceptID has the name, by the
// store's text comparison, deleted parties included. A NULL name counts as
// the empty one. The name is locked first, under the document save's key,
// until the caller's transaction ends, so that a party stored in it is the
// only one of the name.
bool AgentNameTaken(TAgentType agentType, const QString& name, int exceptID);
// Inserts a live party of the type; gives its ID. AGENT_PASSPORT stays empty.
int InsertAgent(TAgentType agentType, const TAgentFields& fields);
// Rewrites the party's texts and makes it live; type and identity document
// number stay as stored.
void UpdateAgent(int id, const TAgentFields& fields);
// Marks the party deleted; the row and its accounts stay.
void DeleteAgent(int id);

// What the accounts dialog writes of an account (texts already trimmed).
struct TAccountFields {
    QString IBAN;
    QString BankName;
    QString BankCode;
    bool Active = true;
};

// Locks an IBAN among the parties of the type until the caller's transaction
// ends, so that one session at a time looks it up across them and stores it.
void LockIBANOfType(TAgentType agentType, const QString& iban);
// Locks an IBAN of the party for storing it: first among the parties of its
// type, then under the party's key that the document save stores it by. Call
// it before the look-up that precedes storing the IBAN.
// Every save takes its keys in one order: of a party its name, the IBAN among
// its type, its own IBAN; a document's sender before its recipient. So no two
// saves can each hold a key that the other waits for.
void LockAccountKey(TAgentType agentType, int agentID, const QString& iban);
// The parties of the type that hold the IBAN, by the store's text comparison,
// whatever the STATUS of account or party: one AGENT_ID per account found.
QList<int> qCheckIBAN(const QString& iban, TAgentType atype);
// Inserts an account of the party; gives its ID. ACCOUNT_NUMBER and
// ACCOUNT_TYPE stay empty.
int InsertAccount(int agentID, const TAccountFields& fields);
// Rewrites IBAN, bank name, BIC and STATUS; the party and the other columns stay.
void UpdateAccount(int id, const TAccountFields& fields);
