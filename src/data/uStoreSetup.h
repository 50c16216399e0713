#pragma once

#include <QSqlDatabase>
#include <QString>

// Creation of a new store: the schema of the connection's engine, recorded at
// the latest version, the bank list and users. Each step throws
// EDatabaseError on failure.
void CreateSchema(const QSqlDatabase& db);
// Refuses a store that this program cannot use: a file that is no SQLite
// database or a database without the program's tables. databaseName names it
// in the message, which says what to do. Throws EDatabaseError.
void VerifyStore(const QSqlDatabase& db, const QString& databaseName);
// Refuses a store whose text comparison does not fold Cyrillic.
void VerifyStoreFolds(const QSqlDatabase& db, const QString& databaseName);
// Whether the store's KFOLD folds the letter case of Cyrillic texts.
bool StoreFoldsCyrillic(const QSqlDatabase& db);
// Replaces the text functions of a PostgreSQL store with the schema's and
// rebuilds the indexes on them.
void RenewTextFunctions(const QSqlDatabase& db);
// Creates those of the schema's indexes of the names that the store lacks; a
// name that this engine's schema has not is passed over.
void AddMissingIndexes(const QSqlDatabase& db, const QStringList& names);
// Makes the schema's unique index of the name: creates it, or makes anew
// one that an earlier version made without UNIQUE. Fails where rows hold
// twins.
void MakeIndexUnique(const QSqlDatabase& db, const QString& name);
// Fills BANK_BIC from "BIC;BANK_NAME" lines (UTF-8, with a header line).
void LoadBankList(const QSqlDatabase& db, const QString& csvPath);
// Adds a user whose password is stored as an Argon2id hash; gives the ID.
// role and active are written as given, as the store keeps them.
int AddUser(const QSqlDatabase& db, const QString& userName, const QString& password, int role, int active,
            const QString& longName = {});
