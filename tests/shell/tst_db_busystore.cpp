// Another clerk's process holds the store's write lock while this clerk works
// in the real main window: lists are read beside that write, a save waits its
// turn, and each refusal says what the clerk was doing and what to do next.

#include "EDatabaseError.h"
#include "MainWindowTestTools.h"
#include "RecordingBoxes.h"
#include "StoreConnection.h"
#include "StoreTestTools.h"
#include "TestStore.h"
#include "WidgetTestTools.h"
#include "WorkerProcess.h"
#include "uAgentsFrame.h"
#include "uBusinessObjects.h"
#include "uDM.h"
#include "uMain.h"
#include "uResources.h"
#include "uStoreSetup.h"
#include "uUMAdmin.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPointer>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>

namespace {

// The worker: holds the store's write lock, a row written and not
// committed, until told to let go, or with a third argument for that many
// milliseconds.
//   hold FOLDER          through the folder's connection.udl, as a save does
//                        while it commits
//   hold-journal FILE    a program on an SQLite file that keeps its rollback
//                        journal: its write keeps every reader out
int RunWorker(const QStringList& args)
{
    const QString job = args.value(1);
    TDM dm;
    QSqlDatabase journal;
    try {
        std::optional<TTransaction> tx;
        if (job == QLatin1String("hold-journal")) {
            journal = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("journal"));
            journal.setDatabaseName(args.value(0));
            if (!journal.open())
                throw EDatabaseError(journal.lastError().text());
            RegisterTextFunctions(journal); // the name index folds with them
            QSqlQuery q(journal);
            if (!q.exec(QStringLiteral("BEGIN EXCLUSIVE"))
                || !q.exec(QStringLiteral("INSERT INTO PAYMENT_AGENTS (AGENT_TYPE, AGENT_NAME, STATUS) "
                                          "VALUES (1, 'Задържащ', 0)")))
                throw EDatabaseError(q.lastError().text());
        } else {
            dm.ConnectFromFile(args.value(0));
            if (dm.IsPostgres())
                tx.emplace();
            else
                dm.Exec(QStringLiteral("BEGIN EXCLUSIVE"));
            AddParty(1, QStringLiteral("Задържащ"));
        }
        Say(QStringLiteral("ready"));
        if (args.size() > 2)
            QThread::msleep(args.value(2).toULong());
        else
            Heard();
        Say(QStringLiteral("let go"));
    } catch (const EDatabaseError& e) {
        Say(QStringLiteral("error ") + e.Message());
        return 1;
    }
    return 0;
}

// The clerk's hands while the screen thread waits for the store: after a
// while, notes the cursor and types the text at the window, as keys that
// wait in the window system's queue until the program reads it again.
class TClerkTypingDuringWait {
public:
    TClerkTypingDuringWait(QWindow* window, const QString& text)
        : m_thread([this, window, text] {
            std::this_thread::sleep_for(std::chrono::milliseconds(900));
            // The screen thread waits in the store: it writes no cursor now.
            const QCursor* cursor = QGuiApplication::overrideCursor();
            waitCursor = cursor && cursor->shape() == Qt::WaitCursor;
            QMetaObject::invokeMethod(
                qApp,
                [window, text] {
                    for (const QChar ch : text)
                        QTest::sendKeyEvent(QTest::Click, window, Qt::Key_unknown, QString(ch), Qt::NoModifier);
                },
                Qt::QueuedConnection);
        })
    {
    }
    ~TClerkTypingDuringWait() { Join(); }
    void Join()
    {
        if (m_thread.joinable())
            m_thread.join();
    }
    std::atomic<bool> waitCursor = false;

private:
    std::thread m_thread;
};

int RowsShown(QWidget* screen, const QString& grid)
{
    auto* view = screen ? screen->findChild<QTableView*>(grid) : nullptr;
    return view && view->model() ? view->model()->rowCount() : -1;
}

} // namespace

