#pragma once

#include <QString>

#include <optional>

// A row of USERS as the login reads it.
struct TUserRow {
    int ID = -1;
    QString UserName;   // as stored
    QString LongName;
    int Role = 0;
    int Active = 0;     // NULL reads as 0
};

// The login's look-up: the first user, in ID order, whose USERNAME equals the
// typed name by the store's text comparison (whole value, untrimmed) and whose
// stored password hash accepts the typed password. Throws EDatabaseError.
std::optional<TUserRow> FindUser(const QString& userName, const QString& password);
