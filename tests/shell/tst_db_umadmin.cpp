// The user administration page as a real widget on a real store: the list,
// the row fill, Edit / Save / Cancel / New, the password rules and the
// duplicate check, with passwords kept as hashes.

#include "PasswordHash.h"
#include "RecordingBoxes.h"
#include "StoreFailureShown.h"
#include "StoreTestTools.h"
#include "TestStore.h"
#include "UsersTestTools.h"
#include "WidgetTestTools.h"
#include "uBusinessObjects.h"
#include "uDirectoryGrid.h"
#include "uLabeledEdit.h"
#include "uResources.h"
#include "uUMAdmin.h"
#include "uUsers.h"

#include <QApplication>
#include <QCheckBox>
#include <QHash>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include <memory>

namespace {

// The texts of the list, top to bottom.
QStringList ListedNames(const TfmUMAdmin& page)
{
    // Reads the first column of each model row in view order, so the result shows the page's sort.
    QStringList names;
    for (int row = 0; row < page.tUsers->rowCount(); ++row)
        names << page.tUsers->item(row)->text();
    return names;
}

// The USERS columns the tests check directly. "<no row>" with -1 for role and active marks an ID
// that is not stored.
struct TRowValues {
    QString name;
    int role;
    int active;
};

// Reads from the store, not from the page, so a test sees what a save actually wrote.
TRowValues StoredRow(int id)
{
    QSqlQuery q = DM->Exec(QStringLiteral("SELECT USERNAME, ROLE, ACTIVE FROM USERS WHERE ID = ?"), {id});
    if (!q.next())
        return {QStringLiteral("<no row>"), -1, -1};
    return {TextOf(q.value(0)), IntOf(q.value(1)), IntOf(q.value(2))};
}

// init stores four users, so 4 means nothing was added and 5 means one user was added.
int UserCount()
{
    return StoredCount("USERS");
}

} // namespace

// Each test builds its page through Open. The users are stored by init, which keeps their IDs in
// the fields below.
class TestUMAdmin : public QObject {
    Q_OBJECT

    std::unique_ptr<TTestStore> m_store;
    TRecordingBoxes m_boxes;
    std::unique_ptr<TfmUMAdmin> m_page;
    // IDs that InsertReturningID gave in init; -1 until init has run.
    int m_admin = -1;
    int m_ivan = -1;
    int m_boris = -1;
    int m_maria = -1;

    // Hashing is slow on purpose: each password is hashed once for all tests.
    QHash<QString, QString> m_hashes;

    // Writes the row directly, bypassing the page. The hash comes from the cache, so equal
    // passwords share one stored hash across tests.
    int AddUser(const QString& name, const QString& password, int role, int active)
    {
        if (!m_hashes.contains(password))
            m_hashes.insert(password, HashPassword(password));
        return DM->InsertReturningID(QStringLiteral(
                                         "INSERT INTO USERS (USERNAME, PASSWORD, ROLE, ACTIVE) VALUES (?, ?, ?, ?)"),
                                     {name, m_hashes.value(password), role, active});
    }

    // Assigning to m_page destroys any earlier page first. InitForm fills the list. A page that is
    // not active only warns, but later focus checks would then fail.
    TfmUMAdmin& Open()
    {
        m_page = std::make_unique<TfmUMAdmin>(nullptr, m_boxes);
        m_page->InitForm();
        if (!ShowActive(m_page.get()))
            qWarning("page not active");
        return *m_page;
    }

    // The row is found by exact displayed text. A missing name fails the test, but QVERIFY2
    // returns only from this helper, so the caller carries on. Setting the grid's current index
    // refills the edits, as a clerk's click would.
    void Select(TfmUMAdmin& page, const QString& name)
    {
        const QStringList names = ListedNames(page);
        const int row = names.indexOf(name);
        QVERIFY2(row >= 0, qPrintable(name));
        page.grdNames->setCurrentIndex(page.tUsers->index(row, 0));
    }

    // Select-all plus Backspace clears the edit through key events before typing, so the page sees
    // the new text as typed by the clerk.
    void Retype(TLabeledEdit* edit, const QString& text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        TypeText(edit, text);
    }

