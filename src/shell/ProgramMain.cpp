#include "ProgramMain.h"

#include "MessageBoxes.h"
#include "SingleInstance.h"
#include "uBusinessObjects.h"
#include "uConfig.h"
#include "uDM.h"
#include "uLoginDlg.h"
#include "uMain.h"
#include "uQtTexts.h"
#include "uReportErrors.h"
#include "uResources.h"
#include "uUsers.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

#include <exception>
#include <optional>

namespace {

constexpr int kMaxLoginAttempts = 3;

// Writes settings.ini at an end without a main window; a failure to write is
// told but does not change the exit code.
void SaveSettingsAtEnd(const QString& programDir, TMessageBoxes& boxes)
{
    RunReportingErrors(nullptr, boxes, TRes::OpSavingSettings, [&] { SaveSettings(programDir); });
}

// The login loop: at most three failed attempts; Cancel ends it at once.
// Leaves the name typed last in LastUser whatever the outcome.
std::optional<TUserRow> Login(TMessageBoxes& boxes)
{
    TfmLoginDlg fmLoginDlg;
    fmLoginDlg.edUserName->setText(LastUser);
    if (LastUser.isEmpty())
        fmLoginDlg.edUserName->setFocus();
    else
        fmLoginDlg.edPassword->setFocus();

    std::optional<TUserRow> found;
    int attempts = 0;
    while (!found && attempts < kMaxLoginAttempts) {
        if (fmLoginDlg.exec() != QDialog::Accepted)
            break;
        // Both texts exactly as typed: a blank is part of the name or password.
        // A store that fails here ends the login like a Cancel.
        if (!RunReportingErrors(&fmLoginDlg, boxes, TRes::OpLoggingIn, [&] {
                found = FindUser(fmLoginDlg.edUserName->text(), fmLoginDlg.edPassword->text());
            }))
            break;
        if (found && found->Active == 0) {
            ++attempts;
            found.reset();
            boxes.ShowError(&fmLoginDlg, ResStr(TRes::UserDeactivated));
        } else if (!found) {
            ++attempts;
            boxes.ShowError(&fmLoginDlg, ResStr(TRes::WrongUserPassword));
        }
    }
    LastUser = fmLoginDlg.edUserName->text();
    return found;
}

} // namespace

int RunProgram(const QString& programDir, TMessageBoxes& boxes)
{
    QApplication::setApplicationName(QStringLiteral("Келварон"));
    TQtTexts qtTexts;
    QCoreApplication::installTranslator(&qtTexts);

    TDM dm;
    try {
        dm.ConnectFromFile(programDir);
    } catch (const std::exception& e) {
        // Not a slot's failure: the store's own text in a plain box, then the
        // program's message, and the program ends.
        boxes.ShowPlain(nullptr, QString::fromUtf8(e.what()));
        boxes.ShowError(nullptr, ResStr(TRes::NoDbConnection));
        return 1;
    }

    LoadSettings(programDir);
    LoadFormsConfig(programDir);

    const std::optional<TUserRow> user = Login(boxes);
    if (!user) {
        SaveSettingsAtEnd(programDir, boxes);
        return 0;
    }
    CurrentUserID = user->ID;
    CurrentUserName = user->UserName;
    CurrentUserLongName = user->LongName;
    IsAdmin = user->Role == TUserRole::Admin;

    // A second copy ends here, after its login, without writing settings.ini;
    // the running copy comes to the front.
    TSingleInstance instance(InstanceKey(programDir));
    if (!instance.Claim(QCoreApplication::arguments()))
        return 0;

    TfmMain fmMain(boxes, programDir);
    QObject::connect(&instance, &TSingleInstance::Activated, &fmMain, &TfmMain::BringToFront);
    fmMain.show();
    fmMain.BringToFront();
    QApplication::exec();
    return 0;
}

QString InstanceKey(const QString& programDir)
{
    const QString programFile = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    return TSingleInstance::KeyOfProgram(QDir(programDir).filePath(programFile));
}

int ProgramMain(int argc, char* argv[])
{
    QApplication app(argc, argv);
    TQtMessageBoxes boxes;
    return RunProgram(QCoreApplication::applicationDirPath(), boxes);
}