class TestBusyStore : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_store = std::make_unique<TTestStore>();
        m_store->WriteLinkFile(m_store->Folder());
    }

    void init()
    {
        m_store->Clear();
        m_dir = std::make_unique<QTemporaryDir>();
        m_boxes = TRecordingBoxes();
        CurrentUserID = AddUser(DM->Database(), QStringLiteral("admin"), QStringLiteral("admin123"), 1, 1);
        AddUser(DM->Database(), QStringLiteral("Мария"), QStringLiteral("maria123"), 0, 1);
        CurrentUserName = QStringLiteral("admin");
        IsAdmin = true;
        for (int i = 1; i <= 3; ++i) {
            AddParty(1, QStringLiteral("Наредител %1").arg(i));
            AddParty(2, QStringLiteral("Получател %1").arg(i));
        }
        auto record = TMasterRecord::CreateWithType(TReportType::Credit);
        auto receiver = TPaymentAgent::CreateWithType(TAgentType::Recipient);
        receiver->SetName(QStringLiteral("Получател 1"));
        record->SetReceiver(receiver);
        record->GetDetail(0)->SetAmount(100);
        record->SaveToDB();
    }

    void cleanup()
    {
        m_holder.reset();
        delete m_fm;
        m_dir.reset();
        // A test that cut the store's wait short gets the program's own back.
        m_store->dm().Connect(m_store->Link());
    }

    void listOpensBesideAnotherClerksWrite_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("dialog");
        QTest::addColumn<QString>("grid");
        QTest::addColumn<int>("rows");
        QTest::newRow("F8 recipient") << "acChooseRecipient" << true << "grdAgents" << 3;
        QTest::newRow("F7 sender") << "acChooseIssuer" << true << "grdAgents" << 3;
        QTest::newRow("search") << "acSearch" << true << "JvDBGrid1" << 1;
        QTest::newRow("payment parties") << "acBuildAgentsForm" << false << "grdNames" << 3;
        QTest::newRow("users") << "acBuildUsersForm" << false << "grdNames" << 2;
    }

    // A list comes back with its rows well within the time a save may wait.
    void listOpensBesideAnotherClerksWrite()
    {
        QFETCH(QString, action);
        QFETCH(bool, dialog);
        QFETCH(QString, grid);
        QFETCH(int, rows);
        OpenCreditPage();
        Hold(QStringLiteral("hold"));

        QElapsedTimer clock;
        int shownRows = -1;
        qint64 shownAfter = -1;
        if (dialog)
            OnceShown<QDialog>([&](QDialog& shown) {
                shownAfter = clock.elapsed();
                shownRows = RowsShown(&shown, grid);
            });
        clock.start();
        m_fm->findChild<QAction*>(action)->trigger();
        if (!dialog) {
            shownAfter = clock.elapsed();
            shownRows = RowsShown(m_fm->findChild<QWidget*>(QStringLiteral("tsOthers")), grid);
        }
        QCOMPARE(m_boxes.shown, QStringList());
        QVERIFY2(shownAfter >= 0 && shownAfter < 3000, qPrintable(QString::number(shownAfter)));
        QVERIFY2(shownRows >= rows, qPrintable(QString::number(shownRows)));
        LetGo();
    }

    void busyMessageFitsTheAction_data()
    {
        QTest::addColumn<QString>("holder");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("shown");
        const QString read = ResStr(TRes::StoreBusyReading);
        QTest::newRow("parties list") << "hold-journal"
                                      << "acBuildAgentsForm"
                                      << ResStr(TRes::OpListingAgents) + QStringLiteral(": ") + read;
        QTest::newRow("users list") << "hold-journal"
                                    << "acBuildUsersForm" << ResStr(TRes::OpListingUsers) + QStringLiteral(": ") + read;
        QTest::newRow("F8 list") << "hold-journal"
                                 << "acChooseRecipient"
                                 << ResStr(TRes::OpLookingUpParties) + QStringLiteral(": ") + read;
        QTest::newRow("search") << "hold-journal"
                                << "acSearch" << ResStr(TRes::OpSearchingDocuments) + QStringLiteral(": ") + read;
        const QString pressSave = ResStr(TRes::StoreBusyPressAgain).arg(ResStr(TRes::AgentsSave));
        QTest::newRow("party Save") << "hold"
                                    << "parties Save" << ResStr(TRes::OpSavingAgent) + QStringLiteral(": ") + pressSave;
        QTest::newRow("user Save") << "hold"
                                   << "users Save" << ResStr(TRes::OpSavingUser) + QStringLiteral(": ") + pressSave;
        QTest::newRow("document F10") << "hold"
                                      << "acSaveForm"
                                      << ResStr(TRes::OpSavingDocument) + QStringLiteral(": ")
                + ResStr(TRes::StoreBusy);
    }

    // Nothing was stored, and the words say so and what to press.
    void busyMessageFitsTheAction()
    {
        if (TTestStore::UsePostgres())
            QSKIP("a server waits for another session's row locks instead of giving up");
        QFETCH(QString, holder);
        QFETCH(QString, action);
        QFETCH(QString, shown);
        TfrmCredit* page = OpenCreditPage();
        FillCreditPage(page, QStringLiteral("Наем"));
        // A directory screen with a new entry typed in, its Save at hand.
        QPushButton* save = nullptr;
        if (action == QLatin1String("parties Save")) {
            m_fm->acBuildAgentsForm->trigger();
            auto* parties = m_fm->findChild<TfrmAgents*>();
            QVERIFY(parties);
            parties->bnNew->click();
            Type(parties->edName, QStringLiteral("Нов наредител"));
            save = parties->bnSave;
        } else if (action == QLatin1String("users Save")) {
            m_fm->acBuildUsersForm->trigger();
            auto* users = m_fm->findChild<TfmUMAdmin*>();
            QVERIFY(users);
            users->bnNew->click();
            Type(users->edUsername, QStringLiteral("Петър"));
            Type(users->edNewPassword1, QStringLiteral("petar123"));
            Type(users->edNewPassword2, QStringLiteral("petar123"));
            save = users->bnSave;
        }
        const int partiesBefore = StoredCount(QStringLiteral("PAYMENT_AGENTS"));
        const int usersBefore = StoredCount(QStringLiteral("USERS"));
        Hold(holder);
        // The wait cut short, so that the test need not sit through it.
        QVERIFY(ExecUnprepared(QStringLiteral("PRAGMA busy_timeout = 200")));

        if (save)
            save->click();
        else
            m_fm->findChild<QAction*>(action)->trigger();
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
        QCOMPARE(m_boxes.shown, QStringList{QStringLiteral("error: ") + shown});
        LetGo();
        QCOMPARE(StoredCount(QStringLiteral("MASTER_RECORDS")), 1);
        QCOMPARE(StoredCount(QStringLiteral("PAYMENT_AGENTS")), partiesBefore);
        QCOMPARE(StoredCount(QStringLiteral("USERS")), usersBefore);
    }

    // A save that waits its turn and a read that waits in vain: the wait
    // cursor shows while they wait, and the keys typed meanwhile reach the
    // field that had the focus, or are refused in words when the field takes
    // no more typing once the wait is over.
    void waitShowsItselfAndKeepsTheKeys()
    {
        if (TTestStore::UsePostgres())
            QSKIP("the server's waits are its own");
        TfrmCredit* page = OpenCreditPage();
        FillCreditPage(page, QStringLiteral("Наем"));
        QVERIFY(FocusOn(page->edToName));

        // F8 while nothing can be read: the list is refused, the keys land
        // in the name.
        Hold(QStringLiteral("hold-journal"), QStringLiteral("4000"));
        {
            // Were the list read after all, its dialog would not keep the test.
            QTimer closer;
            closer.setSingleShot(true);
            connect(&closer, &QTimer::timeout, [] {
                if (QWidget* modal = QApplication::activeModalWidget())
                    modal->close();
            });
            closer.start(8000);
            TClerkTypingDuringWait clerk(m_fm->windowHandle(), QStringLiteral(" 1"));
            QTest::keyClick(page->edToName, Qt::Key_F8);
            clerk.Join();
            QVERIFY(clerk.waitCursor);
        }
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        QCOMPARE(page->edToName->text(), QStringLiteral("Община Пловдив 1"));
        QCOMPARE(m_boxes.shown,
                 QStringList{QStringLiteral("error: ") + ResStr(TRes::OpLookingUpParties) + QStringLiteral(": ")
                             + ResStr(TRes::StoreBusyReading)});
        QCOMPARE(m_holder->Finish(), QStringLiteral("let go (exit 0)"));
        m_boxes.shown.clear();

        // F10 waits its turn and saves; the page then takes no typing. (The
        // new name asks for its account again.)
        Type(page->edToIBAN, QStringLiteral("BG80BNBG96611020345678"));
        QVERIFY(FocusOn(page->edPaymentReason));
        Hold(QStringLiteral("hold"), QStringLiteral("1500"));
        {
            TClerkTypingDuringWait clerk(m_fm->windowHandle(), QStringLiteral("xyz"));
            QTest::keyClick(page->edPaymentReason, Qt::Key_F10);
            clerk.Join();
            QVERIFY(clerk.waitCursor);
        }
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        QCOMPARE(m_holder->Finish(), QStringLiteral("let go (exit 0)"));
        QVERIFY(CurrentRecord->ID > 0);
        QCOMPARE(StoredReason(CurrentRecord->ID), QStringLiteral("Наем"));
        QCOMPARE(page->edPaymentReason->text(), QStringLiteral("Наем"));
        QCOMPARE(m_boxes.shown, QStringList{QStringLiteral("error: ") + ResStr(TRes::KeysRefusedAfterWait)});
    }

