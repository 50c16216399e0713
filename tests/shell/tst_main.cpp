// The main window driven by its keys, with the real credit transfer page, on
// a real store; message boxes are recorded instead of shown.

#include "IniFile.h"
#include "MainWindowTestTools.h"
#include "Printers.h"
#include "RecordingBoxes.h"
#include "StoreFailureShown.h"
#include "StoreTestTools.h"
#include "TestStore.h"
#include "WidgetTestTools.h"
#include "frmControls.h"
#include "uAmountEdit.h"
#include "uBusinessObjects.h"
#include "uConfig.h"
#include "uCreditFrame.h"
#include "uLabeledEdit.h"
#include "uMain.h"
#include "uPrintJob.h"
#include "uResources.h"
#include "uSearchForm.h"
#include "uSelectAgent.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The document actions' states and the page's, as one row of the state table.
struct TState {
    // Filled by StateOf: saved is the shown document page's Saved flag, editable is whether the
    // credit page's recipient name edit is enabled, and save, edit and cancel are the enabled
    // states of acSaveForm, acEditForm and acCancelFormEdit.
    bool saved;
    bool editable;
    bool save;
    bool edit;
    bool cancel;
};

// All five fields must match, so QCOMPARE on two states fails as soon as any single action or flag
// differs.
bool operator==(const TState& a, const TState& b)
{
    return a.saved == b.saved && a.editable == b.editable && a.save == b.save && a.edit == b.edit
        && a.cancel == b.cancel;
}

} // namespace

namespace QTest {
// With this specialization QCOMPARE prints both states in words on a mismatch; the text is copied
// with qstrdup because QTest takes the returned buffer and frees it with delete[].
template <>
char* toString(const TState& s)
{
    return qstrdup(QStringLiteral("Saved %1, editable %2, save %3, edit %4, cancel %5")
                       .arg(s.saved)
                       .arg(s.editable)
                       .arg(s.save)
                       .arg(s.edit)
                       .arg(s.cancel)
                       .toUtf8()
                       .constData());
}
} // namespace QTest

namespace {

// Editability is read from the credit page's recipient edit, so this is only called while a credit
// transfer page is the document page.
TState StateOf(const TfmMain& fm)
{
    const TBaseFrame* page = fm.DocumentPage();
    return {page->Saved, CreditPage(fm)->edToName->isEnabled(), fm.acSaveForm->isEnabled(), fm.acEditForm->isEnabled(),
            fm.acCancelFormEdit->isEnabled()};
}

// The rows of the state table.
constexpr TState New{false, true, true, false, false};
// The same as the table row after a first save; only the cancel flag tells it apart from the next
// row.
constexpr TState SavedAfterNew{true, false, false, true, false};
// After a save that followed F9, Esc stays enabled, unlike the save of a new document just above.
constexpr TState SavedAfterEditing{true, false, false, true, true};
constexpr TState Editing{false, true, true, false, true};
// Cancelled and Opened hold the same values as SavedAfterNew; the separate names only mark which
// step of stateTable each check belongs to.
constexpr TState Cancelled{true, false, false, true, false};
constexpr TState Opened{true, false, false, true, false};

} // namespace

// Every test builds its own window through Window(); the store is created once for the whole run,
// while the temporary folder and the recorded boxes are fresh for each test, so rows stored by one
// test can still be seen by a later one unless it clears the store.
class TestMain : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void caption_data();
    void caption();
    void startPageIgnoresDocumentKeys();
    void stateTable();
    void failedSaveLeavesPageEditable();
    void openStoredDocumentRefused_data();
    void openStoredDocumentRefused();
    void printSavesFirst();
    void lookupFailureShownInErrorBox();
    void destroyingWritesSettings();
    void chooseSenderOnSavedPage();
    void searchOpensStoredDocument();
    void documentKeys_data();
    void documentKeys();
    void otherPages_data();
    void otherPages();

private:
    // A shown, active main window for the current test.
    TfmMain& Window();
    // Sends the key to the focused widget, as a real key press would, and to the window only when
    // nothing has focus, so the window's shortcuts are reached either way.
    void Press(Qt::Key key)
    {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : m_fm.data(), key);
    }

    // One store for all tests, opened in initTestCase.
    std::unique_ptr<TTestStore> m_store;
    // The window's folder for this test; settings.ini and the PDF of a print job end up here.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Records beeps and messages in place of showing boxes, so the tests can count them.
    TRecordingBoxes m_boxes;
    // A QPointer becomes null when the window is destroyed, so cleanup's delete does nothing after
    // destroyingWritesSettings has already deleted it.
    QPointer<TfmMain> m_fm;
};

