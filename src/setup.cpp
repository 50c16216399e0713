// Prepares a working folder for the program: the data link file, a new SQLite
// database with the schema, the bank list and a first administrator, and an
// empty img/ folder. An existing database is left as it is.

#include "DataLink.h"
#include "EDatabaseError.h"
#include "uDM.h"
#include "uStoreSetup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        err << "usage: kelvaron-setup FOLDER\n";
        return 2;
    }
    const QDir folder(QDir(args[1]).absolutePath());
    if (!QDir().mkpath(folder.path()) || !QDir().mkpath(folder.filePath(QStringLiteral("img")))) {
        err << "Cannot create " << folder.path() << "\n";
        return 1;
    }
    const QString dbFile = folder.filePath(QStringLiteral("kelvaron.db"));
    const QString udl = folder.filePath(QStringLiteral("connection.udl"));
    try {
        if (!QFile::exists(udl)) {
            TDataLink link;
            link.engine = TDataLink::Engine::SQLite;
            link.database = QStringLiteral("kelvaron.db");
            WriteDataLink(udl, link);
        }
        if (QFile::exists(dbFile)) {
            out << "The database " << dbFile << " exists and is kept.\n";
            return 0;
        }
        {
            QSqlDatabase create = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("create"));
            create.setDatabaseName(dbFile);
            if (!create.open()) {
                err << "Cannot create " << dbFile << "\n";
                return 1;
            }
            create.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("create"));

        TDM dm;
        TDataLink link;
        link.engine = TDataLink::Engine::SQLite;
        link.database = dbFile;
        dm.Connect(link);
        TTransaction tx;
        CreateSchema(dm.ADOConnection());
        LoadBankList(dm.ADOConnection(), QStringLiteral(":/db/bank_bic.csv"));
        AddUser(dm.ADOConnection(), QStringLiteral("admin"), QStringLiteral("admin"), 1, 1, QStringLiteral("Администратор"));
        tx.Commit();
        out << "Created " << dbFile << " with the first administrator: user admin, password admin.\n";
    } catch (const EDatabaseError& e) {
        QFile::remove(dbFile);
        err << e.Message() << "\n";
        return 1;
    }
    return 0;
}
