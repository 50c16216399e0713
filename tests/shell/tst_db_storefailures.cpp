// What the clerk reads when the store fails under an action of the main
// window: what the program was doing, in the catalogue's Bulgarian words,
// then the store's own text.

#include "MainWindowTestTools.h"
#include "PasteTestTools.h"
#include "RecordingBoxes.h"
#include "StoreFailureShown.h"
#include "StoreTestTools.h"
#include "TestStore.h"
#include "WidgetTestTools.h"
#include "uBusinessObjects.h"
#include "uMain.h"
#include "uResources.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

// Registers TRes with Qt's meta-type system, so the data table of actionWithTheStoreDown can hold
// it in a column and QFETCH can read it back.
Q_DECLARE_METATYPE(TRes)

class TestStoreFailures : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { m_store = std::make_unique<TTestStore>(); }

    // Each test gets a fresh folder for the main window and an empty box recorder, and runs as
    // administrator "ivan" with ID 1, so every action in the table is open to the current user.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_boxes = TRecordingBoxes();
        CurrentUserID = 1;
        CurrentUserName = QStringLiteral("ivan");
        IsAdmin = true;
    }

    // m_fm is a QPointer, so it reads null if the window is already gone and the delete then does
    // nothing. The store is reconnected because actionWithTheStoreDown disconnects it, and the
    // next test needs it up.
    void cleanup()
    {
        delete m_fm;
        m_dir.reset();
        if (!m_store->dm().Connected())
            m_store->dm().Connect(m_store->Link());
    }

    // "action" is the objectName of a QAction of the main window. "editing" says the document is
    // first saved and reopened before the store goes down. "operation" is the resource whose text
    // must lead the message.
    void actionWithTheStoreDown_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("editing");
        QTest::addColumn<TRes>("operation");
        QTest::newRow("payment parties") << "acBuildAgentsForm" << false << TRes::OpListingAgents;
        QTest::newRow("users") << "acBuildUsersForm" << false << TRes::OpListingUsers;
        QTest::newRow("search") << "acSearch" << false << TRes::OpSearchingDocuments;
        QTest::newRow("F7 sender") << "acChooseIssuer" << false << TRes::OpLookingUpParties;
        QTest::newRow("F8 recipient") << "acChooseRecipient" << false << TRes::OpLookingUpParties;
        QTest::newRow("F10 save") << "acSaveForm" << true << TRes::OpSavingDocument;
        QTest::newRow("F12 print saves first") << "acPrintForm" << true << TRes::OpSavingDocument;
    }

    // F3 opens a credit page, which is filled so the save and print actions have a complete
    // document to act on.
    void actionWithTheStoreDown()
    {
        QFETCH(QString, action);
        QFETCH(bool, editing);
        QFETCH(TRes, operation);
        m_fm = new TfmMain(m_boxes, m_dir->path());
        QVERIFY(ShowActive(m_fm));
        QTest::keyClick(m_fm, Qt::Key_F3);
        FillCreditPage(CreditPage(*m_fm), QStringLiteral("Наем"));
        // For the save and print rows, F10 and then F9 go to the focused widget, so those actions
        // meet the page in that state.
        if (editing) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
        }
        // With no box shown so far, any box recorded after the disconnect comes from the triggered
        // action alone.
        QVERIFY(m_boxes.shown.isEmpty());

        // The store goes down only after the page is ready, so only the action meets the missing
        // connection. Exactly one box is expected: "error: ", the operation's text, ": ", then the
        // DbNotConnected text.
        m_store->dm().Disconnect();
        m_fm->findChild<QAction*>(action)->trigger();
        QCOMPARE(m_boxes.shown,
                 QStringList{QStringLiteral("error: ") + ResStr(operation) + QStringLiteral(": ")
                             + ResStr(TRes::DbNotConnected)});
    }

    // Control characters are kept out of the store twice: the paste drops them, and the save
    // refuses any that remain.
    void controlCharacterNeverReachesTheStore()
    {
        m_fm = new TfmMain(m_boxes, m_dir->path());
        QVERIFY(ShowActive(m_fm));
        QTest::keyClick(m_fm, Qt::Key_F3);
        TfrmCredit* page = CreditPage(*m_fm);
        FillCreditPage(page, QString());
        // A paste from a binary source: its NUL goes.
        const QString binary = QStringLiteral("Наем") + QChar(0) + QStringLiteral("за май\x01");
        // Ctrl+V drops both control characters: "Наем", NUL, "за май", \x01 becomes "Наемза май".
        QVERIFY(PasteInto(page->edPaymentReason, binary, TPasteWay::CtrlV));
        QCOMPARE(page->edPaymentReason->text(), QStringLiteral("Наемза май"));
        // One that reaches the save all the same (put there by the program):
        // the program's message, nothing stored.
        page->edPaymentReason->setText(binary);
        // Row counts of the four tables, taken before and after F10, show that the refused save
        // wrote to none of them.
        const QStringList tables{"MASTER_RECORDS", "DETAIL_RECORDS", "PAYMENT_AGENTS", "BANK_ACCOUNTS"};
        QList<int> before;
        for (const QString& table : tables)
            before << StoredCount(table);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
        QCOMPARE(m_boxes.shown,
                 QStringList{QStringLiteral("error: ") + ResStr(TRes::OpSavingDocument) + QStringLiteral(": ")
                             + ResStr(TRes::DbTextHasControlChar)});
        for (qsizetype i = 0; i < tables.size(); ++i)
            QCOMPARE(StoredCount(tables[i]), before[i]);
    }

private:
    std::unique_ptr<TTestStore> m_store;
    std::unique_ptr<QTemporaryDir> m_dir;
    TRecordingBoxes m_boxes;
    // Guarded pointer, so cleanup's delete is harmless whether or not the window still exists.
    QPointer<TfmMain> m_fm;
};

QTEST_MAIN(TestStoreFailures)
#include "tst_db_storefailures.moc"