void TestMain::initTestCase()
{
    // Created once; tests that need an empty store call Clear themselves.
    m_store = std::make_unique<TTestStore>();
}

void TestMain::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // The user globals are reset too, because caption changes CurrentUserName.
    m_boxes = TRecordingBoxes();
    CurrentUserID = 1;
    CurrentUserName = QStringLiteral("ivan");
}

void TestMain::cleanup()
{
    // The window is deleted before the folder is removed, because destroying it writes
    // settings.ini into that folder.
    delete m_fm;
    m_dir.reset();
}

TfmMain& TestMain::Window()
{
    // The window gets the recording boxes and this test's folder; each call makes a new window, so
    // each test calls it once.
    m_fm = new TfmMain(m_boxes, m_dir->path());
    // A window that did not become active only produces a warning; the test goes on, and its key
    // presses may then miss.
    if (!ShowActive(m_fm))
        qWarning("the main window did not become active");
    return *m_fm;
}

// Each row pairs the current user name with the expected window title.
void TestMain::caption_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("caption");
    QTest::newRow("a name") << "ivan"
                            << "Келварон [ivan]";
    QTest::newRow("no name") << ""
                             << "Келварон []";
    // A name holding the placeholder shows up literally and once: the name is not expanded a
    // second time after it has been inserted.
    QTest::newRow("a name holding the placeholder is inserted once") << "a%user%b"
                                                                     << "Келварон [a%user%b]";
}

void TestMain::caption()
{
    QFETCH(QString, user);
    QFETCH(QString, caption);
    CurrentUserName = user;
    QCOMPARE(Window().windowTitle(), caption);
}

// The start page has no document, so the document keys must neither act nor complain.
void TestMain::startPageIgnoresDocumentKeys()
{
    TfmMain& fm = Window();
    QCOMPARE(fm.CurrentForm(), TPageCode::Initial);
    QCOMPARE(fm.PageControl->currentWidget(), fm.tsInitial);
    QCOMPARE(fm.HeaderCaption(), QStringLiteral(" "));
    // Enabled, but there is no document to act on.
    for (QAction* action : {fm.acSaveForm, fm.acEditForm, fm.acCancelFormEdit, fm.acPrintForm})
        QVERIFY2(action->isEnabled(), qPrintable(action->objectName()));
    // F9 edit, F10 save, F12 print and Esc cancel are pressed while there is no document.
    for (Qt::Key key : {Qt::Key_F9, Qt::Key_F10, Qt::Key_F12, Qt::Key_Escape})
        Press(key);
    QCOMPARE(fm.CurrentForm(), TPageCode::Initial);
    QVERIFY(!CurrentRecord);
    // Not even a beep: the keys are ignored, not refused.
    QCOMPARE(m_boxes.beeps, 0);
    QVERIFY(m_boxes.shown.isEmpty());
    // The actions' texts are taken from the resource strings.
    QCOMPARE(fm.acBuildFormCredit->text(), ResStr(TRes::ActBuildFormCredit));
    QCOMPARE(fm.acSaveForm->text(), ResStr(TRes::ActSaveForm));
}

