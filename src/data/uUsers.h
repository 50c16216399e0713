#pragma once

#include "uCodes.h"

#include <QList>
#include <QString>

#include <optional>

// A row of USERS as the login reads it.
struct TUserRow {
    int ID = -1;
    QString UserName; // as stored
    QString LongName;
    TUserRole Role = TUserRole::User;
    int Active = 0; // NULL reads as 0
};

// The login's look-up: the first user, in ID order, whose USERNAME equals the
// typed name by the store's text comparison (whole value, untrimmed) and whose
// stored password hash accepts the typed password. Throws EDatabaseError.
std::optional<TUserRow> FindUser(const QString& userName, const QString& password);

// A row of the user administration's list.
struct TUserListRow {
    int ID = -1;
    QString UserName;
    TUserRole Role = TUserRole::User;
    int Active = 0;
    bool HasPassword = false; // PASSWORD holds a hash
};

// Every user, active or not, sorted by name by the store's text comparison
// (ties by ID). Throws EDatabaseError.
QList<TUserListRow> ListUsers();

// Whether a user other than exceptID (-1: any user) carries this name by the
// store's text comparison. The name is locked first until the caller's
// transaction ends, so that a user stored in it is the only one of the name.
// Throws EDatabaseError.
bool UserNameTaken(const QString& userName, int exceptID);

// What the administration writes into a user's row. Without a password hash
// the stored one stays as it is (a new row then has none).
struct TUserEntry {
    QString UserName;
    std::optional<QString> PasswordHash;
    TUserRole Role = TUserRole::User;
    bool Active = true;
};
// Both throw EDatabaseError; LONGNAME is left alone.
int InsertUser(const TUserEntry& entry);
void UpdateUser(int id, const TUserEntry& entry);

// The own password change: the logged-in user's row is the one with his ID
// that still carries his name (store comparison), so a user renamed since his
// login never reaches another user's row.
enum class TPasswordCheck { NoSuchUser, Wrong, Right };
TPasswordCheck CheckUserPassword(int id, const QString& userName, const QString& password);
// Stores a new hash for the row. Throws EDatabaseError.
void SetUserPassword(int id, const QString& password);
