// Start-up and login driven through the real login dialog and main window,
// against a real store; message boxes are recorded instead of shown.

#include "DataLink.h"
#include "IniFile.h"
#include "ProgramMain.h"
#include "RecordingBoxes.h"
#include "SingleInstance.h"
#include "StoreFailureShown.h"
#include "StoreTestTools.h"
#include "TestStore.h"
#include "WidgetTestTools.h"
#include "uBaseFrame.h"
#include "uBusinessObjects.h"
#include "uLoginDlg.h"
#include "uMain.h"
#include "uResources.h"
#include "uStoreSetup.h"
#include "uStoreUpgrade.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// One showing of the login dialog: what to type ("=" leaves the edit as it
// is) and how to close it: ok (click), enter, cancel (click) or esc.
struct TAttempt {
    QString user;
    QString password;
    QString close;
};

// Plays the attempts at the dialog's showings and closes the main window as
// soon as it shows, noting what it saw.
class TScript : public QObject {
public:
    explicit TScript(QList<TAttempt> attempts)
        : m_attempts(std::move(attempts))
    {
        qApp->installEventFilter(this);
    }
    ~TScript() override { qApp->removeEventFilter(this); }

    int showings = 0;
    QString firstFocus;    // the login dialog's focus widget at its first showing
    QString firstUserText; // the user name edit at its first showing
    bool mainShown = false;
    QString mainCaption;
    // Run in the main window before it is closed.
    std::function<void(TfmMain*)> onMain;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show)
            return false;
        if (auto* dlg = qobject_cast<TfmLoginDlg*>(watched)) {
            QPointer<TfmLoginDlg> guard(dlg);
            QTimer::singleShot(0, this, [this, guard] {
                if (guard)
                    Play(guard);
            });
        } else if (auto* fm = qobject_cast<TfmMain*>(watched)) {
            QPointer<TfmMain> guard(fm);
            QTimer::singleShot(0, this, [this, guard] {
                mainShown = true;
                if (guard) {
                    mainCaption = guard->windowTitle();
                    if (onMain)
                        onMain(guard);
                    guard->acExit->trigger();
                }
            });
        }
        return false;
    }

private:
    void Play(TfmLoginDlg* dlg)
    {
        const int index = showings++;
        if (index == 0) {
            firstFocus = dlg->focusWidget() ? dlg->focusWidget()->objectName() : QString();
            firstUserText = dlg->edUserName->text();
        }
        if (index >= m_attempts.size()) {
            QTest::mouseClick(dlg->bnCancel, Qt::LeftButton); // more showings than planned
            return;
        }
        const TAttempt& a = m_attempts[index];
        auto type = [](QLineEdit* edit, const QString& text) {
            if (text == QLatin1String("="))
                return;
            edit->setFocus();
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Delete);
            TypeText(edit, text);
        };
        type(dlg->edUserName, a.user);
        type(dlg->edPassword, a.password);
        if (a.close == QLatin1String("ok"))
            QTest::mouseClick(dlg->bnOK, Qt::LeftButton);
        else if (a.close == QLatin1String("enter"))
            QTest::keyClick(dlg->edPassword, Qt::Key_Return);
        else if (a.close == QLatin1String("esc"))
            QTest::keyClick(dlg, Qt::Key_Escape);
        else
            QTest::mouseClick(dlg->bnCancel, Qt::LeftButton);
    }

    QList<TAttempt> m_attempts;
};

QList<TAttempt> Attempts(const QStringList& lines)
{
    QList<TAttempt> list;
    for (const QString& line : lines) {
        const QStringList p = line.split(QLatin1Char('|'));
        list.append({p.value(0), p.value(1), p.value(2)});
    }
    return list;
}

QString SettingsFile(const QTemporaryDir& dir)
{
    return dir.filePath(QStringLiteral("settings.ini"));
}

QString StoredLastUser(const QTemporaryDir& dir)
{
    return TIniFile(SettingsFile(dir))
        .ReadString(QStringLiteral("General"), QStringLiteral("last_user"), QStringLiteral("<missing>"));
}

void ResetCurrentUser()
{
    CurrentUserID = 0;
    CurrentUserName.clear();
    CurrentUserLongName.clear();
    IsAdmin = false;
}

} // namespace

