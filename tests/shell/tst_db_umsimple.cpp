// The own password change page as a real widget on a real store.

#include "RecordingBoxes.h"
#include "StoreFailureShown.h"
#include "StoreTestTools.h"
#include "TestStore.h"
#include "UsersTestTools.h"
#include "WidgetTestTools.h"
#include "uBusinessObjects.h"
#include "uLabeledEdit.h"
#include "uResources.h"
#include "uStoreSetup.h"
#include "uUMSimple.h"
#include "uUsers.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

#include <memory>

// Each test starts on a cleared store with two users who share one password, Ivan being the
// logged-in one; a fresh page is built per test and dropped in cleanup before the next clear.
class TestUMSimple : public QObject {
    Q_OBJECT

    std::unique_ptr<TTestStore> m_store;
    // Takes the page's messages instead of showing them; tests compare its shown list, which init
    // empties so only the running test's messages count.
    TRecordingBoxes m_boxes;
    std::unique_ptr<TfmUMSimple> m_page;
    int m_ivan = -1;
    int m_maria = -1;

    // Shows and activates the page before InitForm so the focus check can see where focus lands; a
    // failed activation only warns, leaving that check to fail.
    TfmUMSimple& Open()
    {
        m_page = std::make_unique<TfmUMSimple>(nullptr, m_boxes);
        if (!ShowActive(m_page.get()))
            qWarning("page not active");
        m_page->InitForm();
        return *m_page;
    }

    // Types into the three edits and clicks Save as a user would, so each call is one whole
    // attempt.
    void Attempt(TfmUMSimple& page, const QString& old, const QString& new1, const QString& new2)
    {
        TypeText(page.edOldPassword, old);
        TypeText(page.edNewPassword1, new1);
        TypeText(page.edNewPassword2, new2);
        QTest::mouseClick(page.bnSave, Qt::LeftButton);
    }

private slots:
    void initTestCase() { m_store = std::make_unique<TTestStore>(); }

    void init()
    {
        // The same password for both users means a change written to the wrong row would show up
        // in Maria's hash or login.
        m_store->Clear();
        m_boxes = TRecordingBoxes();
        m_ivan = AddUser(DM->Database(), QStringLiteral("Иван"), QStringLiteral("secret1"), 0, 1);
        m_maria = AddUser(DM->Database(), QStringLiteral("maria"), QStringLiteral("secret1"), 0, 1);
        // Set as a login would leave them; the page is opened only after this.
        CurrentUserID = m_ivan;
        CurrentUserName = QStringLiteral("Иван");
    }

    void cleanup() { m_page.reset(); }

    void opensOnTheCurrentUser()
    {
        TfmUMSimple& page = Open();
        QCOMPARE(page.edUsername->text(), QStringLiteral("Иван"));
        // The name cannot be edited, yet its caption stays enabled.
        QVERIFY(!page.edUsername->isEnabled());
        QVERIFY(page.edUsername->EditLabel->isEnabled());
        QCOMPARE(page.edUsername->EditLabel->text(), ResStr(TRes::UsersUser));
        QCOMPARE(page.bnSave->text(), ResStr(TRes::UsersChange));
        QCOMPARE(QApplication::focusWidget(), page.edOldPassword);
        for (QLineEdit* edit : {page.edOldPassword, page.edNewPassword1, page.edNewPassword2})
            QCOMPARE(edit->echoMode(), QLineEdit::Password);
    }

    // The present password is checked first, exactly as typed; then the
    // rules of a new password. A refused attempt stores nothing and keeps
    // every typed text.
    void refusedAttempts_data()
    {
        QTest::addColumn<QString>("old");
        QTest::addColumn<QString>("new1");
        QTest::addColumn<QString>("new2");
        QTest::addColumn<QString>("message");
        // ErrorShown gives the text the recording boxes keep for an error, so rows compare it with
        // shown directly.
        const QString wrong = ErrorShown(TRes::UsersWrongPassword);
        QTest::newRow("wrong present password") << "secret2"
                                                << "newpass"
                                                << "newpass" << wrong;
        QTest::newRow("present password with a trailing blank") << "secret1 "
                                                                << "newpass"
                                                                << "newpass" << wrong;
        QTest::newRow("present password in other case") << "SECRET1"
                                                        << "newpass"
                                                        << "newpass" << wrong;
        // "abc" breaks the length rule too, yet only the wrong-password error appears: the present
        // password is checked first.
        QTest::newRow("wrong present before a short new") << "nope"
                                                          << "abc"
                                                          << "abc" << wrong;
        // Four characters are refused here while the five of "abcde" pass this rule in the next
        // rows.
        QTest::newRow("new too short") << "secret1"
                                       << "abcd"
                                       << "abcd" << ErrorShown(TRes::UsersPasswordTooShort);
        QTest::newRow("empty repetition") << "secret1"
                                          << "abcde"
                                          << "" << ErrorShown(TRes::UsersPasswordEmpty);
        QTest::newRow("differing case") << "secret1"
                                        << "abcde"
                                        << "abcdE" << ErrorShown(TRes::UsersPasswordsDiffer);
    }
    void refusedAttempts()
    {
        QFETCH(QString, old);
        QFETCH(QString, new1);
        QFETCH(QString, new2);
        QFETCH(QString, message);
        TfmUMSimple& page = Open();
        // Taken before the attempt, so a refused attempt is shown to leave the stored value as it
        // was.
        const QString hash = StoredHash(m_ivan);
        Attempt(page, old, new1, new2);
        QCOMPARE(m_boxes.shown, QStringList{message});
        QCOMPARE(StoredHash(m_ivan), hash);
        QCOMPARE(page.edOldPassword->text(), old);
        QCOMPARE(page.edNewPassword1->text(), new1);
        QCOMPARE(page.edNewPassword2->text(), new2);
    }

