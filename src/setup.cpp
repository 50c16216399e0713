// Prepares a working folder for the program: the data link file (SQLite
// beside the program unless one exists already), the database's schema, the
// bank list and a first administrator, and an empty img/ folder. A database
// that holds the schema already is brought to this program's version, as a
// start-up of the program would, and told what was done.

#include "DataLink.h"
#include "EDatabaseError.h"
#include "SafeFile.h"
#include "uCodes.h"
#include "uDM.h"
#include "uStoreSetup.h"
#include "uStoreUpgrade.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTextStream>

namespace {

bool HasSchema(const TDM& dm)
{
    QSqlQuery q(dm.Database());
    return q.exec(QStringLiteral("SELECT COUNT(*) FROM USERS"));
}

void TellUpgrade(QTextStream& out, const QString& database, const TUpgradeReport& report, bool switchedToLog)
{
    if (switchedToLog)
        out << "The database " << database << " now keeps SQLite's write-ahead log (journal_mode WAL): lists are "
            << "read beside another clerk's save.\n";
    if (report.done.isEmpty() && report.waiting.empty() && report.stoppedAt.isEmpty()) {
        if (switchedToLog)
            return;
        out << "The database " << database << " holds the schema already and is kept.\n";
        return;
    }
    if (!report.done.isEmpty() || report.from != report.to)
        out << "The database " << database << " was upgraded from version " << report.from << " to version "
            << report.to << "; steps done: "
            << (report.done.isEmpty() ? QStringLiteral("none") : report.done.join(QStringLiteral(", "))) << ".\n";
    for (const TUpgradeReport::TWaiting& waiting : report.waiting) {
        out << "The step \"" << waiting.step << "\" waits: the rows on each line below share the name that it "
            << "keeps unique. Merge them (move the documents to one, then delete or rename the others) and run "
            << "kelvaron-setup again to finish it.\n";
        for (const QString& line : waiting.blockers)
            out << "  " << line << "\n";
    }
    if (!report.stoppedAt.isEmpty())
        out << "The step \"" << report.stoppedAt << "\" could not be done now: " << report.stopReason
            << "\nThe database works without it; it is tried again at the next start-up of the program or run "
            << "of kelvaron-setup.\n";
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    // The one argument is a folder; an option such as --help is not one to make.
    if (args.size() != 2 || args[1].startsWith(QLatin1Char('-'))) {
        err << "usage: kelvaron-setup FOLDER\n";
        return 2;
    }
    const QDir folder(QDir(args[1]).absolutePath());
    if (!QDir().mkpath(folder.path()) || !QDir().mkpath(folder.filePath(QStringLiteral("img")))) {
        err << "Cannot create " << folder.path() << "\n";
        return 1;
    }
    const QString udl = folder.filePath(QStringLiteral("connection.udl"));
    QString createdFile;
    try {
        if (!QFile::exists(udl)) {
            TDataLink link;
            link.engine = TDataLink::Engine::SQLite;
            link.database = QStringLiteral("kelvaron.db");
            WriteDataLink(udl, link);
        }
        const TDataLink link = ReadDataLink(udl, folder.path());
        if (link.engine == TDataLink::Engine::SQLite && !QFile::exists(link.database)) {
            // SQLite opens only existing files; an empty one is a new store,
            // its owner's only, as are the journals SQLite makes beside it.
            QString error;
            if (!CreatePrivateFile(link.database, &error)) {
                err << "Cannot create " << error << "\n";
                return 1;
            }
            createdFile = link.database;
        }

        TDM dm;
        dm.Connect(link);
        if (HasSchema(dm)) {
            TellUpgrade(out, link.database, dm.LastUpgrade(), dm.SwitchedToWriteAheadLog());
            if (!StoreFoldsCyrillic(dm.Database())) {
                TTransaction tx;
                RenewTextFunctions(dm.Database());
                tx.Commit();
                out << "The text functions of " << link.database
                    << " were renewed: letter case of Cyrillic now folds.\n";
            }
            return 0;
        }
        TTransaction tx;
        CreateSchema(dm.Database());
        LoadBankList(dm.Database(), QStringLiteral(":/db/bank_bic.csv"));
        AddUser(dm.Database(), QStringLiteral("admin"), QStringLiteral("admin"), CodeOf(TUserRole::Admin), 1,
                QStringLiteral("Администратор"));
        tx.Commit();
        out << "Prepared " << link.database << " with the first administrator: user admin, password admin.\n";
    } catch (const EDatabaseError& e) {
        if (!createdFile.isEmpty())
            QFile::remove(createdFile);
        err << e.Message() << "\n";
        return 1;
    }
    return 0;
}