class TestStartup : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { ResetCurrentUser(); }
    void login_data();
    void login();
    void failedConnection_data();
    void failedConnection();
    void secondCopyEndsAfterLogin();
    void storeFailureDuringLoginEndsTheRun();
    void editMenusSpeakTheCatalogue();

private:
    std::unique_ptr<TTestStore> m_store;
    int m_ivanID = 0;
};

void TestStartup::initTestCase()
{
    m_store = std::make_unique<TTestStore>();
    const QSqlDatabase db = m_store->dm().Database();
    m_ivanID = AddUser(db, QStringLiteral("ivan"), QStringLiteral("secret"), 1, 1, QStringLiteral("Иван Иванов"));
    AddUser(db, QStringLiteral("Мария"), QStringLiteral("таен1"), 2, 2, QStringLiteral("Мария Петрова"));
    AddUser(db, QStringLiteral("petar"), QStringLiteral("pass"), 0, 0);
}

void TestStartup::login_data()
{
    QTest::addColumn<QString>("remembered"); // last_user before the run; "" = no settings.ini
    QTest::addColumn<QStringList>("attempts");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QString>("currentUser"); // "" = nobody admitted, no main window
    QTest::addColumn<bool>("admin");
    QTest::addColumn<QString>("lastUser"); // last_user written at the end

    const QString wrong = QStringLiteral("error: ") + ResStr(TRes::WrongUserPassword);
    const QString disabled = QStringLiteral("error: ") + ResStr(TRes::UserDeactivated);

    QTest::newRow("cancel at the first showing keeps the remembered name")
        << "ivan" << QStringList{"=|=|cancel"} << QStringList{} << "" << false << "ivan";
    QTest::newRow("esc without a remembered name")
        << "" << QStringList{"=|=|esc"} << QStringList{} << "" << false << "";
    QTest::newRow("three wrong attempts end the program with the last name")
        << "" << QStringList{"ivan|bad|ok", "IVAN|wrong|enter", "nobody|x|ok"} << QStringList{wrong, wrong, wrong} << ""
        << false << "nobody";
    QTest::newRow("two wrong attempts, then the right one")
        << "ivan" << QStringList{"=|bad|ok", "=|worse|ok", "=|secret|enter"} << QStringList{wrong, wrong} << "ivan"
        << true << "ivan";
    QTest::newRow("a deactivated user counts as a failed attempt")
        << "" << QStringList{"petar|pass|ok", "ivan|secret|ok"} << QStringList{disabled} << "ivan" << true << "ivan";
    QTest::newRow("blanks, parts and the password's letter case do not match")
        << "" << QStringList{" ivan|secret|ok", "iva|secret|ok", "ivan|SECRET|ok"} << QStringList{wrong, wrong, wrong}
        << "" << false << "ivan";
    QTest::newRow("the name's letter case is ignored and the stored name is the user")
        << "" << QStringList{"IVAN|secret|ok"} << QStringList{} << "ivan" << true << "IVAN";
    QTest::newRow("Cyrillic name, ACTIVE 2 admitted, ROLE 2 no administrator")
        << "" << QStringList{"мАРИЯ|таен1|enter"} << QStringList{} << "Мария" << false << "мАРИЯ";
    QTest::newRow("the typed texts stay for the next attempt")
        << "" << QStringList{"ivan|secre|ok", "=|=|ok", "=|secret|ok"} << QStringList{wrong, wrong} << "ivan" << true
        << "ivan";
}

void TestStartup::login()
{
    QFETCH(QString, remembered);
    QFETCH(QStringList, attempts);
    QFETCH(QStringList, boxes);
    QFETCH(QString, currentUser);
    QFETCH(bool, admin);
    QFETCH(QString, lastUser);

    QTemporaryDir dir;
    m_store->WriteLinkFile(dir.path());
    if (!remembered.isEmpty()) {
        TIniFile ini(SettingsFile(dir));
        ini.WriteString(QStringLiteral("General"), QStringLiteral("last_user"), remembered);
        ini.UpdateFile();
    }

    TRecordingBoxes recorder;
    TScript script(Attempts(attempts));
    QCOMPARE(RunProgram(dir.path(), recorder), 0);

    QCOMPARE(recorder.shown, boxes);
    QCOMPARE(script.firstUserText, remembered);
    QCOMPARE(script.firstFocus, remembered.isEmpty() ? QStringLiteral("edUserName") : QStringLiteral("edPassword"));
    QCOMPARE(script.showings, qMin<qsizetype>(attempts.size(), 3));
    QCOMPARE(script.mainShown, !currentUser.isEmpty());
    QCOMPARE(CurrentUserName, currentUser);
    QCOMPARE(IsAdmin, admin);
    if (!currentUser.isEmpty())
        QCOMPARE(script.mainCaption, QStringLiteral("Келварон [%1]").arg(currentUser));
    if (currentUser == QLatin1String("ivan")) {
        QCOMPARE(CurrentUserID, m_ivanID);
        QCOMPARE(CurrentUserLongName, QStringLiteral("Иван Иванов"));
    }
    // Written on every run that reaches the login, admitted or not.
    QVERIFY(QFile::exists(SettingsFile(dir)));
    QCOMPARE(StoredLastUser(dir), lastUser);
}