    // Browsing: edits, marks, Save and Cancel disabled; New enabled; list usable.
    void VerifyBrowsing(TfmUMAdmin& page)
    {
        for (QWidget* w :
             std::initializer_list<QWidget*>{page.edUsername, page.edNewPassword1, page.edNewPassword2, page.chkAdmin,
                                             page.chkActive, page.bnSave, page.bnCancelEdit})
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
        QVERIFY(page.bnNew->isEnabled());
        QVERIFY(page.grdNames->isEnabled());
        QVERIFY(!page.Editing());
    }

private slots:
    void initTestCase() { m_store = std::make_unique<TTestStore>(); }

    // The store is emptied, then four users are added: admin (administrator, active), Мария (user,
    // active), ivan (user, inactive) and Борис (administrator, active). admin is the current user,
    // which ownRowKeepsNameAndMarks relies on.
    void init()
    {
        m_store->Clear();
        m_boxes = TRecordingBoxes();
        m_admin = AddUser(QStringLiteral("admin"), QStringLiteral("admin123"), 1, 1);
        m_maria = AddUser(QStringLiteral("Мария"), QStringLiteral("maria123"), 0, 1);
        m_ivan = AddUser(QStringLiteral("ivan"), QStringLiteral("ivan1234"), 0, 0);
        m_boris = AddUser(QStringLiteral("Борис"), QStringLiteral("boris123"), 1, 1);
        CurrentUserName = QStringLiteral("admin");
        CurrentUserID = m_admin;
    }

    // The page is destroyed before the next init empties the store under it.
    void cleanup() { m_page.reset(); }

    void opensOnTheFirstUserOfAllSortedByName()
    {
        TfmUMAdmin& page = Open();
        // The expected order puts "admin" and "ivan" before "Борис" and "Мария": Latin names sort
        // before Cyrillic ones.
        QCOMPARE(ListedNames(page),
                 (QStringList{QStringLiteral("admin"), QStringLiteral("ivan"), QStringLiteral("Борис"),
                              QStringLiteral("Мария")}));
        QCOMPARE(page.tUsers->headerData(0, Qt::Horizontal).toString(), ResStr(TRes::UsersColUser));
        QCOMPARE(page.CurrentID(), m_admin);
        QCOMPARE(page.edUsername->text(), QStringLiteral("admin"));
        QVERIFY(page.chkAdmin->isChecked());
        QVERIFY(page.chkActive->isChecked());
        // A stored password shows as a stand-in, never as its hash.
        QVERIFY(!page.edNewPassword1->text().isEmpty());
        QCOMPARE(page.edNewPassword2->text(), page.edNewPassword1->text());
        QVERIFY(!page.edNewPassword1->text().startsWith(QLatin1String("$argon2")));
        QCOMPARE(page.edNewPassword1->echoMode(), QLineEdit::Password);
        VerifyBrowsing(page);
        // On a stored row Edit is enabled even though the other buttons are in browsing state.
        QVERIFY(page.bnEdit->isEnabled());
        QCOMPARE(page.bnEdit->text(), ResStr(TRes::AgentsEdit));

        Select(page, QStringLiteral("ivan"));
        QCOMPARE(page.edUsername->text(), QStringLiteral("ivan"));
        QVERIFY(!page.chkAdmin->isChecked());
        QVERIFY(!page.chkActive->isChecked());
    }

    // Clearing again after init removes the four users, so the page opens on an empty list.
    void emptyListDisablesEdit()
    {
        m_store->Clear();
        TfmUMAdmin& page = Open();
        QCOMPARE(page.tUsers->rowCount(), 0);
        QVERIFY(page.edUsername->text().isEmpty());
        QVERIFY(!page.bnEdit->isEnabled());
        QVERIFY(page.bnNew->isEnabled());
    }

    void movingPastTheLastRowDisablesEdit()
    {
        TfmUMAdmin& page = Open();
        Select(page, QStringLiteral("Мария"));
        QVERIFY(page.bnEdit->isEnabled());
        // Down on the last row keeps Мария shown and current, but Edit turns off. Up then lands on
        // Борис, the row above, and turns it back on.
        QTest::keyClick(page.grdNames, Qt::Key_Down);
        // The last user stays shown, but cannot be edited.
        QCOMPARE(page.CurrentID(), m_maria);
        QCOMPARE(page.edUsername->text(), QStringLiteral("Мария"));
        QVERIFY(!page.bnEdit->isEnabled());
        QVERIFY(page.bnNew->isEnabled());
        QTest::keyClick(page.grdNames, Qt::Key_Up);
        QCOMPARE(page.edUsername->text(), QStringLiteral("Борис"));
        QVERIFY(page.bnEdit->isEnabled());
    }