    void changedPasswordIsStoredTrimmedAsAHash()
    {
        TfmUMSimple& page = Open();
        // The first new text has blanks at both ends and the repetition has none; they pass as
        // equal, and the login below uses the trimmed text.
        Attempt(page, QStringLiteral("secret1"), QStringLiteral("  нова парола "), QStringLiteral("нова парола"));
        QCOMPARE(m_boxes.shown, QStringList{QStringLiteral("info: ") + ResStr(TRes::UsersPasswordChanged)});
        for (QLineEdit* edit : {page.edOldPassword, page.edNewPassword1, page.edNewPassword2})
            QVERIFY(edit->text().isEmpty());
        QVERIFY(FindUser(QStringLiteral("Иван"), QStringLiteral("нова парола")));
        QVERIFY(!FindUser(QStringLiteral("Иван"), QStringLiteral("secret1")));
        // What is stored differs from the typed text.
        QVERIFY(StoredHash(m_ivan) != QStringLiteral("нова парола"));
        // Nobody else's password changed.
        QVERIFY(FindUser(QStringLiteral("maria"), QStringLiteral("secret1")));

        // Every press is a complete attempt: the new password is now the present one.
        Attempt(page, QStringLiteral("нова парола"), QStringLiteral("third1"), QStringLiteral("third1"));
        // One more message: the second confirmation, and no error.
        QCOMPARE(m_boxes.shown.size(), 2);
        QVERIFY(FindUser(QStringLiteral("Иван"), QStringLiteral("third1")));
    }

    // Renamed through another copy since the login, and his old name given
    // to another user: that user's row is neither tested nor changed.
    void renamedUserTouchesNoOtherRow()
    {
        // Written straight into the store, as another copy would; Maria's new name differs from
        // Ivan's login name only in case.
        DM->Exec(QStringLiteral("UPDATE USERS SET USERNAME = 'Иван П.' WHERE ID = ?"), {m_ivan});
        DM->Exec(QStringLiteral("UPDATE USERS SET USERNAME = 'иван' WHERE ID = ?"), {m_maria});
        const QString hash = StoredHash(m_maria);
        TfmUMSimple& page = Open();
        Attempt(page, QStringLiteral("secret1"), QStringLiteral("newpass"), QStringLiteral("newpass"));
        // Maria's hash is compared, so finding her row by a name in other case and changing it
        // would fail here.
        QCOMPARE(m_boxes.shown, QStringList{ErrorShown(TRes::WrongUserPassword)});
        QCOMPARE(StoredHash(m_maria), hash);
        // Ivan's renamed row still holds his old password.
        QVERIFY(FindUser(QStringLiteral("Иван П."), QStringLiteral("secret1")));
    }

    void storeFailureIsShown()
    {
        TfmUMSimple& page = Open();
        // The save's statement then finds no USERS table; the table is put back before any check
        // so FindUser and the next test's clear still work.
        QVERIFY(ExecUnprepared(QStringLiteral("ALTER TABLE USERS RENAME TO USERS_AWAY")));
        Attempt(page, QStringLiteral("secret1"), QStringLiteral("newpass"), QStringLiteral("newpass"));
        QVERIFY(ExecUnprepared(QStringLiteral("ALTER TABLE USERS_AWAY RENAME TO USERS")));
        QCOMPARE(m_boxes.shown.size(), 1);
        // On failure the actual message is printed.
        QVERIFY2(ShowsStoreFailure(m_boxes.shown[0], TRes::OpChangingPassword, QStringLiteral("USERS")),
                 qPrintable(m_boxes.shown[0]));
        // A failed store keeps what was typed, as a refused attempt does.
        QCOMPARE(page.edNewPassword1->text(), QStringLiteral("newpass"));
        QVERIFY(FindUser(QStringLiteral("Иван"), QStringLiteral("secret1")));
    }
};

QTEST_MAIN(TestUMSimple)
#include "tst_db_umsimple.moc"
