// The cash withdrawal order-receipt page against a real store: the account
// holder with his bank, the authorised person with identity document and
// EGN and without an account, a currency that takes typing, the checks in
// their order and the way from the page into the record and back.
#include "PageTestTools.h"

#include "TestStore.h"
#include "uActionButton.h"
#include "uAmountEdit.h"
#include "uBusinessObjects.h"
#include "uLabeledEdit.h"
#include "uPageLists.h"
#include "uRazpiskaFrame.h"

#include <QComboBox>
#include <QLabel>

namespace {

// The account the holder lookup is expected to fill in: of the holder's four accounts, the one
// added with the trailing 1 is not counted, so the count label shows (3) and this account, the
// next one added, is the one chosen.
const QString IbanHolder = QStringLiteral("BG11UNCR70001512345601");
const QString PersonName = QStringLiteral("Петър Петров Петров");

// Inserts a party of type 2 with status 0 straight through DM and returns its new ID; unlike
// AddParty it also stores an EGN and an identity document number, which the authorised-person
// lookup is expected to copy onto the page.
int AddPerson(const QString& name, const QString& egn, const QString& passport)
{
    return DM->InsertReturningID(QStringLiteral("INSERT INTO PAYMENT_AGENTS (AGENT_TYPE, AGENT_NAME, AGENT_EGN, "
                                                "AGENT_PASSPORT, STATUS) VALUES (2, ?, ?, ?, 0)"),
                                 {name, egn, passport});
}

} // namespace

// QtTest calls initTestCase once, then init, a test slot and cleanup for each test, so every test
// starts on a freshly opened page while the directory seeded once stays shared by all of them.
class TestRazpiskaFrame : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void initFormPreparesAnEmptyDocument();
    void enterWalksTheTabOrder();

    void holderLookup();
    void authorisedPersonFound_data();
    void authorisedPersonFound();
    void authorisedPersonNotFound();

    void checksInOrder_data();
    void checksInOrder();
    void egnTakesDigitsOnly();
    void currencyTyped_data();
    void currencyTyped();

    void roundTripKeepsTheCurrency();

private:
    void FillValid();

    std::unique_ptr<TTestStore> m_store;
    TPageFixture<TfrmRazpiskaFrame> m_pages{1};
    TfrmRazpiskaFrame* m_page = nullptr;
    // m_holder is the holder's party ID, m_holderFirst the account the lookup must pick, and
    // m_person the authorised person's party ID; all are set once in initTestCase.
    int m_holder = 0, m_holderFirst = 0, m_person = 0;
};

void TestRazpiskaFrame::initTestCase()
{
    // The store is built and seeded only here, and init never clears it, so every test reads the
    // same directory rows.
    m_store = std::make_unique<TTestStore>();
    m_holder = AddParty(1, QStringLiteral("Иван Иванов"));
    // Added before the chosen account yet skipped by the lookup, so it shows that the pick is not
    // simply the first row added.
    AddAccount(m_holder, QStringLiteral("BG00INACTIVE0000000000"), QString(), QStringLiteral("стара"), 1);
    m_holderFirst = AddAccount(m_holder, IbanHolder, QStringLiteral("UNCRBGSF"), QStringLiteral("Уникредит клон 5"));
    AddAccount(m_holder, QStringLiteral("BG11UNCR70001512345602"), QStringLiteral("UNCRBGSF"),
               QStringLiteral("Уникредит"));
    AddAccount(m_holder, QStringLiteral("BG11UNCR70001512345603"), QStringLiteral("UNCRBGSF"),
               QStringLiteral("Уникредит"));

    // The person has an account in the directory; on this page he never carries it.
    m_person = AddPerson(PersonName, QStringLiteral("7501010010"), QStringLiteral("612345678"));
    // Gives the person an account so that authorisedPersonFound can show it is still not attached
    // to the receiver.
    AddAccount(m_person, QStringLiteral("BG80BNBG96611020345678"), QStringLiteral("BNBGBGSD"), QStringLiteral("БНБ"));
}