// Walks one credit transfer page through every row of the state table, in the order a clerk would
// press the keys.
void TestMain::stateTable()
{
    TfmMain& fm = Window();

    // F3: a new credit transfer page.
    Press(Qt::Key_F3);
    // Null when F3 did not build a credit page; the QVERIFY below stops the test before the
    // pointer is used.
    TfrmCredit* page = CreditPage(fm);
    QVERIFY(page);
    QCOMPARE(fm.CurrentForm(), PageOf(TReportType::Credit));
    QCOMPARE(fm.PageControl->currentWidget(), fm.tsForms);
    QCOMPARE(fm.HeaderCaption(), ResStr(TRes::HeaderCredit));
    QVERIFY(fm.acBuildFormCredit->isChecked());
    QVERIFY(CurrentRecord);
    QCOMPARE(CurrentRecord->ReportType, TReportType::Credit);
    // An ID of -1 marks a record that has not been stored yet.
    QCOMPARE(CurrentRecord->ID, -1);
    // Exactly one controls strip, of the credit type, sits on the forms sheet.
    const auto strips = fm.tsForms->findChildren<TfmControls*>();
    QCOMPARE(strips.size(), 1);
    QCOMPARE(strips[0]->FormType, TReportType::Credit);
    QCOMPARE(StateOf(fm), New);

    // F10 with failing checks: one beep, the first bad field focused, nothing stored.
    Press(Qt::Key_F10);
    QCOMPARE(m_boxes.beeps, 1);
    // The recipient name is the first field that fails the checks on an empty page.
    QCOMPARE(QApplication::focusWidget(), page->edToName);
    QCOMPARE(StateOf(fm), New);
    // StoredCount counts rows in the named table; expecting 0 relies on no earlier test having
    // left documents in the shared store.
    QCOMPARE(StoredCount("MASTER_RECORDS"), 0);

    // F10 with passing checks: stored, read-only, its number shown.
    FillCreditPage(page, QStringLiteral("Данък сгради"));
    Press(Qt::Key_F10);
    QCOMPARE(StateOf(fm), SavedAfterNew);
    // The ID given by the store replaces -1.
    const int id = CurrentRecord->ID;
    QVERIFY(id > 0);
    // The number is the ID padded with zeros to ten digits; for an ID of 7 the label reads
    // 0000000007.
    QCOMPARE(page->lblNumber->text(), QString::asprintf("%010d", id));
    QCOMPARE(StoredReason(id), QStringLiteral("Данък сгради"));

    // F9, a change, F10: the same row is updated, and Esc stays enabled.
    Press(Qt::Key_F9);
    QCOMPARE(StateOf(fm), Editing);
    QCOMPARE(QApplication::focusWidget(), page->edToName);
    Type(page->edPaymentReason, QStringLiteral("Такса смет"));
    Press(Qt::Key_F10);
    QCOMPARE(StateOf(fm), SavedAfterEditing);
    // Editing keeps the record's ID, so the save updates the stored row instead of adding one.
    QCOMPARE(CurrentRecord->ID, id);
    QCOMPARE(StoredCount("MASTER_RECORDS"), 1);
    QCOMPARE(StoredReason(id), QStringLiteral("Такса смет"));

    // Esc after that save shows the stored page again and disables itself.
    Press(Qt::Key_Escape);
    QCOMPARE(StateOf(fm), Cancelled);

    // F9, typing, Esc: the typing is dropped.
    Press(Qt::Key_F9);
    QCOMPARE(StateOf(fm), Editing);
    // TypeText needs the focus on the edit, which F9 put on the recipient name.
    page->edPaymentReason->setFocus();
    TypeText(page->edPaymentReason, QStringLiteral(" и още"));
    Press(Qt::Key_Escape);
    QCOMPARE(StateOf(fm), Cancelled);
    QCOMPARE(page->edPaymentReason->text(), QStringLiteral("Такса смет"));
    QCOMPARE(StoredCount("MASTER_RECORDS"), 1);
    // Still the single beep from the first failed save; none of the later steps beeped.
    QCOMPARE(m_boxes.beeps, 1);
    QVERIFY(m_boxes.shown.isEmpty());

    // A stored document opened from the search: a new page, read-only, saved.
    const std::shared_ptr<TMasterRecord> before = CurrentRecord;
    fm.OpenStoredDocument(id, TReportType::Credit);
    TfrmCredit* opened = CreditPage(fm);
    QVERIFY(opened);
    // The opened document replaces the earlier page instead of being stacked beside it.
    QCOMPARE(fm.tsForms->findChildren<TfrmCredit*>().size(), 1);
    QVERIFY(CurrentRecord != before);
    QCOMPARE(CurrentRecord->ID, id);
    QCOMPARE(StateOf(fm), Opened);
    QCOMPARE(opened->lblNumber->text(), QString::asprintf("%010d", id));
    // The recipient and amount were put on the page by FillCreditPage; the reason is the one saved
    // after editing.
    QCOMPARE(opened->edToName->text(), QStringLiteral("Община Пловдив"));
    QCOMPARE(opened->edPaymentReason->text(), QStringLiteral("Такса смет"));
    QCOMPARE(opened->edSuma->Value(), 125.5);
    Press(Qt::Key_F9);
    QCOMPARE(StateOf(fm), Editing);

    // F3 again: a new empty page without a question; the typing is lost.
    Press(Qt::Key_F3);
    // The page that was being edited is thrown away without a box asking about the unsaved typing.
    QCOMPARE(StateOf(fm), New);
    QCOMPARE(CreditPage(fm)->edToName->text(), QString());
    QCOMPARE(CurrentRecord->ID, -1);
    QCOMPARE(fm.tsForms->findChildren<TfrmCredit*>().size(), 1);
    QVERIFY(m_boxes.shown.isEmpty());
}