namespace {

// The bytes of an SQLite database of another program that has a table of
// the same name as one of ours.
// The bytes of an SQLite file that make gave its content, from the file at
// start (none: a new one).
template <typename F>
QByteArray SqliteFile(const QString& start, F&& make)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("made.db"));
    if (!start.isEmpty() && !QFile::copy(start, path))
        return {};
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("made"));
        db.setDatabaseName(path);
        if (!db.open() || !make(QSqlQuery(db)))
            return {};
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("made"));
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray ForeignSqliteDatabase()
{
    return SqliteFile(QString(), [](QSqlQuery q) {
        return q.exec(QStringLiteral("CREATE TABLE USERS (ID INTEGER PRIMARY KEY, USERNAME TEXT)"));
    });
}

// The program's store from before versions, as a newer program left it: at a
// version beyond this program's steps.
QByteArray NewerStore()
{
    return SqliteFile(QStringLiteral(KELVARON_SOURCE_DIR "/tests/support/fixtures/store-v0.db"), [](QSqlQuery q) {
        return q.exec(QStringLiteral("CREATE TABLE SCHEMA_VERSION (VERSION INTEGER NOT NULL, "
                                     "WAITING VARCHAR(500) NOT NULL DEFAULT '')"))
            && q.exec(QStringLiteral("INSERT INTO SCHEMA_VERSION (VERSION) VALUES (99)"));
    });
}

} // namespace

void TestStartup::failedConnection_data()
{
    QTest::addColumn<QString>("linkText");        // "" = no connection.udl at all; "postgres" = scratchDatabase's link
    QTest::addColumn<QByteArray>("dbFile");       // the bytes of store.db beside the link; null = no such file
    QTest::addColumn<QString>("scratchDatabase"); // CREATE DATABASE options of a PostgreSQL database
    // "%db%" stands for the database the link names, "%dir%" for the program's folder.
    QTest::addColumn<QStringList>("dataLayerTexts");

    const QString storeLink = QStringLiteral("[oledb]\r\nProvider=SQLite;Data Source=store.db\r\n");
    const QString db = QStringLiteral("%db%");
    const QStringList noTables{ResStr(TRes::StoreNoTables).arg(db)};

    QTest::newRow("no data link file") << "" << QByteArray() << ""
                                       << QStringList{ResStr(TRes::LinkFileMissing).arg("%dir%/connection.udl")};
    QTest::newRow("database file missing")
        << "[oledb]\r\nProvider=SQLite;Data Source=nowhere.db\r\n"
        << QByteArray() << "" << QStringList{ResStr(TRes::StoreFileMissing).arg("%dir%/nowhere.db")};
    QTest::newRow("unknown engine") << "[oledb]\r\nProvider=Microsoft.Jet.OLEDB.4.0;Data Source=x.mdb\r\n"
                                    << QByteArray() << ""
                                    << QStringList{ResStr(TRes::LinkUnknownProvider).arg("Microsoft.Jet.OLEDB.4.0")};
    // The Port field holds what should have been the password: the message
    // names the file, never what the field holds.
    QTest::newRow("a password in the Port field")
        << "[oledb]\r\nProvider=PostgreSQL;Host=db.local;Port=Sekret-7;Database=pay;User ID=clerk\r\n"
        << QByteArray() << "" << QStringList{ResStr(TRes::LinkInvalidPort).arg("%dir%/connection.udl")};
    QTest::newRow("a file that is no SQLite database")
        << storeLink << QByteArray("[General]\nlast_user=ivan\n").repeated(300) << ""
        << QStringList{ResStr(TRes::StoreNotSQLite).arg(db)};
    QTest::newRow("an empty SQLite file") << storeLink << QByteArray("") << "" << noTables;
    // Refused untouched: no index of ours is added to it first.
    QTest::newRow("another program's SQLite database")
        << storeLink << ForeignSqliteDatabase() << ""
        << QStringList{ResStr(TRes::StoreLacksTables)
                           .arg(db,
                                QStringLiteral("PAYMENT_AGENTS, BANK_ACCOUNTS, BANK_BIC, MASTER_RECORDS, "
                                               "DETAIL_RECORDS"))};
    // An older program does not write a store that it does not understand.
    QTest::newRow("a store of a newer version")
        << storeLink << NewerStore() << ""
        << QStringList{
               ResStr(TRes::StoreNewerVersion).arg(db).arg(99).arg(static_cast<int>(StoreUpgradeSteps().size()))};
    QTest::newRow("a PostgreSQL database without the tables")
        << "postgres" << QByteArray() << "LC_COLLATE 'C.UTF-8' LC_CTYPE 'C.UTF-8'" << noTables;
}