void TestRazpiskaFrame::init()
{
    // A null page fails the test in init itself, before the test slot runs.
    m_page = m_pages.Open();
    QVERIFY(m_page);
}

void TestRazpiskaFrame::cleanup()
{
    m_pages.Close();
}

// Fills every field that the checks look at with values that pass: 22 IBAN characters and 10 EGN
// digits, both at the edits' maximum lengths. Spoiling fields afterwards then shows which check
// fires first.
void TestRazpiskaFrame::FillValid()
{
    TypeText(m_page->edFromName, QStringLiteral("Нов титуляр"));
    QTest::keyClicks(m_page->edFromIBAN, "BG00TEST12345678905678");
    TypeText(m_page->edFromBank, QStringLiteral("Банка, клон"));
    m_page->edSuma->SetValue(250);
    TypeText(m_page->edUpalnomoshtenName, QStringLiteral("Нов упълномощен"));
    QTest::keyClicks(m_page->edPassport, "A1234567");
    QTest::keyClicks(m_page->edEGN, "8001010000");
}

void TestRazpiskaFrame::initFormPreparesAnEmptyDocument()
{
    QCOMPARE(m_page->edFromName->EditLabel->text(), QStringLiteral("Име на наредителя:"));
    QCOMPARE(m_page->edFromIBAN->EditLabel->text(), QStringLiteral("IBAN на наредителя:"));
    QCOMPARE(m_page->edFromBank->EditLabel->text(), QStringLiteral("При банка - банка,клон:"));
    QCOMPARE(m_page->lblVidValuta->text(), QStringLiteral("Вид валута:"));
    QCOMPARE(m_page->lblSuma->text(), QStringLiteral("Сума:"));
    QCOMPARE(m_page->edUpalnomoshtenName->EditLabel->text(), QStringLiteral("Упълномощавам - трите имена на лицето"));
    QCOMPARE(m_page->edPassport->EditLabel->text(), QStringLiteral("Документ за самоличност №:"));
    QCOMPARE(m_page->edEGN->EditLabel->text(), QStringLiteral("ЕГН:"));
    // A Bulgarian IBAN has 22 characters and an EGN has 10 digits; the other limits follow the
    // printed form's boxes.
    const QList<std::pair<QLineEdit*, int>> limits = {{m_page->edFromName, 26}, {m_page->edFromIBAN, 22},
                                                      {m_page->edFromBank, 26}, {m_page->edUpalnomoshtenName, 26},
                                                      {m_page->edPassport, 9},  {m_page->edEGN, 10}};
    for (const auto& [edit, limit] : limits) {
        QVERIFY2(edit->maxLength() == limit, qPrintable(edit->objectName()));
        QVERIFY2(edit->text().isEmpty(), qPrintable(edit->objectName()));
    }
    QVERIFY(m_page->edFromIBAN->UpperCase());
    QVERIFY(m_page->cbVidValuta->isEditable());
    QCOMPARE(m_page->cbVidValuta->currentText(), QStringLiteral("BGN"));
    QCOMPARE(m_page->edSuma->Value(), 0.0);
    // QTRY_VERIFY waits, because focus is only given once the event loop has run.
    QTRY_VERIFY(m_page->edFromName->hasFocus());
}

void TestRazpiskaFrame::enterWalksTheTabOrder()
{
    // Enter moves from field to field in this order and ends on BitBtn2; from there Tab, not
    // Enter, reaches BitBtn1.
    QVERIFY(EnterWalks({m_page->edFromName, m_page->edFromIBAN, m_page->edFromBank, m_page->cbVidValuta, m_page->edSuma,
                        m_page->edUpalnomoshtenName, m_page->edPassport, m_page->edEGN, m_page->BitBtn2}));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(m_page->BitBtn1->hasFocus());
}