void TestMain::failedSaveLeavesPageEditable()
{
    // Emptied so that the counts of zero below do not depend on rows left by other tests.
    m_store->Clear();
    // The trigger makes every insert of a document line abort with a known message, so the save
    // fails partway, after the document itself would be written.
    DM->Exec(QStringLiteral("CREATE TRIGGER REFUSE_LINES BEFORE INSERT ON DETAIL_RECORDS "
                            "BEGIN SELECT RAISE(ABORT, 'lines refused for the test'); END"));
    TfmMain& fm = Window();
    Press(Qt::Key_F3);
    TfrmCredit* page = CreditPage(fm);
    FillCreditPage(page, QStringLiteral("Наем"));
    Press(Qt::Key_F10);

    // The data layer's message in an error box; nothing stored, nothing lost.
    QCOMPARE(m_boxes.shown.size(), 1);
    QVERIFY2(ShowsStoreFailure(m_boxes.shown[0], TRes::OpSavingDocument, QStringLiteral("lines refused for the test")),
             qPrintable(m_boxes.shown[0]));
    // The failure leaves the page as it was before the save: new and editable, with nothing typed
    // lost.
    QCOMPARE(StateOf(fm), New);
    QCOMPARE(CurrentRecord->ID, -1);
    QCOMPARE(page->lblNumber->text(), QString());
    QCOMPARE(page->edPaymentReason->text(), QStringLiteral("Наем"));
    QCOMPARE(StoredCount("MASTER_RECORDS"), 0);
    // No party rows remain either, so nothing written before the failing line insert was kept.
    QCOMPARE(StoredCount("PAYMENT_AGENTS"), 0);

    // Once the store takes it again, the same page saves.
    DM->Exec(QStringLiteral("DROP TRIGGER REFUSE_LINES"));
    Press(Qt::Key_F10);
    QCOMPARE(StateOf(fm), SavedAfterNew);
    QCOMPARE(StoredCount("MASTER_RECORDS"), 1);
    QCOMPARE(StoredReason(CurrentRecord->ID), QStringLiteral("Наем"));
}

// Two ways an open is refused: a type code outside 1 to 6, and an ID with no stored row.
void TestMain::openStoredDocumentRefused_data()
{
    QTest::addColumn<int>("reportType");
    QTest::addColumn<bool>("missingRow");
    QTest::addColumn<QString>("message");
    // Code 9 is no document type.
    QTest::newRow("document type outside 1 to 6") << 9 << false << "Invalid document type.";
    // For the missing row the message is the operation text, a colon and the resource message
    // naming the table and the ID.
    QTest::newRow("row gone since the search") << 4 << true
                                               << ResStr(TRes::OpOpeningStoredDocument) + QStringLiteral(": ")
            + ResStr(TRes::DbRowMissing).arg(QStringLiteral("MASTER_RECORDS"), QStringLiteral("999999"));
}

void TestMain::openStoredDocumentRefused()
{
    QFETCH(int, reportType);
    QFETCH(bool, missingRow);
    QFETCH(QString, message);

    // A credit page is opened first so the test can check what a refused open leaves behind.
    TfmMain& fm = Window();
    Press(Qt::Key_F3);
    const std::shared_ptr<TMasterRecord> record = CurrentRecord;
    TBaseFrame* page = fm.DocumentPage();
    // ID 1 is passed with the bad type code; 999999 with the valid code 4 is an ID no row holds.
    fm.OpenStoredDocument(missingRow ? 999999 : 1, ReportTypeOfCode(reportType));

    QCOMPARE(m_boxes.shown.size(), 1);
    // Recorded boxes begin with their kind; a refused open must be an error box.
    QVERIFY(m_boxes.shown[0].startsWith(QLatin1String("error: ")));
    QVERIFY2(m_boxes.shown[0].contains(message), qPrintable(m_boxes.shown[0]));
    // A missing row is found only after the page for its type has been built, so the window keeps
    // that new, empty page.
    if (missingRow) {
        // The page was rebuilt for the document; it stays a new, empty one.
        QCOMPARE(CurrentRecord->ID, -1);
        QCOMPARE(StateOf(fm), New);
    } else {
        // A bad type is refused before anything changes: the same record, the same page, the same
        // form.
        QCOMPARE(CurrentRecord, record);
        QCOMPARE(fm.DocumentPage(), page);
        QCOMPARE(fm.CurrentForm(), PageOf(TReportType::Credit));
    }
}

