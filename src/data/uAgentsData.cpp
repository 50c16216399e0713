/*
 * Implements the store side of the parties page and the accounts dialog: paged list models over
 * PAYMENT_AGENTS and BANK_ACCOUNTS, and free functions that look up, lock, insert, rewrite and
 * mark parties and accounts deleted through DM. Text look-ups go through TextMatch, which appends
 * its value to the caller's bind list so that placeholders and values stay in step. Writes that
 * must hit one row count the rows changed and throw RowMissing when none was. Callers take the
 * matching LockKey before a duplicate check or IBAN look-up, inside their own transaction, so that
 * the check and the write that follows it see no rival insert between them.
 */
#include "uAgentsData.h"

#include "EDatabaseError.h"
#include "uDM.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// The store's text comparison of a column with a value. Other writers may
// leave NULL for an empty text, so an empty value matches NULL as well.
QString TextMatch(const QString& column, const QString& value, QVariantList& binds)
{
    // An empty value binds nothing, so the bind list gets no entry for this clause and the
    // caller's later placeholders keep their positions.
    if (value.isEmpty())
        return QStringLiteral("(%1 IS NULL OR %1 = '')").arg(column);
    binds << value;
    return QStringLiteral("KFOLD(%1) = KFOLD(?)").arg(column);
}

} // namespace

// ------------------------------------------------------- TDirectoryListModel

int TDirectoryListModel::AllRowCount()
{
    // FetchedMore is called until it reports no further rows, so that rowCount below counts the
    // whole query rather than the rows fetched so far.
    while (FetchedMore()) {
    }
    return rowCount();
}

int TDirectoryListModel::IDAt(int row) const
{
    // The bound is the rows fetched so far; a row past them reads as -1 even if the query holds
    // it.
    if (row < 0 || row >= rowCount())
        return -1;
    return IntAt(row, "ID");
}

int TDirectoryListModel::RowOfID(int id)
{
    return LocateID(id);
}

int TDirectoryListModel::Column(const char* name) const
{
    // QSqlRecord::indexOf gives -1 for a column the query does not select.
    return record().indexOf(QLatin1String(name));
}

QString TDirectoryListModel::TextAt(int row, const char* column) const
{
    return TextOf(data(index(row, Column(column))));
}

int TDirectoryListModel::IntAt(int row, const char* column) const
{
    return IntOf(data(index(row, Column(column))));
}

void TAgentsListModel::Open(TAgentType agentType)
{
    // The live parties of one type by the store's comparison of their names,
    // so that both engines list alike, then by the name as stored, then by
    // ID; a NULL name sorts as the empty one. IX_AGENTS_LIST holds this order.
    OpenQuery({QStringLiteral("ID, AGENT_NAME, AGENT_TYPE, AGENT_BULSTAT, AGENT_EGN, AGENT_PASSPORT, AGENT_ADDRESS, "
                              "AGENT_LNC, STATUS"),
               QStringLiteral("FROM PAYMENT_AGENTS"),
               QStringLiteral("STATUS = 0 AND AGENT_TYPE = ?"),
               {CodeOf(agentType)},
               {{QStringLiteral("KFOLD(COALESCE(AGENT_NAME, ''))")},
                {QStringLiteral("COALESCE(AGENT_NAME, '')")},
                {QStringLiteral("ID")}}});
}

void TAccountsListModel::Open(int agentID)
{
    // Accounts are sorted by ID alone, with no STATUS filter, so inactive accounts are listed too.
    OpenQuery({QStringLiteral("ID, AGENT_ID, ACCOUNT_TYPE, IBAN, BANK_NAME, BANK_CODE, ACCOUNT_NUMBER, STATUS"),
               QStringLiteral("FROM BANK_ACCOUNTS"),
               QStringLiteral("AGENT_ID = ?"),
               {agentID},
               {{QStringLiteral("ID")}}});
}

// ------------------------------------------------------------------ parties

bool AgentNameTaken(TAgentType agentType, const QString& name, int exceptID)
{
    // The lock comes before the SELECT so that no other session can store the same name between
    // this check and the caller's insert.
    DM->LockKey(QStringLiteral("PAYMENT_AGENTS"), CodeOf(agentType), name);
    // The bind order is type, then exceptID, then the name that TextMatch appends, matching the
    // order of the three placeholders.
    QVariantList binds{CodeOf(agentType), exceptID};
    const QString match = TextMatch(QStringLiteral("AGENT_NAME"), name, binds);
    // There is no STATUS condition, so deleted parties block a name as well; LIMIT 1 because only
    // whether a row exists matters.
    return !DM->Select(QStringLiteral("SELECT ID FROM PAYMENT_AGENTS WHERE AGENT_TYPE = ? AND ID <> ? AND ") + match
                           + QStringLiteral(" LIMIT 1"),
                       binds)
                .Values.isEmpty();
}

