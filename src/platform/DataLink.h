#pragma once

#include <QString>

// What the data link file names: the engine and the database it opens.
struct TDataLink {
    enum class Engine { SQLite, PostgreSQL };
    Engine engine = Engine::SQLite;
    QString database; // SQLite: file path (absolute once resolved); PostgreSQL: database name
    QString host;
    int port = 5432;
    QString user;
    QString password;
};

// Reads a data link file ("[oledb]", a comment, then "Key=Value;..." in
// UTF-8 or UTF-16 with a byte order mark). A relative SQLite path is taken
// from baseDir. Throws EDatabaseError with a clear message when the file is
// missing, unreadable or names an unknown engine.
TDataLink ReadDataLink(const QString& path, const QString& baseDir);

// Parses the connection string itself (the part after the header lines).
TDataLink ParseConnectionString(const QString& text, const QString& baseDir);

// Writes a data link file in UTF-8 (used by the set-up).
void WriteDataLink(const QString& path, const TDataLink& link);