// F12 runs the same checks as a save and stores the document before printing it.
void TestMain::printSavesFirst()
{
    m_store->Clear();
    TfmMain& fm = Window();
    Press(Qt::Key_F3);
    TfrmCredit* page = CreditPage(fm);

    // Failing checks: one beep, nothing printed, Save stays enabled.
    Press(Qt::Key_F12);
    QCOMPARE(m_boxes.beeps, 1);
    QCOMPARE(StateOf(fm), New);
    QVERIFY(m_boxes.shown.isEmpty());
    // The print action stays enabled after failing checks, as it does after printing.
    QVERIFY(fm.acPrintForm->isEnabled());

    // The real print is tried only on machines with no installed printer, where the job goes to a
    // PDF in the test folder.
    if (!InstalledPrinterNames().isEmpty())
        QSKIP("this machine has printers; a print would reach a real one");
    // Passing checks: stored first, then printed (into a PDF on this machine).
    FillCreditPage(page, QStringLiteral("Вноска"));
    Press(Qt::Key_F12);
    QCOMPARE(StateOf(fm), SavedAfterNew);
    QCOMPARE(StoredCount("MASTER_RECORDS"), 1);
    // On failure the recorded boxes are printed to show why no PDF was made.
    QVERIFY2(QFile::exists(PdfPathOfJob(m_dir->path())), qPrintable(m_boxes.shown.join(QLatin1Char('\n'))));
    QCOMPARE(m_boxes.shown.size(), 1);
    // The one box is the information box that follows the print.
    QVERIFY(m_boxes.shown[0].startsWith(QLatin1String("info: ")));
    QVERIFY(fm.acPrintForm->isEnabled());
}

// A failing directory lookup while typing must show an error box and leave the page as it was.
void TestMain::lookupFailureShownInErrorBox()
{
    TfmMain& fm = Window();
    Press(Qt::Key_F3);
    // The table is renamed away only around the typing that starts the lookup, and renamed back at
    // once so the shared store stays whole for later tests.
    DM->Exec(QStringLiteral("ALTER TABLE PAYMENT_AGENTS RENAME TO PAYMENT_AGENTS_AWAY"));
    Type(CreditPage(fm)->edToName, QStringLiteral("О"));
    DM->Exec(QStringLiteral("ALTER TABLE PAYMENT_AGENTS_AWAY RENAME TO PAYMENT_AGENTS"));
    // Exactly one box, naming the lookup operation and the missing table.
    QCOMPARE(m_boxes.shown.size(), 1);
    QVERIFY2(ShowsStoreFailure(m_boxes.shown[0], TRes::OpLookingUpDirectory, QStringLiteral("PAYMENT_AGENTS")),
             qPrintable(m_boxes.shown[0]));
    QCOMPARE(StateOf(fm), New);
}

// Destroying the main window clears the current record and writes the last user to settings.ini in
// its folder.
void TestMain::destroyingWritesSettings()
{
    LastUser = QStringLiteral("ivan");
    Window();
    const QString file = m_dir->filePath(QStringLiteral("settings.ini"));
    // Nothing is written while the window is alive.
    QVERIFY(!QFile::exists(file));
    delete m_fm;
    QVERIFY(!CurrentRecord);
    QCOMPARE(TIniFile(file).ReadString(QStringLiteral("General"), QStringLiteral("last_user"), {}),
             QStringLiteral("ivan"));
}

