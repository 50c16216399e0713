// The main window when the PostgreSQL server session ends during a save: the
// clerk reads what happened, keeps what was typed, and saves again without a
// restart. The SQLite run skips.

#include "MainWindowTestTools.h"
#include "RecordingBoxes.h"
#include "StoreFailureShown.h"
#include "StoreTestTools.h"
#include "TestStore.h"
#include "uBusinessObjects.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

class TestLostConnection : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Only the PostgreSQL run goes on, since the trigger below ends its own session through
        // pg_terminate_backend.
        if (!TTestStore::UsePostgres())
            QSKIP("PostgreSQL only");
        m_store = std::make_unique<TTestStore>();
        CurrentUserID = 1;
        CurrentUserName = QStringLiteral("ivan");
    }

    void saveWhoseSessionEndsKeepsThePage()
    {
        // The server ends the session halfway through the save.
        QVERIFY(
            ExecUnprepared(QStringLiteral("CREATE FUNCTION END_SESSION() RETURNS trigger LANGUAGE plpgsql AS $$ "
                                          "BEGIN PERFORM pg_terminate_backend(pg_backend_pid()); RETURN NEW; END $$")));
        // The session ends before any detail row is written, and the later count of MASTER_RECORDS
        // at 0 shows that no part of the document stays stored.
        QVERIFY(ExecUnprepared(QStringLiteral("CREATE TRIGGER END_SESSION BEFORE INSERT ON DETAIL_RECORDS "
                                              "FOR EACH ROW EXECUTE FUNCTION END_SESSION()")));
        QTemporaryDir dir;
        TRecordingBoxes boxes;
        auto* fm = new TfmMain(boxes, dir.path());
        // The guard deletes the window only while it still exists, since deleting a QPointer whose
        // object is gone deletes nothing.
        QPointer<TfmMain> guard(fm);
        auto closeWindow = qScopeGuard([&] { delete guard; });
        QVERIFY(ShowActive(fm));
        auto press = [&](Qt::Key key) {
            // Keys go to the focused widget, or to the window when nothing has focus, so F3 and
            // F10 arrive as a clerk's key presses would.
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : fm, key);
        };
        press(Qt::Key_F3);
        TfrmCredit* page = CreditPage(*fm);
        // The checks below show that the page then holds this reason and a filled recipient, and
        // that both must outlive the failed save.
        FillCreditPage(page, QStringLiteral("Наем за март"));
        press(Qt::Key_F10);

        QCOMPARE(boxes.shown.size(), 1);
        QVERIFY2(ShowsStoreFailure(boxes.shown[0], TRes::OpSavingDocument, ResStr(TRes::DbConnectionLost)),
                 qPrintable(boxes.shown[0]));
        QVERIFY(!page->Saved);
        QVERIFY(page->edPaymentReason->isEnabled());
        QCOMPARE(page->edPaymentReason->text(), QStringLiteral("Наем за март"));
        QCOMPARE(page->edToName->text(), QStringLiteral("Община Пловдив"));
        // The record keeps the ID -1 of a document that has not been stored.
        QCOMPARE(CurrentRecord->ID, -1);

        // The next action connects again; the same page then saves.
        QCOMPARE(StoredCount(QStringLiteral("MASTER_RECORDS")), 0);
        QVERIFY(ExecUnprepared(QStringLiteral("DROP TRIGGER END_SESSION ON DETAIL_RECORDS")));
        // With the trigger gone, the same page saves again with no new box: the count stays at the
        // one box from the failure.
        press(Qt::Key_F10);
        QCOMPARE(boxes.shown.size(), 1);
        QVERIFY(page->Saved);
        QCOMPARE(StoredReason(CurrentRecord->ID), QStringLiteral("Наем за март"));
    }

private:
    std::unique_ptr<TTestStore> m_store;
};

QTEST_MAIN(TestLostConnection)
#include "tst_db_lostconnection.moc"