    // The password rules in their order, on a new user.
    void passwordRules_data()
    {
        QTest::addColumn<QString>("password1");
        QTest::addColumn<QString>("password2");
        QTest::addColumn<QString>("message"); // empty: stored
        const QString tooShort = ErrorShown(TRes::UsersPasswordTooShort);
        QTest::newRow("four characters") << "abcd"
                                         << "abcd" << tooShort;
        QTest::newRow("four within blanks") << "  abcd "
                                            << "abcd" << tooShort;
        QTest::newRow("empty first field") << ""
                                           << "" << tooShort;
        QTest::newRow("empty first, filled second") << ""
                                                    << "abcde" << tooShort;
        QTest::newRow("empty repetition") << "abcde"
                                          << "" << ErrorShown(TRes::UsersPasswordEmpty);
        QTest::newRow("blank repetition") << "abcde"
                                          << "   " << ErrorShown(TRes::UsersPasswordEmpty);
        QTest::newRow("letter case differs") << "abcde"
                                             << "ABCDE" << ErrorShown(TRes::UsersPasswordsDiffer);
        QTest::newRow("five characters") << "abcde"
                                         << "abcde"
                                         << "";
        QTest::newRow("blanks around, other blanks in repetition") << "  abcde "
                                                                   << "abcde   "
                                                                   << "";
        QTest::newRow("cyrillic") << "парола"
                                  << "парола"
                                  << "";
    }
    void passwordRules()
    {
        QFETCH(QString, password1);
        QFETCH(QString, password2);
        QFETCH(QString, message);
        TfmUMAdmin& page = Open();
        Select(page, QStringLiteral("Борис"));
        // New is pressed while Борис is selected; an accepted save must come back to him.
        QTest::mouseClick(page.bnNew, Qt::LeftButton);
        TypeText(page.edUsername, QStringLiteral("  petar "));
        TypeText(page.edNewPassword1, password1);
        TypeText(page.edNewPassword2, password2);
        QTest::mouseClick(page.bnSave, Qt::LeftButton);

        // A refusal shows exactly one box, adds no row, and leaves the untrimmed texts in the
        // edits.
        if (!message.isEmpty()) {
            QCOMPARE(m_boxes.shown, QStringList{message});
            QCOMPARE(UserCount(), 4);
            // Refused: still in edit mode, with the typed values.
            QVERIFY(page.Editing());
            QVERIFY(page.New());
            QVERIFY(page.bnSave->isEnabled());
            QCOMPARE(page.edUsername->text(), QStringLiteral("  petar "));
            QCOMPARE(page.edNewPassword1->text(), password1);
            QCOMPARE(page.edNewPassword2->text(), password2);
            return;
        }
        // Acceptance shows no box. FindUser with the trimmed password shows that the stored hash
        // matches what a login would type.
        QVERIFY2(m_boxes.shown.isEmpty(), qPrintable(m_boxes.shown.join(QLatin1Char('\n'))));
        QCOMPARE(UserCount(), 5);
        // Stored trimmed, under a trimmed name, as a hash that the login accepts.
        const std::optional<TUserRow> user = FindUser(QStringLiteral("petar"), password1.trimmed());
        QVERIFY(user);
        QCOMPARE(user->UserName, QStringLiteral("petar"));
        QVERIFY(StoredHash(user->ID) != password1.trimmed());
        // A new user starts active and not administrator.
        QCOMPARE(user->Role, TUserRole::User);
        QCOMPARE(user->Active, 1);
        // Back on the user shown when the save began, browsing.
        QCOMPARE(page.CurrentID(), m_boris);
        QCOMPARE(page.edUsername->text(), QStringLiteral("Борис"));
        VerifyBrowsing(page);
        QVERIFY(ListedNames(page).contains(QStringLiteral("petar")));
    }

