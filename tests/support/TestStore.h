#pragma once

#include "uDM.h"

#include <QTemporaryDir>

#include <memory>

// A fresh, empty store for one test program, on the engine that
// KELVARON_TEST_ENGINE names ("sqlite", the default, or "postgres"), with the
// schema and bank list of a new database. It connects its own TDM, which
// becomes the global DM. The PostgreSQL server is the one that KELVARON_PG_HOST,
// KELVARON_PG_PORT and KELVARON_PG_USER name (defaults 127.0.0.1, 54329,
// postgres); each store gets a database of its own, dropped at the end.
class TTestStore {
public:
    TTestStore();
    ~TTestStore();

    static bool UsePostgres();
    TDataLink Link() const { return m_link; }
    // The folder that holds the SQLite file; also a scratch program folder.
    QString Folder() const { return m_dir.path(); }
    // Writes a connection.udl for this store into a folder.
    void WriteLinkFile(const QString& folder) const;
    // Empties every table (bank list included) but keeps the schema.
    void Clear();

    TDM& dm() { return *m_dm; }

    // The PostgreSQL server of the tests, without a database.
    static TDataLink ServerLink();

private:
    QTemporaryDir m_dir;
    TDataLink m_link;
    std::unique_ptr<TDM> m_dm;
};

// A PostgreSQL database of its own on the test server, dropped at the end, for
// a test that needs one unlike the fresh store: no tables, or another locale.
// options follow CREATE DATABASE ... TEMPLATE template0, e.g. "LC_CTYPE 'C'".
class TScratchDatabase {
public:
    explicit TScratchDatabase(const QString& options = QStringLiteral("LC_COLLATE 'C.UTF-8' LC_CTYPE 'C.UTF-8'"),
                              const TDataLink& server = TTestStore::ServerLink());
    ~TScratchDatabase();
    TDataLink Link() const { return m_link; }
    TScratchDatabase(const TScratchDatabase&) = delete;
    TScratchDatabase& operator=(const TScratchDatabase&) = delete;

private:
    TDataLink m_link;
};