void TestStartup::failedConnection()
{
    QFETCH(QString, linkText);
    QFETCH(QByteArray, dbFile);
    QFETCH(QString, scratchDatabase);
    QFETCH(QStringList, dataLayerTexts);

    // Each case needs one engine only; the other run skips it.
    if ((linkText == QLatin1String("postgres")) != TTestStore::UsePostgres())
        QSKIP("a case of the other engine");

    QTemporaryDir dir;
    std::unique_ptr<TScratchDatabase> scratch;
    if (linkText == QLatin1String("postgres")) {
        scratch = std::make_unique<TScratchDatabase>(scratchDatabase);
        WriteDataLink(dir.filePath(QStringLiteral("connection.udl")), scratch->Link());
    } else if (!linkText.isEmpty()) {
        QFile link(dir.filePath(QStringLiteral("connection.udl")));
        QVERIFY(link.open(QIODevice::WriteOnly));
        link.write(linkText.toUtf8());
    }
    if (!dbFile.isNull()) {
        QFile db(dir.filePath(QStringLiteral("store.db")));
        QVERIFY(db.open(QIODevice::WriteOnly));
        QCOMPARE(db.write(dbFile), dbFile.size());
    }
    const QStringList filesBefore = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    TRecordingBoxes recorder;
    TScript script({});
    QCOMPARE(RunProgram(dir.path(), recorder), 1);

    // First the data layer's own text in a plain box, then the program's error.
    QCOMPARE(recorder.shown.size(), 2);
    QVERIFY(recorder.shown[0].startsWith(QLatin1String("plain: ")));
    QVERIFY(recorder.shown[0].size() > 7);
    const QString database = scratch ? scratch->Link().database : dir.filePath(QStringLiteral("store.db"));
    for (QString text : dataLayerTexts)
        QVERIFY2(recorder.shown[0].contains(
                     text.replace(QLatin1String("%db%"), database).replace(QLatin1String("%dir%"), dir.path())),
                 qPrintable(recorder.shown[0]));
    QCOMPARE(recorder.shown[1], QStringLiteral("error: ") + ResStr(TRes::NoDbConnection));
    QVERIFY2(!recorder.shown[0].contains(QLatin1String("Sekret")), qPrintable(recorder.shown[0]));
    QCOMPARE(script.showings, 0);
    // Nothing written: no settings.ini, no journal, the database file as it was.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), filesBefore);
    if (!dbFile.isNull()) {
        QFile db(dir.filePath(QStringLiteral("store.db")));
        QVERIFY(db.open(QIODevice::ReadOnly));
        QCOMPARE(db.readAll(), dbFile);
    }
}

void TestStartup::secondCopyEndsAfterLogin()
{
    QTemporaryDir dir;
    m_store->WriteLinkFile(dir.path());
    // The running copy, as far as the guard can tell.
    TSingleInstance firstCopy(InstanceKey(dir.path()));
    QVERIFY(firstCopy.Claim({QStringLiteral("first")}));
    QSignalSpy activated(&firstCopy, &TSingleInstance::Activated);

    TRecordingBoxes recorder;
    TScript script(Attempts({"ivan|secret|ok"}));
    QCOMPARE(RunProgram(dir.path(), recorder), 0);

    QCOMPARE(script.showings, 1); // the second copy asks for its login first
    QVERIFY(!script.mainShown);
    QVERIFY(!QFile::exists(SettingsFile(dir)));
    QVERIFY(activated.wait(5000));
    QCOMPARE(activated.size(), 1);
}