void TestMain::chooseSenderOnSavedPage()
{
    // A party with one bank account is stored so the choice dialog has a row to take.
    const int party = DM->InsertReturningID(
        QStringLiteral("INSERT INTO PAYMENT_AGENTS (AGENT_TYPE, AGENT_NAME, AGENT_BULSTAT) VALUES (1, ?, ?)"),
        {QStringLiteral("Избран ЕООД"), QStringLiteral("BS-7")});
    const int account = DM->InsertReturningID(
        QStringLiteral("INSERT INTO BANK_ACCOUNTS (AGENT_ID, IBAN, BANK_NAME, BANK_CODE) VALUES (?, ?, ?, ?)"),
        {party, QStringLiteral("BG11UBBS80021012345678"), QStringLiteral("ОББ"), QStringLiteral("UBBSBGSF")});
    TfmMain& fm = Window();
    Press(Qt::Key_F3);
    TfrmCredit* page = CreditPage(fm);
    FillCreditPage(page, QStringLiteral("Избор"));
    Press(Qt::Key_F10);
    QCOMPARE(StateOf(fm), SavedAfterNew);
    // Kept to read the stored row after the choice.
    const int documentID = CurrentRecord->ID;

    // The dialog opens narrowed by the page's name; the clerk narrows it anew and takes the party.
    QString openedWith;
    // OnceShown runs the handler when the dialog appears; this handler records the filter the
    // dialog opened with, types a new filter and accepts.
    OnceShown<TfmSelectAgent>([&openedWith](TfmSelectAgent& dialog) {
        openedWith = dialog.edNameFilter->text();
        dialog.edNameFilter->setText(QStringLiteral("избран"));
        dialog.accept();
    });
    // F7 opens the sender choice on a saved, read-only page.
    Press(Qt::Key_F7);
    // The page's sender name, filled in by FillCreditPage, was the dialog's first filter.
    QCOMPARE(openedWith, QStringLiteral("Иван Петров"));
    QCOMPARE(page->edFromName->text(), QStringLiteral("Избран ЕООД"));
    QCOMPARE(page->edFromIBAN->text(), QStringLiteral("BG11UBBS80021012345678"));
    // The record now points to the chosen party and account.
    QCOMPARE(CurrentRecord->IssuerID, party);
    QCOMPARE(CurrentRecord->IssuerAccountID, account);
    // Still the saved, read-only page; the store has the old sender until the next save.
    QCOMPARE(StateOf(fm), SavedAfterNew);
    // The stored row still has the old sender, because choosing a party does not save.
    QSqlQuery q = DM->Exec(QStringLiteral("SELECT ISSUER_NAME FROM MASTER_RECORDS WHERE ID = ?"), {documentID});
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("Иван Петров"));

    // Cancel changes nothing.
    bool shown = false;
    // This handler does not accept the dialog; the check below shows that the recipient is left as
    // it was.
    OnceShown<TfmSelectAgent>([&shown](TfmSelectAgent&) { shown = true; });
    // Triggering the action directly opens the recipient choice without a key.
    fm.acChooseRecipient->trigger();
    QVERIFY(shown);
    QCOMPARE(page->edToName->text(), QStringLiteral("Община Пловдив"));
    QVERIFY(m_boxes.shown.isEmpty());
}

// A document found in the search opens as a stored, read-only page.
void TestMain::searchOpensStoredDocument()
{
    TfmMain& fm = Window();
    Press(Qt::Key_F3);
    FillCreditPage(CreditPage(fm), QStringLiteral("Намерен"));
    Press(Qt::Key_F10);
    const int documentID = CurrentRecord->ID;
    Press(Qt::Key_F3); // a new, empty page in its place

    // Return on the search grid opens the document in the current row, the only one stored here
    // after Clear in an earlier test or the one just saved.
    OnceShown<TfmSearch>([](TfmSearch& dialog) {
        dialog.JvDBGrid1->setFocus();
        QTest::keyClick(dialog.JvDBGrid1, Qt::Key_Return);
    });
    fm.acSearch->trigger();
    // After the open either the search entry or the credit entry may be the checked one; the test
    // accepts both.
    QVERIFY(fm.acSearch->isChecked() || fm.acBuildFormCredit->isChecked());
    QCOMPARE(CurrentRecord->ID, documentID);
    QCOMPARE(fm.CurrentForm(), PageOf(TReportType::Credit));
    QCOMPARE(CreditPage(fm)->edPaymentReason->text(), QStringLiteral("Намерен"));
    QCOMPARE(StateOf(fm), Opened);
    QVERIFY(m_boxes.shown.isEmpty());
}

