// The direct debit page against a real store: the payer first, its bank name
// from the bank list, the recipient without a bank name edit, the checks in
// their order and the way from the page into the record and back.
#include "PageTestTools.h"

#include "TestStore.h"
#include "uActionButton.h"
#include "uAmountEdit.h"
#include "uBusinessObjects.h"
#include "uDateEdit.h"
#include "uDebitFrame.h"
#include "uLabeledEdit.h"
#include "uPageLists.h"

#include <QComboBox>
#include <QLabel>

namespace {

// The two payer IBANs differ only in their last character, so both belong to the one payer added
// in initTestCase; the first is the one a name look-up shows.
const QString IbanPayer1 = QStringLiteral("BG80BNBG96611020345601");
const QString IbanPayer2 = QStringLiteral("BG80BNBG96611020345602");
const QString IbanRecipient = QStringLiteral("BG18RZBB91550123456789");

} // namespace

// QtTest runs initTestCase once, then init, each test slot and cleanup in turn. The store and its
// parties are made once and are never cleared here, so every test sees the same directory rows,
// while each test gets a fresh page.
class TestDebitFrame : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void initFormPreparesAnEmptyDocument();
    void enterWalksTheTabOrder();

    void payerWithTwoAccounts();
    void recipientLookupHasNoBankName();
    void bankLookup_data();
    void bankLookup();

    void checksInOrder_data();
    void checksInOrder();

    void roundTrip();

private:
    void FillValid();

    std::unique_ptr<TTestStore> m_store;
    // The 3 is the same page type that MakePage in tst_db_pagevalues maps to TfrmDebit.
    TPageFixture<TfrmDebit> m_pages{3};
    // Set by init for each test; roundTrip swaps it for the reopened page, so cleanup closes
    // whichever page is current.
    TfrmDebit* m_page = nullptr;
    // IDs returned by AddParty and AddAccount in initTestCase, compared later with the IDs that
    // look-ups write into CurrentRecord.
    int m_payer = 0, m_payerFirst = 0, m_recipient = 0, m_recipientAccount = 0;
};

void TestDebitFrame::initTestCase()
{
    // Created once for the whole run; every AddParty and AddAccount call below writes into it.
    m_store = std::make_unique<TTestStore>();
    // A BIC that the bank list does not know keeps the account's bank name.
    m_payer = AddParty(1, QStringLiteral("Платец ООД"));
    m_payerFirst = AddAccount(m_payer, IbanPayer1, QStringLiteral("TESTBGSF"), QStringLiteral("Първа банка"));
    AddAccount(m_payer, IbanPayer2, QStringLiteral("TESTBGSF"), QStringLiteral("Втора банка"));
    // A third account with no BIC or bank name and a trailing 1; payerWithTwoAccounts expects
    // "(2)", so this one is not counted among the payer's accounts.
    AddAccount(m_payer, QStringLiteral("BG00INACTIVE0000000000"), QString(), QString(), 1);

    // The recipient uses party type 2 and the payer type 1, the same side codes that
    // tst_db_pagevalues names SenderSide and RecipientSide.
    m_recipient = AddParty(2, QStringLiteral("Събирач ЕООД"));
    // The recipient's bank name can reach the record only through this account, because the page
    // has no recipient bank-name edit.
    m_recipientAccount =
        AddAccount(m_recipient, IbanRecipient, QStringLiteral("RZBBBGSF"), QStringLiteral("Райфайзен клон Запад"));
}

void TestDebitFrame::init()
{
    // Opens a new page for each test; if Open gives null, QVERIFY in init fails the test before
    // its body runs.
    m_page = m_pages.Open();
    QVERIFY(m_page);
}

void TestDebitFrame::cleanup()
{
    // Closing here lets the next init open a clean page, so no test depends on what an earlier
    // test typed.
    m_pages.Close();
}

// Fills every control that a checksInOrder row can spoil, so the row with nothing spoiled passes
// Validate. The party names are not in initTestCase's directory.
void TestDebitFrame::FillValid()
{
    TypeNewParties(m_page, QStringLiteral("Нов получател"), QStringLiteral("Нов платец"));
    // Non-zero, because the "no amount" row expects Validate to stop at edSuma.
    m_page->edSuma->SetValue(12.5);
    TypeText(m_page->edPaymentReason, QStringLiteral("Абонамент"));
    // Index 1 for the system and index 3 for the fees; the fees combo therefore needs at least
    // four items.
    m_page->cbPlateznaSistema->setCurrentIndex(1);
    m_page->cbTaksi->setCurrentIndex(3);
}