void TestRazpiskaFrame::holderLookup()
{
    TypeText(m_page->edFromName, QStringLiteral("Иван Иванов"));
    // Three active accounts match the holder, so the label shows the count while the first of them
    // is filled in.
    QCOMPARE(m_page->lblMultiFromIBAN->text(), QStringLiteral("(3)"));
    QCOMPARE(m_page->edFromIBAN->text(), IbanHolder);
    QCOMPARE(m_page->edFromBank->text(), QStringLiteral("Уникредит клон 5"));
    // The lookup writes straight into CurrentRecord as well as into the edits, and it leaves the
    // receiver unset at -1.
    QCOMPARE(CurrentRecord->IssuerAccountID, m_holderFirst);
    QCOMPARE(CurrentRecord->IssuerBankBIC, QStringLiteral("UNCRBGSF"));
    QCOMPARE(CurrentRecord->ReceiverID, -1);

    // Once the name no longer matches a party, everything the lookup filled in is cleared again.
    TypeText(m_page->edFromName, QStringLiteral("a"));
    QVERIFY(m_page->lblMultiFromIBAN->text().isEmpty());
    QVERIFY(m_page->edFromIBAN->text().isEmpty());
    QVERIFY(m_page->edFromBank->text().isEmpty());
}

void TestRazpiskaFrame::authorisedPersonFound_data()
{
    QTest::addColumn<QString>("typed");
    // The lookup has to match after the blanks are trimmed and without regard to letter case; the
    // page then rewrites the name to its stored form.
    QTest::newRow("as stored") << PersonName;
    QTest::newRow("blanks around") << "  " + PersonName + " ";
    QTest::newRow("other letter case") << PersonName.toUpper();
}

void TestRazpiskaFrame::authorisedPersonFound()
{
    QFETCH(QString, typed);
    // The preset text must be overwritten by the stored document number, proving that a match
    // replaces what was typed.
    m_page->edPassport->setText(QStringLiteral("typed"));
    m_page->edUpalnomoshtenName->setText(typed);

    QCOMPARE(m_page->edUpalnomoshtenName->text(), PersonName);
    QCOMPARE(m_page->edPassport->text(), QStringLiteral("612345678"));
    QCOMPARE(m_page->edEGN->text(), QStringLiteral("7501010010"));
    QCOMPARE(m_page->GetRecipientName(), PersonName);
    const TMasterRecord& record = *CurrentRecord;
    QCOMPARE(record.ReceiverID, m_person);
    QCOMPARE(record.ReceiverEGN, QStringLiteral("7501010010"));
    // No account comes with the person, not even the one in the directory.
    QCOMPARE(record.Receiver->BankAccount->ID, -1);
    QVERIFY(record.ReceiverIBAN.isEmpty());
    QVERIFY(m_page->lblMultiFromIBAN->text().isEmpty());
    // Finding the person sets only the receiver; the holder stays unset.
    QCOMPARE(record.IssuerID, -1);
}

void TestRazpiskaFrame::authorisedPersonNotFound()
{
    // The stored name only starts with the text typed below, and that is no match: the same
    // Receiver object stays in place with ID -1, and the passport and EGN typed by hand are left
    // alone.
    const std::shared_ptr<TPaymentAgent> held = CurrentRecord->Receiver;
    m_page->edPassport->setText(QStringLiteral("A1"));
    m_page->edEGN->setText(QStringLiteral("1"));
    m_page->edUpalnomoshtenName->setText(QStringLiteral("Петър Петров"));
    QCOMPARE(m_page->edPassport->text(), QStringLiteral("A1"));
    QCOMPARE(m_page->edEGN->text(), QStringLiteral("1"));
    QCOMPARE(CurrentRecord->Receiver, held);
    QCOMPARE(held->ID, -1);
}