    // After New the page is in new-entry state but Editing() is still false. The list stays
    // enabled, which lets choosingAnotherUserEndsTheNewEntry move away from the new entry.
    void newUserStartsActiveNotAdmin()
    {
        TfmUMAdmin& page = Open(); // on admin: administrator, active
        QTest::mouseClick(page.bnNew, Qt::LeftButton);
        QVERIFY(page.New());
        QVERIFY(!page.Editing());
        QVERIFY(page.chkActive->isChecked());
        QVERIFY(!page.chkAdmin->isChecked());
        QVERIFY(page.edUsername->text().isEmpty());
        QVERIFY(page.edNewPassword1->text().isEmpty());
        QVERIFY(page.edNewPassword2->text().isEmpty());
        QCOMPARE(QApplication::focusWidget(), page.edUsername);
        QVERIFY(page.grdNames->isEnabled());
        QVERIFY(!page.bnEdit->isEnabled());
        QVERIFY(!page.bnNew->isEnabled());
    }

    // Choosing another user while typing a new one drops the new entry.
    void choosingAnotherUserEndsTheNewEntry()
    {
        TfmUMAdmin& page = Open();
        QTest::mouseClick(page.bnNew, Qt::LeftButton);
        TypeText(page.edUsername, QStringLiteral("petar"));
        // Moving in the list during a new entry refills the edits from Мария's row and stores
        // nothing.
        Select(page, QStringLiteral("Мария"));
        QCOMPARE(page.edUsername->text(), QStringLiteral("Мария"));
        VerifyBrowsing(page);
        QCOMPARE(UserCount(), 4);
        QVERIFY(m_boxes.shown.isEmpty());
    }

