/*
 * Reads and writes USERS rows through DM for the login, the user administration and a user's own
 * password change. Every name match compares KFOLD of the stored name with KFOLD of the given one,
 * so the look-up, the list's order and the taken-name check all use the same comparison. Passwords
 * are never compared as text: VerifyPassword tests a typed password against the stored hash, and
 * SetUserPassword stores what HashPassword returns. UserNameTaken takes its lock before it reads,
 * so the caller's insert or update must follow it inside the same transaction.
 */
#include "uUsers.h"

#include "PasswordHash.h"
#include "uDM.h"

#include <QSqlQuery>

std::optional<TUserRow> FindUser(const QString& userName, const QString& password)
{
    // Several rows can share a folded name, so all of them are read, ordered by ID, and the first
    // whose hash accepts the password wins.
    const TRows users = DM->Select(QStringLiteral("SELECT ID, USERNAME, PASSWORD, LONGNAME, ROLE, ACTIVE FROM USERS "
                                                  "WHERE KFOLD(USERNAME) = KFOLD(?) ORDER BY ID"),
                                   {userName});
    // A row whose hash rejects the password is skipped and the search goes on. When no row
    // accepts, the result is nullopt, with no difference between an unknown name and a wrong
    // password.
    for (const QVariantList& user : users.Values) {
        if (!VerifyPassword(password, TextOf(user.value(2))))
            continue;
        TUserRow row;
        row.ID = IntOf(user.value(0));
        row.UserName = TextOf(user.value(1));
        row.LongName = TextOf(user.value(3));
        row.Role = UserRoleOfCode(IntOf(user.value(4)));
        row.Active = IntOf(user.value(5));
        return row;
    }
    return std::nullopt;
}

QList<TUserListRow> ListUsers()
{
    // Names that are equal under KFOLD are ordered by the raw name and then by ID, so the list
    // keeps a fixed order.
    QSqlQuery q = DM->Exec(QStringLiteral("SELECT ID, USERNAME, ROLE, ACTIVE, PASSWORD FROM USERS "
                                          "ORDER BY KFOLD(USERNAME), USERNAME, ID"));
    QList<TUserListRow> rows;
    while (q.next()) {
        TUserListRow row;
        row.ID = IntOf(q.value(0));
        row.UserName = TextOf(q.value(1));
        row.Role = UserRoleOfCode(IntOf(q.value(2)));
        row.Active = IntOf(q.value(3));
        // An empty PASSWORD counts as having no password.
        row.HasPassword = !TextOf(q.value(4)).isEmpty();
        rows.append(row);
    }
    return rows;
}

bool UserNameTaken(const QString& userName, int exceptID)
{
    // The lock comes before the select, so a second session checking the same name waits instead
    // of also finding it free.
    DM->LockKey(QStringLiteral("USERS"), 0, userName);
    return !DM->Select(QStringLiteral("SELECT ID FROM USERS WHERE KFOLD(USERNAME) = KFOLD(?) AND ID <> ? LIMIT 1"),
                       {userName, exceptID})
                .Values.isEmpty();
}

int InsertUser(const TUserEntry& entry)
{
    // Without a hash, a NULL is bound for PASSWORD. LONGNAME gets an empty QString.
    return DM->InsertReturningID(
        QStringLiteral("INSERT INTO USERS (USERNAME, PASSWORD, ROLE, ACTIVE, LONGNAME) VALUES (?, ?, ?, ?, ?)"),
        {entry.UserName, entry.PasswordHash ? QVariant(*entry.PasswordHash) : QVariant(), CodeOf(entry.Role),
         entry.Active ? 1 : 0, QString()});
}

void UpdateUser(int id, const TUserEntry& entry)
{
    // Two statements are used so that an entry without a hash never touches the PASSWORD column.
    if (entry.PasswordHash)
        DM->Write(QStringLiteral("UPDATE USERS SET USERNAME = ?, PASSWORD = ?, ACTIVE = ?, ROLE = ? WHERE ID = ?"),
                  {entry.UserName, *entry.PasswordHash, entry.Active ? 1 : 0, CodeOf(entry.Role), id});
    else
        DM->Write(QStringLiteral("UPDATE USERS SET USERNAME = ?, ACTIVE = ?, ROLE = ? WHERE ID = ?"),
                  {entry.UserName, entry.Active ? 1 : 0, CodeOf(entry.Role), id});
}

TPasswordCheck CheckUserPassword(int id, const QString& userName, const QString& password)
{
    QSqlQuery q = DM->Exec(QStringLiteral("SELECT PASSWORD FROM USERS WHERE ID = ? AND KFOLD(USERNAME) = KFOLD(?)"),
                           {id, userName});
    if (!q.next())
        return TPasswordCheck::NoSuchUser;
    // Only a row that matches both ID and name gets to the hash test; otherwise the result is
    // NoSuchUser.
    return VerifyPassword(password, TextOf(q.value(0))) ? TPasswordCheck::Right : TPasswordCheck::Wrong;
}

void SetUserPassword(int id, const QString& password)
{
    DM->Write(QStringLiteral("UPDATE USERS SET PASSWORD = ? WHERE ID = ?"), {HashPassword(password), id});
}