void TestDebitFrame::initFormPreparesAnEmptyDocument()
{
    // The form is filled first so that InitForm has something to clear; the emptiness checks below
    // then show that it reset the form.
    FillValid();
    m_page->InitForm();

    QCOMPARE(m_page->edFromName->EditLabel->text(), QStringLiteral("Име на платеца:"));
    QCOMPARE(m_page->edFromIBAN->EditLabel->text(), QStringLiteral("IBAN на платеца:"));
    QCOMPARE(m_page->edFromBICBank->EditLabel->text(), QStringLiteral("BIC на банката на платеца:"));
    QCOMPARE(m_page->edFromBank->EditLabel->text(), QStringLiteral("Име на банката на платеца:"));
    QCOMPARE(m_page->edToName->EditLabel->text(), QStringLiteral("Получател - име:"));
    QCOMPARE(m_page->edToBICBank->EditLabel->text(), QStringLiteral("BIC на банката на получателя:"));
    QCOMPARE(m_page->edPaymentReason->EditLabel->text(),
             QStringLiteral("Основание за превод - информация за платеца:"));
    QCOMPARE(m_page->edFromBank->objectName(), QStringLiteral("edFromBank"));
    // The page has no recipient bank-name edit; recipientLookupHasNoBankName and roundTrip rely on
    // this.
    QVERIFY(!m_page->findChild<QLineEdit*>(QStringLiteral("edToBank")));
    // 33 is the longest name edit that tst_db_pagevalues' LongName and LongBank are built to
    // exceed.
    QCOMPARE(m_page->edFromBank->maxLength(), 33);
    QVERIFY(m_page->edFromIBAN->UpperCase());
    QVERIFY(!m_page->edFromBank->UpperCase());
    // The currency list is fixed and starts on BGN; roundTrip selects USD from it with findText.
    QCOMPARE(m_page->cbVidValuta->currentText(), QStringLiteral("BGN"));
    QVERIFY(!m_page->cbVidValuta->isEditable());
    // The fees combo starts with nothing selected, so the clerk must pick an item; the "fees" row
    // in checksInOrder relies on this.
    QCOMPARE(m_page->cbTaksi->currentIndex(), -1);
    // Each edit is cast to QLineEdit* so that the braced list has one element type, because the
    // edits are of different classes.
    for (QLineEdit* edit :
         {static_cast<QLineEdit*>(m_page->edFromName), static_cast<QLineEdit*>(m_page->edFromIBAN),
          static_cast<QLineEdit*>(m_page->edToName), static_cast<QLineEdit*>(m_page->edToIBAN),
          static_cast<QLineEdit*>(m_page->edPaymentReason), static_cast<QLineEdit*>(m_page->edActionDate)})
        QVERIFY2(edit->text().isEmpty(), qPrintable(edit->objectName()));
    QCOMPARE(m_page->edSuma->Value(), 0.0);
    // QTRY_VERIFY polls because the focus arrives through the event loop and not during InitForm
    // itself.
    QTRY_VERIFY(m_page->edFromName->hasFocus());

    // Focus is moved elsewhere while the page is read-only; SetEditable(true) must then put it
    // back on the payer's name, not on edToName.
    m_page->SetEditable(false);
    QVERIFY(!m_page->edFromBank->isEnabled());
    m_page->edToName->setFocus();
    m_page->SetEditable(true);
    QTRY_VERIFY(m_page->edFromName->hasFocus());
}

void TestDebitFrame::enterWalksTheTabOrder()
{
    // Enter moves through the controls in this order, with the recipient's block after the reason
    // and the comments, and stops on BitBtn2.
    QVERIFY(EnterWalks({m_page->edFromName, m_page->edFromIBAN, m_page->edFromBICBank, m_page->edFromBank,
                        m_page->cbVidValuta, m_page->edSuma, m_page->edPaymentReason, m_page->edAdditionalComments,
                        m_page->edToName, m_page->edToIBAN, m_page->edToBICBank, m_page->cbPlateznaSistema,
                        m_page->cbTaksi, m_page->edActionDate, m_page->BitBtn2}));
    // Tab from wherever the Enter walk left the focus must land on BitBtn1, so BitBtn1 comes after
    // the walk's last stop.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(m_page->BitBtn1->hasFocus());
}