void TestRazpiskaFrame::checksInOrder_data()
{
    QTest::addColumn<QStringList>("spoil");
    QTest::addColumn<QString>("focus");
    // Pairs an empty spoil list with an empty focus name.
    QTest::newRow("nothing spoiled") << QStringList() << "";
    // Each row spoils the named field together with the one checked after it and expects the stop
    // at the first, which fixes the order of the checks; only the last row spoils a single field.
    QTest::newRow("holder's name") << QStringList{"edFromName", "edFromIBAN"} << "edFromName";
    QTest::newRow("IBAN of 21") << QStringList{"edFromIBAN", "edFromBank"} << "edFromIBAN";
    QTest::newRow("bank after the IBAN, before the amount") << QStringList{"edFromBank", "edSuma"} << "edFromBank";
    QTest::newRow("no amount") << QStringList{"edSuma", "edUpalnomoshtenName"} << "edSuma";
    QTest::newRow("person's name") << QStringList{"edUpalnomoshtenName", "edPassport"} << "edUpalnomoshtenName";
    QTest::newRow("identity document") << QStringList{"edPassport", "edEGN"} << "edPassport";
    QTest::newRow("EGN of nine digits") << QStringList{"edEGN"} << "edEGN";
}

void TestRazpiskaFrame::checksInOrder()
{
    QFETCH(QStringList, spoil);
    QFETCH(QString, focus);
    FillValid();
    // Focus starts somewhere no check names, so a stop has to move it visibly to the field that
    // failed.
    QVERIFY(FocusOn(m_page->cbVidValuta)); // a field that no check names
    TfrmRazpiskaFrame* p = m_page;
    // Two fields get their own spoilers: an IBAN one character short (21) and an EGN of nine
    // digits. The helper spoils the rest by its own means.
    SpoilControls(m_page, spoil,
                  {{QStringLiteral("edFromIBAN"),
                    [p] { p->edFromIBAN->setText(QStringLiteral("BG00TEST1234567890567")); }},
                   {QStringLiteral("edEGN"), [p] { p->edEGN->setText(QStringLiteral("800101000")); }}});
    QVERIFY(ValidateStopsAt(m_page, focus));
    // Whether it passes or fails, Validate writes nothing into the record; only FormToRecord
    // copies the page into it.
    QVERIFY(CurrentRecord->IssuerName.isEmpty());
}

void TestRazpiskaFrame::egnTakesDigitsOnly()
{
    // Only the keyed digits are kept: 7, 5, 0, 1, 0, 1, 0 gives seven characters. The next call
    // adds 0109, reaching the ten the edit allows.
    QCOMPARE(TypeIntoDigitsOnly(m_page->edEGN, "75a01-01 0"), QStringLiteral("7501010"));
    QCOMPARE(TypeIntoDigitsOnly(m_page->edEGN, "0109"), QStringLiteral("7501010010"));
    // Written by the program, the text is not filtered.
    m_page->edEGN->setText(QStringLiteral("75x"));
    QCOMPARE(m_page->edEGN->text(), QStringLiteral("75x"));
}

void TestRazpiskaFrame::currencyTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("currency");
    // Typed codes are shown in upper case.
    QTest::newRow("other code in lower case") << "gbp"
                                              << "GBP";
    // The edit takes three letters, so the x is dropped.
    QTest::newRow("a fourth letter is refused") << "chfx"
                                                << "CHF";
    QTest::newRow("a listed code typed") << "eur"
                                         << "EUR";
}

void TestRazpiskaFrame::currencyTyped()
{
    QFETCH(QString, typed);
    QFETCH(QString, currency);
    QComboBox* combo = m_page->cbVidValuta;
    combo->setFocus();
    QTRY_VERIFY(combo->hasFocus());
    // Selecting all first makes the typed code replace BGN instead of being added to it.
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo, typed);
    QCOMPARE(combo->currentText(), currency);
    // FormToRecord carries the combo's text, typed or listed, into the first detail line.
    m_page->FormToRecord();
    QCOMPARE(CurrentRecord->GetDetail(0)->Currency, currency);
    QCOMPARE(combo->count(), 3); // typing adds no item
}