void TestStartup::storeFailureDuringLoginEndsTheRun()
{
    QTemporaryDir dir;
    m_store->WriteLinkFile(dir.path());
    auto exec = [this](const char* sql) { QVERIFY(ExecUnprepared(QLatin1String(sql), m_store->dm().Database())); };
    // The start-up checks the tables, not their columns: the login's query fails.
    exec("ALTER TABLE USERS RENAME COLUMN PASSWORD TO PASSWORD_AWAY");
    TRecordingBoxes recorder;
    TScript script(Attempts({"ivan|secret|ok"}));
    const int code = RunProgram(dir.path(), recorder);
    exec("ALTER TABLE USERS RENAME COLUMN PASSWORD_AWAY TO PASSWORD");

    // The data layer's message, then the end of a login that admitted nobody.
    QCOMPARE(code, 0);
    QCOMPARE(recorder.shown.size(), 1);
    QVERIFY2(ShowsStoreFailure(recorder.shown[0], TRes::OpLoggingIn, QStringLiteral("PASSWORD")),
             qPrintable(recorder.shown[0]));
    QVERIFY(!script.mainShown);
    QCOMPARE(StoredLastUser(dir), QStringLiteral("ivan"));
}

namespace {

// The items of an edit's context menu as the clerk sees it, without their
// shortcuts.
QStringList ContextMenuItems(QLineEdit* edit)
{
    const QPoint middle(edit->width() / 2, edit->height() / 2);
    QContextMenuEvent event(QContextMenuEvent::Keyboard, middle, edit->mapToGlobal(middle));
    QCoreApplication::sendEvent(edit, &event);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QStringList items;
    for (QAction* action : menu ? menu->actions() : QList<QAction*>())
        if (!action->isSeparator())
            items << action->text().section(QLatin1Char('\t'), 0, 0);
    if (menu)
        menu->close();
    return items;
}

} // namespace

void TestStartup::editMenusSpeakTheCatalogue()
{
    QTemporaryDir dir;
    m_store->WriteLinkFile(dir.path());
    TRecordingBoxes recorder;
    TScript script(Attempts({"ivan|secret|ok"}));
    QStringList nameItems;
    QStringList amountItems;
    QString okButton;
    script.onMain = [&](TfmMain* fm) {
        fm->acBuildFormCredit->trigger();
        TBaseFrame* page = fm->DocumentPage();
        QVERIFY(page);
        auto* name = page->findChild<QLineEdit*>(QStringLiteral("edToName"));
        auto* amount = page->findChild<QLineEdit*>(QStringLiteral("edSuma"));
        QVERIFY(name && amount);
        QVERIFY(FocusOn(name));
        nameItems = ContextMenuItems(name);
        QVERIFY(FocusOn(amount));
        amountItems = ContextMenuItems(amount);
        okButton = QCoreApplication::translate("QPlatformTheme", "OK");
    };
    QCOMPARE(RunProgram(dir.path(), recorder), 0);
    QVERIFY(script.mainShown);

    const QStringList expected{ResStr(TRes::EditMenuUndo),     ResStr(TRes::EditMenuRedo),
                               ResStr(TRes::EditMenuCut),      ResStr(TRes::EditMenuCopy),
                               ResStr(TRes::EditMenuPaste),    ResStr(TRes::EditMenuDelete),
                               ResStr(TRes::EditMenuSelectAll)};
    QCOMPARE(nameItems, expected);
    QCOMPARE(amountItems, expected);
    QCOMPARE(ResStr(TRes::EditMenuPaste), QStringLiteral("&Поставяне"));
    // The message boxes' standard buttons keep their texts.
    QCOMPARE(okButton, QStringLiteral("OK"));
    // Nothing of it outlives the run.
    QCOMPARE(QLineEdit::tr("&Paste"), QStringLiteral("&Paste"));
}

QTEST_MAIN(TestStartup)
#include "tst_db_startup.moc"