private:
    TfrmCredit* OpenCreditPage()
    {
        m_fm = new TfmMain(m_boxes, m_dir->path());
        if (!ShowActive(m_fm))
            qWarning("the main window did not become active");
        QTest::keyClick(m_fm, Qt::Key_F3);
        return CreditPage(*m_fm);
    }

    // Another process takes the write lock. A holder that keeps readers out
    // needs a store with the rollback journal, which it can have only while
    // no other program has the file open; the program's next connection
    // gives it the log again.
    void Hold(const QString& job, const QString& forMs = {})
    {
        QStringList args{m_store->Folder(), job};
        if (job == QLatin1String("hold-journal")) {
            QSqlQuery q(DM->Database());
            QVERIFY(q.exec(QStringLiteral("PRAGMA journal_mode = DELETE")) && q.next());
            QCOMPARE(q.value(0).toString(), QStringLiteral("delete"));
            args.first() = m_store->Link().database;
        }
        if (!forMs.isEmpty())
            args << forMs;
        m_holder = std::make_unique<TWorker>(args);
        QCOMPARE(m_holder->ReadLine(), QStringLiteral("ready"));
    }

    void LetGo()
    {
        m_holder->Go();
        QCOMPARE(m_holder->Finish(), QStringLiteral("let go (exit 0)"));
        m_holder.reset();
    }

    std::unique_ptr<TTestStore> m_store;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TWorker> m_holder;
    TRecordingBoxes m_boxes;
    QPointer<TfmMain> m_fm;
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], kWorkerArg) == 0)
        return RunWorker(app.arguments().mid(2));
    TestBusyStore test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_db_busystore.moc"
