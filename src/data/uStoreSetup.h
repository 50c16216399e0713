#pragma once

#include <QSqlDatabase>
#include <QString>

// Creation of a new store: the schema of the connection's engine, the bank
// list and users. Each step throws EDatabaseError on failure.
void CreateSchema(const QSqlDatabase& db);
// Refuses a store that this program cannot use: a file that is no SQLite
// database, a database without the program's tables, or a text comparison
// that does not fold Cyrillic. databaseName names it
// in the message, which says what to do. Throws EDatabaseError.
void VerifyStore(const QSqlDatabase& db, const QString& databaseName);
// Whether the store's KFOLD folds the letter case of Cyrillic texts.
bool StoreFoldsCyrillic(const QSqlDatabase& db);
// Replaces the text functions of a PostgreSQL store with the schema's and
// rebuilds the indexes on them.
void RenewTextFunctions(const QSqlDatabase& db);
// Creates the indexes of the schema that an existing store lacks; an index
// that cannot be created now is left out (the store works without it). A
// unique index that an earlier version made without UNIQUE is made unique
// where the rows hold no twins; otherwise it stays as it was.
void AddMissingIndexes(const QSqlDatabase& db);
// Fills BANK_BIC from "BIC;BANK_NAME" lines (UTF-8, with a header line).
void LoadBankList(const QSqlDatabase& db, const QString& csvPath);
// Adds a user whose password is stored as an Argon2id hash; gives the ID.
// role and active are written as given, as the store keeps them.
int AddUser(const QSqlDatabase& db, const QString& userName, const QString& password, int role, int active,
            const QString& longName = {});
