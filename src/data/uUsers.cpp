#include "uUsers.h"

#include "PasswordHash.h"
#include "uDM.h"

#include <QSqlQuery>

std::optional<TUserRow> FindUser(const QString& userName, const QString& password)
{
    QSqlQuery q = DM->Exec(QStringLiteral("SELECT ID, USERNAME, PASSWORD, LONGNAME, ROLE, ACTIVE FROM USERS "
                                          "WHERE KFOLD(USERNAME) = KFOLD(?) ORDER BY ID"),
                           {userName});
    while (q.next()) {
        if (!VerifyPassword(password, TextOf(q.value(2))))
            continue;
        TUserRow row;
        row.ID = IntOf(q.value(0));
        row.UserName = TextOf(q.value(1));
        row.LongName = TextOf(q.value(3));
        row.Role = IntOf(q.value(4));
        row.Active = IntOf(q.value(5));
        return row;
    }
    return std::nullopt;
}