    // The store's comparison ignores letter case, Cyrillic included, and the
    // name is trimmed first.
    void duplicateNameRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("same") << "ivan";
        QTest::newRow("latin case") << "IVAN";
        QTest::newRow("cyrillic case") << "борис";
        QTest::newRow("blanks around") << "  Мария ";
    }
    // A refused duplicate switches Editing() on and keeps the list on the row that was current
    // when New was pressed (Мария).
    void duplicateNameRefused()
    {
        QFETCH(QString, name);
        TfmUMAdmin& page = Open();
        Select(page, QStringLiteral("Мария"));
        QTest::mouseClick(page.bnNew, Qt::LeftButton);
        TypeText(page.edUsername, name);
        TypeText(page.edNewPassword1, QStringLiteral("secret"));
        TypeText(page.edNewPassword2, QStringLiteral("secret"));
        QTest::mouseClick(page.bnSave, Qt::LeftButton);
        QCOMPARE(m_boxes.shown, QStringList{ErrorShown(TRes::UsersUserExists)});
        QCOMPARE(UserCount(), 4);
        QVERIFY(page.Editing());
        QCOMPARE(page.edUsername->text(), name);
        QCOMPARE(QApplication::focusWidget(), page.edUsername);
        QCOMPARE(page.CurrentID(), m_maria);

        // Refused new user: moving in the list no longer refills the edits,
        // Cancel does.
        Select(page, QStringLiteral("admin"));
        QCOMPARE(page.edUsername->text(), name);
        QTest::mouseClick(page.bnCancelEdit, Qt::LeftButton);
        QCOMPARE(page.edUsername->text(), QStringLiteral("admin"));
        VerifyBrowsing(page);
    }

    // A case-only change of the user's own name is not a duplicate of himself. "мария" matches
    // Мария regardless of case and is refused.
    void editedUserRenamed_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("own name kept") << "ivan"
                                       << "";
        QTest::newRow("own name, other case") << "Ivan"
                                              << "";
        QTest::newRow("free name") << "ivan.petrov"
                                   << "";
        QTest::newRow("another user's name") << "мария" << ErrorShown(TRes::UsersUserExists);
    }
    void editedUserRenamed()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        TfmUMAdmin& page = Open();
        Select(page, QStringLiteral("ivan"));
        QTest::mouseClick(page.bnEdit, Qt::LeftButton);
        // Unlike New, Edit disables the list, so the edited row cannot change under the save.
        QVERIFY(!page.grdNames->isEnabled());
        QCOMPARE(QApplication::focusWidget(), page.edUsername);
        Retype(page.edUsername, name);
        QTest::mouseClick(page.bnSave, Qt::LeftButton);
        if (!message.isEmpty()) {
            QCOMPARE(m_boxes.shown, QStringList{message});
            // The refused rename leaves ivan's stored name as it was and keeps the page in edit
            // mode with the list locked.
            QCOMPARE(StoredRow(m_ivan).name, QStringLiteral("ivan"));
            QVERIFY(page.Editing());
            QVERIFY(!page.grdNames->isEnabled());
            return;
        }
        QVERIFY2(m_boxes.shown.isEmpty(), qPrintable(m_boxes.shown.join(QLatin1Char('\n'))));
        QCOMPARE(StoredRow(m_ivan).name, name);
        // The list stays on the edited user.
        QCOMPARE(page.CurrentID(), m_ivan);
        QCOMPARE(page.edUsername->text(), name);
        VerifyBrowsing(page);
    }

    // Only hashes are stored: a save that did not touch the password edits
    // keeps the stored one; typing into them replaces it.
    void editKeepsOrReplacesThePassword()
    {
        TfmUMAdmin& page = Open();
        Select(page, QStringLiteral("ivan"));
        const QString hash = StoredHash(m_ivan);
        QTest::mouseClick(page.bnEdit, Qt::LeftButton);
        // Space toggles each mark through the keyboard: ivan goes from inactive to active and from
        // user to administrator.
        page.chkActive->setFocus();
        QTest::keyClick(page.chkActive, Qt::Key_Space);
        page.chkAdmin->setFocus();
        QTest::keyClick(page.chkAdmin, Qt::Key_Space);
        QTest::mouseClick(page.bnSave, Qt::LeftButton);
        QVERIFY(m_boxes.shown.isEmpty());
        QCOMPARE(StoredHash(m_ivan), hash);
        QCOMPARE(StoredRow(m_ivan).active, 1);
        QCOMPARE(StoredRow(m_ivan).role, 1);
        QVERIFY(FindUser(QStringLiteral("ivan"), QStringLiteral("ivan1234")));

        // One field typed, the other left: the two differ.
        QTest::mouseClick(page.bnEdit, Qt::LeftButton);
        Retype(page.edNewPassword1, QStringLiteral("newpass"));
        QTest::mouseClick(page.bnSave, Qt::LeftButton);
        QCOMPARE(m_boxes.shown, QStringList{ErrorShown(TRes::UsersPasswordsDiffer)});
        // " newpass " trims to "newpass" and matches the first field. The box count stays 1, so
        // this second save showed nothing new.
        Retype(page.edNewPassword2, QStringLiteral(" newpass "));
        QTest::mouseClick(page.bnSave, Qt::LeftButton);
        QCOMPARE(m_boxes.shown.size(), 1);
        QVERIFY(FindUser(QStringLiteral("ivan"), QStringLiteral("newpass")));
        QVERIFY(!FindUser(QStringLiteral("ivan"), QStringLiteral("ivan1234")));
    }

    // A row without a password must be given one before it can be saved.
    void userWithoutPasswordMustGetOne()
    {
        // With PASSWORD NULL the password edit shows nothing. An untouched save then counts as an
        // empty password and is refused as too short.
        DM->Exec(QStringLiteral("UPDATE USERS SET PASSWORD = NULL WHERE ID = ?"), {m_maria});
        TfmUMAdmin& page = Open();
        Select(page, QStringLiteral("Мария"));
        QVERIFY(page.edNewPassword1->text().isEmpty());
        QTest::mouseClick(page.bnEdit, Qt::LeftButton);
        QTest::mouseClick(page.bnSave, Qt::LeftButton);
        QCOMPARE(m_boxes.shown, QStringList{ErrorShown(TRes::UsersPasswordTooShort)});
        // StoredHash gives an empty string for the NULL column, so nothing was written.
        QCOMPARE(StoredHash(m_maria), QString());
    }

    // A stored ACTIVE other than 0 and 1 (another writer's) admits at login;
    // the administrator cannot deactivate himself by changing his password.
    void ownRowKeepsNameAndMarks_data()
    {
        QTest::addColumn<int>("active");
        QTest::newRow("active 1") << 1;
        QTest::newRow("active 2") << 2;
    }
    void ownRowKeepsNameAndMarks()
    {
        QFETCH(int, active);
        // ACTIVE is set to 1 or 2. Both must still admit after the save, and the save must not
        // write 0.
        DM->Write(QStringLiteral("UPDATE USERS SET ACTIVE = ? WHERE ID = ?"), {active, m_admin});
        TfmUMAdmin& page = Open(); // on admin, the current user
        QTest::mouseClick(page.bnEdit, Qt::LeftButton);
        // On his own row the administrator can change only the password: name and both marks are
        // disabled, and focus starts on the first password edit.
        QVERIFY(!page.edUsername->isEnabled());
        QVERIFY(!page.chkAdmin->isEnabled());
        QVERIFY(!page.chkActive->isEnabled());
        QVERIFY(page.edNewPassword1->isEnabled());
        QCOMPARE(QApplication::focusWidget(), page.edNewPassword1);
        // His own password he can change here.
        Retype(page.edNewPassword1, QStringLiteral("changed1"));
        Retype(page.edNewPassword2, QStringLiteral("changed1"));
        QTest::mouseClick(page.bnSave, Qt::LeftButton);
        QVERIFY(m_boxes.shown.isEmpty());
        const std::optional<TUserRow> admitted = FindUser(QStringLiteral("admin"), QStringLiteral("changed1"));
        QVERIFY(admitted);
        // Compared with 0 rather than with the table value, because only admission is checked
        // here.
        QVERIFY(admitted->Active != 0);
        QCOMPARE(StoredRow(m_admin).role, 1);
    }

    void cancelShowsTheStoredRowAgain()
    {
        TfmUMAdmin& page = Open();
        Select(page, QStringLiteral("Борис"));
        QTest::mouseClick(page.bnEdit, Qt::LeftButton);
        Retype(page.edUsername, QStringLiteral("Other"));
        // setChecked changes the mark without a click. Cancel must still restore it from the
        // stored row.
        page.chkAdmin->setChecked(false);
        QTest::mouseClick(page.bnCancelEdit, Qt::LeftButton);
        QCOMPARE(page.edUsername->text(), QStringLiteral("Борис"));
        QVERIFY(page.chkAdmin->isChecked());
        VerifyBrowsing(page);
        QCOMPARE(StoredRow(m_boris).name, QStringLiteral("Борис"));
    }

    void enterMovesLikeTab()
    {
        TfmUMAdmin& page = Open();
        QTest::mouseClick(page.bnNew, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), page.edUsername);
        // Enter moves focus in this order, starting from the user name edit.
        const QList<QWidget*> order{page.edNewPassword1, page.edNewPassword2, page.chkAdmin, page.chkActive,
                                    page.bnSave};
        for (QWidget* next : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), next);
        }
        // On a button Enter presses it: the empty password is refused.
        QTest::keyClick(page.bnSave, Qt::Key_Return);
        QCOMPARE(m_boxes.shown, QStringList{ErrorShown(TRes::UsersPasswordTooShort)});
    }

    // A failure of the store is shown with its own text; the page keeps
    // the edit mode and the typed values.
    void storeFailureShownAndEditKept()
    {
        TfmUMAdmin& page = Open();
        QTest::mouseClick(page.bnNew, Qt::LeftButton);
        TypeText(page.edUsername, QStringLiteral("petar"));
        TypeText(page.edNewPassword1, QStringLiteral("secret"));
        TypeText(page.edNewPassword2, QStringLiteral("secret"));
        // Renaming the table makes the save's statement fail. It is renamed back right after the
        // click, before the checks, so the retry below and later tests find USERS again.
        QVERIFY(ExecUnprepared(QStringLiteral("ALTER TABLE USERS RENAME TO USERS_AWAY")));
        QTest::mouseClick(page.bnSave, Qt::LeftButton);
        QVERIFY(ExecUnprepared(QStringLiteral("ALTER TABLE USERS_AWAY RENAME TO USERS")));
        QCOMPARE(m_boxes.shown.size(), 1);
        QVERIFY2(ShowsStoreFailure(m_boxes.shown[0], TRes::OpSavingUser, QStringLiteral("USERS")),
                 qPrintable(m_boxes.shown[0]));
        QVERIFY(page.Editing());
        QCOMPARE(page.edUsername->text(), QStringLiteral("petar"));
        // Once the store is back the same save goes through.
        QTest::mouseClick(page.bnSave, Qt::LeftButton);
        // The count stays 1: the retry showed no new box, and FindUser confirms the row was
        // stored.
        QCOMPARE(m_boxes.shown.size(), 1);
        QVERIFY(FindUser(QStringLiteral("petar"), QStringLiteral("secret")));
    }
};

QTEST_MAIN(TestUMAdmin)
#include "tst_db_umadmin.moc"
