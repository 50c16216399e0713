#pragma once

#include "DataLink.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>

// Opens the database that a data link names under the given Qt connection
// name. On SQLite it registers the store's text functions on the connection:
//   KFOLD(text)            the text case-folded (Latin and Cyrillic alike)
//   KCONTAINS(text, part)  1 when text contains part, ignoring case
// PostgreSQL gets the same two functions from its schema, so every query of
// the program is written once for both engines. Throws EDatabaseError.
QSqlDatabase OpenStore(const TDataLink& link, const QString& connectionName);

// Readers go on beside a writer: with SQLite's write-ahead log a list is
// read while another clerk's save runs, instead of waiting for it. The mode
// is kept in the file, so it is set once for a store and holds for every
// program that opens it; the log and its index lie beside the file, with the
// file's own mode. A folder the program cannot write to could not hold them:
// there the store keeps its rollback journal. Only for a store known to be
// the program's; nothing on PostgreSQL. True when it switched the file now.
bool UseWriteAheadLog(const QSqlDatabase& db, const QString& file);

// Registers KFOLD and KCONTAINS on an open SQLite connection.
void RegisterTextFunctions(const QSqlDatabase& db);

// The store's one text comparison, as the functions above compute it.
QString FoldText(const QString& text);

bool IsPostgres(const QSqlDatabase& db);

// Whether SQLite gave up waiting for other connections' writes to the file.
bool IsSQLiteBusy(const QSqlError& error);

// Whether the connection to a PostgreSQL server is gone (the server was
// restarted or stopped, or the session was ended), as the connection or the
// error of its last statement tells; never for SQLite.
bool ConnectionBroken(const QSqlDatabase& db, const QSqlError& lastError = {});

// Reads a query past its last row, which ends its statement. Outside a
// transaction that is where the engine commits a statement that writes and
// returns rows: false when it failed there (the query's lastError()), and
// then nothing of the statement was stored.
bool RunToEnd(QSqlQuery& query);
