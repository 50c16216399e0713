#pragma once

#include "uDM.h"
#include "uResources.h"

#include <QSqlQuery>
#include <QString>

// What the recording boxes note for an error box of the catalogue.
inline QString ErrorShown(TRes key)
{
    return QStringLiteral("error: ") + ResStr(key);
}

// The PASSWORD column of a user row as stored.
inline QString StoredHash(int id)
{
    QSqlQuery q = DM->Exec(QStringLiteral("SELECT PASSWORD FROM USERS WHERE ID = ?"), {id});
    return q.next() ? TextOf(q.value(0)) : QStringLiteral("<no row>");
}