void TestDebitFrame::payerWithTwoAccounts()
{
    // The name is typed in lower case, yet it finds the payer and the edit is rewritten to the
    // stored spelling.
    TypeText(m_page->edFromName, QStringLiteral("платец оод"));

    QCOMPARE(m_page->edFromName->text(), QStringLiteral("Платец ООД"));
    // The marker shows how many accounts the payer has; the first of them fills the IBAN, BIC and
    // bank name edits.
    QCOMPARE(m_page->lblMultiFromIBAN->text(), QStringLiteral("(2)"));
    QCOMPARE(m_page->edFromIBAN->text(), IbanPayer1);
    QCOMPARE(m_page->edFromBICBank->text(), QStringLiteral("TESTBGSF"));
    QCOMPARE(m_page->edFromBank->text(), QStringLiteral("Първа банка"));
    // The look-up writes the party and account IDs into CurrentRecord at once, before any
    // FormToRecord.
    QCOMPARE(CurrentRecord->IssuerID, m_payer);
    QCOMPARE(CurrentRecord->IssuerAccountID, m_payerFirst);
    QVERIFY(m_page->lblMultiToIBAN->text().isEmpty());
    // Still -1: a payer look-up leaves the receiver side of the record alone.
    QCOMPARE(CurrentRecord->ReceiverID, -1);

    // A further character finds nothing: the payer's account edits empty.
    TypeText(m_page->edFromName, QStringLiteral("x"));
    QVERIFY(m_page->lblMultiFromIBAN->text().isEmpty());
    QVERIFY(m_page->edFromIBAN->text().isEmpty());
    QVERIFY(m_page->edFromBICBank->text().isEmpty());
    QVERIFY(m_page->edFromBank->text().isEmpty());
    // GetIssuerName gives the edit's text as typed, even when it matches no party.
    QCOMPARE(m_page->GetIssuerName(), QStringLiteral("Платец ООДx"));
}

void TestDebitFrame::recipientLookupHasNoBankName()
{
    // The exact stored name fills the recipient's IBAN and BIC.
    TypeText(m_page->edToName, QStringLiteral("Събирач ЕООД"));
    QCOMPARE(m_page->edToIBAN->text(), IbanRecipient);
    QCOMPARE(m_page->edToBICBank->text(), QStringLiteral("RZBBBGSF"));
    // The recipient's BIC has no bank-name look-up and the payer's side is untouched.
    QVERIFY(m_page->edFromBank->text().isEmpty());
    QCOMPARE(CurrentRecord->ReceiverAccountID, m_recipientAccount);

    // The recipient's bank name has no edit, yet the record carries the
    // account's own.
    TypeText(m_page->edFromName, QStringLiteral("Нов платец"));
    // Typed by hand, because "Нов платец" matches no party and so no account fills the payer's
    // IBAN.
    QTest::keyClicks(m_page->edFromIBAN, "BG00TEST12345678905678");
    m_page->edSuma->SetValue(1);
    TypeText(m_page->edPaymentReason, QStringLiteral("такса"));
    // Index 0 in both combos, unlike FillValid's 1 and 3; any selected item passes Validate here.
    m_page->cbPlateznaSistema->setCurrentIndex(0);
    m_page->cbTaksi->setCurrentIndex(0);
    QVERIFY(m_page->Validate());
    // FormToRecord runs only after Validate has passed, in the same order the save path uses.
    m_page->FormToRecord();
    QCOMPARE(CurrentRecord->ReceiverBankName, QStringLiteral("Райфайзен клон Запад"));
    QCOMPARE(CurrentRecord->ReceiverBankBIC, QStringLiteral("RZBBBGSF"));

    // A name not in the directory empties the recipient's IBAN and BIC only.
    m_page->edFromBank->setText(QStringLiteral("моята банка"));
    // setText, not typing: the page reacts to the text change, so the recipient's IBAN and BIC are
    // cleared all the same.
    m_page->edToName->setText(QStringLiteral("Непознат"));
    QVERIFY(m_page->edToIBAN->text().isEmpty());
    QVERIFY(m_page->edToBICBank->text().isEmpty());
    QCOMPARE(m_page->edFromBank->text(), QStringLiteral("моята банка"));
    QCOMPARE(m_page->edFromIBAN->text(), QStringLiteral("BG00TEST12345678905678"));
}

// The same BIC, typed in lower case, goes once into the payer's BIC edit and once into the
// recipient's. Only the payer's side replaces the preset bank name with the bank list's name.
void TestDebitFrame::bankLookup_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("bank");
    QTest::newRow("payer's BIC") << "edFromBICBank"
                                 << "БАНКА ДСК АД";
    QTest::newRow("recipient's BIC") << "edToBICBank"
                                     << "моята банка";
}