// The function keys do not follow the type codes: F2 opens type 3 and F4 opens type 2.
void TestMain::documentKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("reportType");
    QTest::addColumn<QString>("pageClass");
    QTest::addColumn<int>("header");
    QTest::newRow("F1") << int(Qt::Key_F1) << 1 << "TfrmRazpiskaFrame" << int(TRes::HeaderRazpiska);
    QTest::newRow("F2") << int(Qt::Key_F2) << 3 << "TfrmDebit" << int(TRes::HeaderDebit);
    QTest::newRow("F3") << int(Qt::Key_F3) << 4 << "TfrmCredit" << int(TRes::HeaderCredit);
    QTest::newRow("F4") << int(Qt::Key_F4) << 2 << "TfrmBudget" << int(TRes::HeaderBudget);
    QTest::newRow("F5") << int(Qt::Key_F5) << 5 << "TfrmVnosna" << int(TRes::HeaderVnosna);
    QTest::newRow("F6") << int(Qt::Key_F6) << 6 << "TfrmVnosnaGoljama" << int(TRes::HeaderVnosna2);
}

void TestMain::documentKeys()
{
    QFETCH(int, key);
    QFETCH(int, reportType);
    QFETCH(QString, pageClass);
    QFETCH(int, header);
    TfmMain& fm = Window();
    Press(Qt::Key(key));
    QCOMPARE(fm.CurrentForm(), PageOf(ReportTypeOfCode(reportType)));
    QCOMPARE(QString::fromLatin1(fm.DocumentPage()->metaObject()->className()), pageClass);
    QCOMPARE(fm.HeaderCaption(), ResStr(TRes(header)));
    QCOMPARE(CurrentRecord->ReportType, ReportTypeOfCode(reportType));
    // Only type 6 has a third detail, so a record of any other type returns nothing for it.
    QCOMPARE(bool(CurrentRecord->GetDetail(3)), reportType == 6);
    // The same key again: a new page and a new record, nothing asked.
    const auto first = CurrentRecord;
    Press(Qt::Key(key));
    QVERIFY(CurrentRecord != first);
    QVERIFY(m_boxes.shown.isEmpty());
}

// Each row names the action, the administrator flag, the expected form code and the class of the
// page built.
void TestMain::otherPages_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("admin");
    QTest::addColumn<int>("formCode");
    QTest::addColumn<QString>("pageClass");
    QTest::newRow("parties") << "acBuildAgentsForm" << false << 13 << "TfrmAgents";
    // The users entry builds a different page for an administrator than for everybody else.
    QTest::newRow("users, administrator") << "acBuildUsersForm" << true << 12 << "TfmUMAdmin";
    QTest::newRow("users, everybody else") << "acBuildUsersForm" << false << 11 << "TfmUMSimple";
    QTest::newRow("options") << "acBuildOptionsForm" << false << 10 << "TfmOptions";
}

void TestMain::otherPages()
{
    QFETCH(QString, entry);
    QFETCH(bool, admin);
    QFETCH(int, formCode);
    QFETCH(QString, pageClass);
    // Set before the window is built; it is reset to false at the end of the test.
    IsAdmin = admin;
    TfmMain& fm = Window();
    Press(Qt::Key_F3);
    // A QPointer shows below whether the document page survived the switch to another page.
    QPointer<TBaseFrame> documentPage = fm.DocumentPage();
    const auto record = CurrentRecord;

    // The action is looked up by its object name from the data row.
    auto* action = fm.findChild<QAction*>(entry);
    QVERIFY(action && action->isEnabled());
    action->trigger();
    QCOMPARE(CodeOf(fm.CurrentForm()), formCode);
    QCOMPARE(fm.PageControl->currentWidget(), fm.tsOthers);
    QVERIFY(action->isChecked());
    // Only direct children are counted, so the widgets inside the page do not count as pages.
    const auto pages = fm.tsOthers->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    QCOMPARE(pages.size(), 1);
    QCOMPARE(QString::fromLatin1(pages[0]->metaObject()->className()), pageClass);
    QVERIFY(m_boxes.shown.isEmpty());

    // The document page is hidden, not released; the document keys do nothing.
    Press(Qt::Key_F10);
    // F10 while another page is shown does not reach the document, not even with a beep.
    QCOMPARE(m_boxes.beeps, 0);
    QVERIFY(documentPage);
    QCOMPARE(CurrentRecord, record);

    // Opening it again replaces the page on the sheet.
    action->trigger();
    // A second trigger leaves one page on the sheet, not two.
    QCOMPARE(fm.tsOthers->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size(), 1);
    // Reset so that later tests see a user who is not an administrator.
    IsAdmin = false;
}

QTEST_MAIN(TestMain)
#include "tst_main.moc"