int InsertAgent(TAgentType agentType, const TAgentFields& fields)
{
    return DM->InsertReturningID(QStringLiteral(
                                     "INSERT INTO PAYMENT_AGENTS (AGENT_TYPE, AGENT_NAME, AGENT_ADDRESS, "
                                     "AGENT_BULSTAT, AGENT_EGN, AGENT_LNC, STATUS) VALUES (?, ?, ?, ?, ?, ?, 0)"),
                                 {CodeOf(agentType), fields.Name, fields.Address, fields.Bulstat, fields.EGN,
                                  fields.LNC});
}

void UpdateAgent(int id, const TAgentFields& fields)
{
    const int changed =
        DM->Write(QStringLiteral("UPDATE PAYMENT_AGENTS SET AGENT_NAME = ?, AGENT_ADDRESS = ?, AGENT_BULSTAT = ?, "
                                 "AGENT_EGN = ?, AGENT_LNC = ?, STATUS = 0 WHERE ID = ?"),
                  {fields.Name, fields.Address, fields.Bulstat, fields.EGN, fields.LNC, id});
    // Zero rows changed means no row has this ID; the same check guards DeleteAgent and
    // UpdateAccount.
    if (changed == 0)
        throw RowMissing("PAYMENT_AGENTS", id);
}

void DeleteAgent(int id)
{
    // Only STATUS changes, so the party's name still counts in AgentNameTaken and its accounts
    // still count in qCheckIBAN.
    const int changed = DM->Write(QStringLiteral("UPDATE PAYMENT_AGENTS SET STATUS = 1 WHERE ID = ?"), {id});
    if (changed == 0)
        throw RowMissing("PAYMENT_AGENTS", id);
}

// ------------------------------------------------------------ bank accounts

void LockIBANOfType(TAgentType agentType, const QString& iban)
{
    DM->LockKey(QStringLiteral("IBAN_OF_TYPE"), CodeOf(agentType), iban);
}

void LockAccountKey(TAgentType agentType, int agentID, const QString& iban)
{
    // The type-wide IBAN lock is taken before the party's own key, keeping every save's lock order
    // the same.
    LockIBANOfType(agentType, iban);
    DM->LockKey(QStringLiteral("BANK_ACCOUNTS"), agentID, iban);
}

QList<int> qCheckIBAN(const QString& iban, TAgentType atype)
{
    QVariantList binds{CodeOf(atype)};
    const QString match = TextMatch(QStringLiteral("B.IBAN"), iban, binds);
    // The join has no STATUS condition and yields one row per matching account, so a party holding
    // the IBAN on two accounts appears twice.
    const TRows rows = DM->Select(QStringLiteral("SELECT B.AGENT_ID, B.IBAN, P.AGENT_TYPE "
                                                 "FROM BANK_ACCOUNTS B, PAYMENT_AGENTS P "
                                                 "WHERE P.ID = B.AGENT_ID AND P.AGENT_TYPE = ? AND ")
                                      + match + QStringLiteral(" ORDER BY B.ID"),
                                  binds);
    QList<int> holders;
    for (const QVariantList& row : rows.Values)
        holders.append(IntOf(row.value(0)));
    return holders;
}

int InsertAccount(int agentID, const TAccountFields& fields)
{
    return DM->InsertReturningID(QStringLiteral(
                                     "INSERT INTO BANK_ACCOUNTS (AGENT_ID, IBAN, BANK_NAME, BANK_CODE, STATUS) "
                                     "VALUES (?, ?, ?, ?, ?)"),
                                 {agentID, fields.IBAN, fields.BankName, fields.BankCode, fields.Active ? 0 : 1});
}

void UpdateAccount(int id, const TAccountFields& fields)
{
    const int changed =
        DM->Write(QStringLiteral("UPDATE BANK_ACCOUNTS SET IBAN = ?, BANK_NAME = ?, BANK_CODE = ?, STATUS = ? "
                                 "WHERE ID = ?"),
                  {fields.IBAN, fields.BankName, fields.BankCode, fields.Active ? 0 : 1, id});
    if (changed == 0)
        throw RowMissing("BANK_ACCOUNTS", id);
}