void TestDebitFrame::bankLookup()
{
    QFETCH(QString, edit);
    QFETCH(QString, bank);
    // Preset so that the recipient row can show that edFromBank still holds exactly this text.
    m_page->edFromBank->setText(QStringLiteral("моята банка"));
    // The edit is found by its object name from the data row; keyClicks types key by key, so the
    // look-up runs on each change.
    QTest::keyClicks(m_page->findChild<QLineEdit*>(edit), "stsabgsf");
    QCOMPARE(m_page->edFromBank->text(), bank);
}

// Each row names the controls to spoil and the control Validate must stop at; the row with nothing
// spoiled has an empty name. Rows that spoil two controls fix the order of the checks: the payment
// reason comes before the recipient's name, the recipient's name before the recipient's IBAN, and
// the system before the fees.
void TestDebitFrame::checksInOrder_data()
{
    QTest::addColumn<QStringList>("spoil");
    QTest::addColumn<QString>("focus");
    QTest::newRow("nothing spoiled") << QStringList() << "";
    QTest::newRow("payer's name") << QStringList{"edFromName"} << "edFromName";
    // The spoiler at 231 sets a 21-character IBAN, one character short of the 22-character IBANs
    // typed elsewhere.
    QTest::newRow("payer's IBAN of 21") << QStringList{"edFromIBAN"} << "edFromIBAN";
    QTest::newRow("no amount") << QStringList{"edSuma"} << "edSuma";
    QTest::newRow("reason before the recipient") << QStringList{"edToName", "edPaymentReason"} << "edPaymentReason";
    QTest::newRow("recipient's name") << QStringList{"edToName", "edToIBAN"} << "edToName";
    QTest::newRow("only the recipient's IBAN") << QStringList{"edToIBAN"} << "edToIBAN";
    QTest::newRow("system") << QStringList{"cbPlateznaSistema", "cbTaksi"} << "cbPlateznaSistema";
    QTest::newRow("fees") << QStringList{"cbTaksi"} << "cbTaksi";
}

void TestDebitFrame::checksInOrder()
{
    QFETCH(QStringList, spoil);
    QFETCH(QString, focus);
    FillValid();
    // Starting from a field no check names means the focus seen afterwards was set by the failing
    // check and not left over from before.
    QVERIFY(FocusOn(m_page->edFromBICBank)); // a field that no check names
    TfrmDebit* p = m_page;
    // For edFromIBAN the spoil is this 21-character IBAN instead of SpoilControls' own way of
    // spoiling a control.
    SpoilControls(m_page, spoil, {{QStringLiteral("edFromIBAN"), [p] {
                                       p->edFromIBAN->setText(QStringLiteral("BG00TEST1234567890567"));
                                   }}});
    QVERIFY(ValidateStopsAt(m_page, focus));
    // Validate, whether it passes or stops, leaves the payer's name out of the record; in
    // roundTrip only FormToRecord fills it.
    QVERIFY(CurrentRecord->IssuerName.isEmpty());
}