void TestRazpiskaFrame::roundTripKeepsTheCurrency()
{
    // The holder from the directory, the person typed by hand.
    TypeText(m_page->edFromName, QStringLiteral("Иван Иванов"));
    // Set after the lookup, this overrides the bank name that the account brought.
    m_page->edFromBank->setText(QStringLiteral("Уникредит, клон Лозенец"));
    m_page->cbVidValuta->setCurrentIndex(m_page->cbVidValuta->findText(QStringLiteral("EUR")));
    m_page->edSuma->SetValue(3000);
    // The trailing blank is trimmed before the name reaches the record.
    TypeText(m_page->edUpalnomoshtenName, QStringLiteral("Мария Иванова Стоянова "));
    QTest::keyClicks(m_page->edPassport, "645001122");
    QTest::keyClicks(m_page->edEGN, "8203154321");
    QVERIFY(m_page->Validate());
    m_page->FormToRecord();
    {
        const TMasterRecord& r = *CurrentRecord;
        QCOMPARE(r.IssuerID, m_holder);
        QCOMPARE(r.IssuerIBAN, IbanHolder);
        QCOMPARE(r.IssuerBankName, QStringLiteral("Уникредит, клон Лозенец"));
        // The page has no BIC edit; the account keeps the one it brought.
        QCOMPARE(r.IssuerBankBIC, QStringLiteral("UNCRBGSF"));
        QCOMPARE(r.ReceiverName, QStringLiteral("Мария Иванова Стоянова"));
        QCOMPARE(r.ReceiverPassport, QStringLiteral("645001122"));
        QCOMPARE(r.ReceiverEGN, QStringLiteral("8203154321"));
        QVERIFY(r.ReceiverIBAN.isEmpty());
        QCOMPARE(r.GetDetail(0)->Amount, 3000.0);
        QCOMPARE(r.GetDetail(0)->Currency, QStringLiteral("EUR"));
    }
    // The first save gives the record its ID; the second save below must keep it.
    CurrentRecord->SaveToDB();
    const int id = CurrentRecord->ID;
    QVERIFY(id > 0);

    // Opened again, then F9 and a second save.
    m_page = m_pages.Reopen(id);
    QVERIFY(m_page);
    // The reopened page shows the document number formatted from the stored ID.
    QCOMPARE(m_page->lblNumber->text(), FormatDocNumber(id));
    QCOMPARE(m_page->edFromName->text(), QStringLiteral("Иван Иванов"));
    QCOMPARE(m_page->edFromIBAN->text(), IbanHolder);
    QCOMPARE(m_page->edFromBank->text(), QStringLiteral("Уникредит, клон Лозенец"));
    QCOMPARE(m_page->cbVidValuta->currentText(), QStringLiteral("EUR"));
    QCOMPARE(m_page->edSuma->Value(), 3000.0);
    QCOMPARE(m_page->edUpalnomoshtenName->text(), QStringLiteral("Мария Иванова Стоянова"));
    QCOMPARE(m_page->edPassport->text(), QStringLiteral("645001122"));
    QCOMPARE(m_page->edEGN->text(), QStringLiteral("8203154321"));
    // A reopened document is read-only until it is made editable again.
    QVERIFY(!m_page->edEGN->isEnabled());

    // Clearing Saved and making the page editable follows the F9 path. The second save then
    // updates the same row, as the unchanged ID shows.
    m_page->Saved = false;
    m_page->SetEditable(true);
    QTRY_VERIFY(m_page->edFromName->hasFocus());
    m_page->edSuma->SetValue(3100);
    QVERIFY(m_page->Validate());
    m_page->FormToRecord();
    CurrentRecord->SaveToDB();
    QCOMPARE(CurrentRecord->ID, id);
    // A separate record loaded from the store confirms that the update reached the database and
    // does not live only in CurrentRecord.
    auto reloaded = TMasterRecord::CreateWithType(TReportType::Razpiska);
    reloaded->LoadByID(id);
    QCOMPARE(reloaded->GetDetail(0)->Currency, QStringLiteral("EUR"));
    QCOMPARE(reloaded->GetDetail(0)->Amount, 3100.0);
    QCOMPARE(reloaded->ReceiverEGN, QStringLiteral("8203154321"));
}

QTEST_MAIN(TestRazpiskaFrame)
#include "tst_db_razpiskaframe.moc"