void TestDebitFrame::roundTrip()
{
    // The payer from the directory, the recipient typed by hand.
    TypeText(m_page->edFromName, QStringLiteral("Платец ООД"));
    // keyClicks appends, so the BIC filled by the look-up must be cleared first.
    m_page->edFromBICBank->clear();
    QTest::keyClicks(m_page->edFromBICBank, "UNCRBGSF");
    // A known BIC replaces the account's bank name with the bank list's name at once.
    QCOMPARE(m_page->edFromBank->text(), QStringLiteral("УНИКРЕДИТ БУЛБАНК АД"));
    m_page->cbVidValuta->setCurrentIndex(m_page->cbVidValuta->findText(QStringLiteral("USD")));
    m_page->edSuma->SetValue(99.99);
    TypeText(m_page->edPaymentReason, QStringLiteral("Ток за май"));
    // The leading blank is dropped: the record and the reopened page hold the comment without it.
    TypeText(m_page->edAdditionalComments, QStringLiteral(" клиентски № 7"));
    TypeText(m_page->edToName, QStringLiteral("Енерго АД"));
    // Typed in lower case; the record holds it in upper case (see 267).
    QTest::keyClicks(m_page->edToIBAN, "bg11uncr70001512345601");
    QTest::keyClicks(m_page->edToBICBank, "uncrbgsf");
    TypeText(m_page->cbPlateznaSistema, QStringLiteral("БИСЕРА"));
    m_page->cbTaksi->setCurrentIndex(1);
    // A four-digit year; badDateStopsTheChecks in tst_db_pagevalues shows that a two-digit year
    // does not pass.
    QTest::keyClicks(m_page->edActionDate, "02.01.2027");
    QVERIFY(m_page->Validate());
    m_page->FormToRecord();

    // RecordDate gives the double that the record stores for a date, so the record can be compared
    // with what the page shows after reopening.
    const double actionDate = RecordDate(2027, 1, 2);
    {
        const TMasterRecord& r = *CurrentRecord;
        QCOMPARE(r.IssuerID, m_payer);
        QCOMPARE(r.IssuerName, QStringLiteral("Платец ООД"));
        QCOMPARE(r.IssuerIBAN, IbanPayer1);
        QCOMPARE(r.IssuerBankBIC, QStringLiteral("UNCRBGSF"));
        QCOMPARE(r.IssuerBankName, QStringLiteral("УНИКРЕДИТ БУЛБАНК АД"));
        QCOMPARE(r.ReceiverName, QStringLiteral("Енерго АД"));
        QCOMPARE(r.ReceiverIBAN, QStringLiteral("BG11UNCR70001512345601"));
        QCOMPARE(r.ReceiverBankBIC, QStringLiteral("UNCRBGSF"));
        // Empty, because the recipient was typed by hand without an account and the page has no
        // edit for this value.
        QVERIFY(r.ReceiverBankName.isEmpty());
        QCOMPARE(r.GetDetail(0)->Currency, QStringLiteral("USD"));
        QCOMPARE(r.GetDetail(0)->AdditionalInfo, QStringLiteral("клиентски № 7"));
        QCOMPARE(r.PlateznaSistema, QStringLiteral("БИСЕРА"));
        QCOMPARE(r.Taksi, 1);
        QCOMPARE(r.ActionDate, actionDate);
    }
    // SaveToDB gives the record its ID; a positive ID shows that it was stored.
    CurrentRecord->SaveToDB();
    const int id = CurrentRecord->ID;
    QVERIFY(id > 0);
    ShowRecordAsSaved(m_page);
    QCOMPARE(m_page->lblNumber->text(), FormatDocNumber(id));
    // Showing the saved record keeps the bank list's name rather than the directory account's own
    // bank name.
    QCOMPARE(m_page->edFromBank->text(), QStringLiteral("УНИКРЕДИТ БУЛБАНК АД"));

    // Opened again on a fresh page.
    m_page = m_pages.Reopen(id);
    QVERIFY(m_page);
    QCOMPARE(m_page->lblNumber->text(), FormatDocNumber(id));
    QCOMPARE(m_page->edFromName->text(), QStringLiteral("Платец ООД"));
    QCOMPARE(m_page->edFromIBAN->text(), IbanPayer1);
    QCOMPARE(m_page->edFromBICBank->text(), QStringLiteral("UNCRBGSF"));
    QCOMPARE(m_page->edFromBank->text(), QStringLiteral("УНИКРЕДИТ БУЛБАНК АД"));
    QCOMPARE(m_page->cbVidValuta->currentText(), QStringLiteral("USD"));
    QCOMPARE(m_page->edSuma->Value(), 99.99);
    QCOMPARE(m_page->edPaymentReason->text(), QStringLiteral("Ток за май"));
    QCOMPARE(m_page->edAdditionalComments->text(), QStringLiteral("клиентски № 7"));
    QCOMPARE(m_page->edToName->text(), QStringLiteral("Енерго АД"));
    QCOMPARE(m_page->edToIBAN->text(), QStringLiteral("BG11UNCR70001512345601"));
    QCOMPARE(m_page->edToBICBank->text(), QStringLiteral("UNCRBGSF"));
    QCOMPARE(m_page->cbPlateznaSistema->currentText(), QStringLiteral("БИСЕРА"));
    QCOMPARE(m_page->cbTaksi->currentIndex(), 1);
    QCOMPARE(m_page->edActionDate->DateOrZero(), actionDate);
    // Empty on reopening, although the payer has two accounts: the saved document shows its own
    // IBAN without the account count.
    QVERIFY(m_page->lblMultiFromIBAN->text().isEmpty());
    // A saved document opens with the payer's name disabled.
    QVERIFY(!m_page->edFromName->isEnabled());
}

QTEST_MAIN(TestDebitFrame)
#include "tst_db_debitframe.moc"
