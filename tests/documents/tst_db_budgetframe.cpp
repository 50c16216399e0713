// The budget payment order page against a real store: the recipient with
// its bank name, the spending unit by its name only, the document paid on
// with its kind, number and dates, the checks in their order and the way
// from the page into the record and back.
#include "PageTestTools.h"

#include "TestStore.h"
#include "uActionButton.h"
#include "uAmountEdit.h"
#include "uBudgetFrame.h"
#include "uBusinessObjects.h"
#include "uDateEdit.h"
#include "uLabeledEdit.h"
#include "uPageLists.h"

#include <QComboBox>
#include <QLabel>
#include <QLayout>

namespace {

// First of the two accounts added for the recipient party; the name look-up must pick this one,
// not the second, and `m_napFirst` holds its ID for the record check.
const QString IbanNap = QStringLiteral("BG68BNBG96618000195001");
// Account of the spending unit; it reaches the record only when the unit is handed over with this
// account already loaded, never by typing the unit's name.
const QString IbanUnit = QStringLiteral("BG22STSA93000012345678");

} // namespace

// Qt Test runs each private slot as a test: `initTestCase` once, then `init` and `cleanup` around
// every test. The store and its parties persist across tests, while every test gets a fresh page.
class TestBudgetFrame : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void initFormPreparesAnEmptyDocument();
    void enterWalksTheTabOrder();

    void recipientLookup();
    void spendingUnitLookupFillsTheNameOnly();
    void spendingUnitChosenKeepsItsAccount();

    void checksInOrder_data();
    void checksInOrder();
    void documentNumberTakesDigitsOnly();

    void roundTrip_data();
    void roundTrip();

private:
    // Fills every field that `Validate` checks, so a test can spoil one or two of them and see
    // which check stops first.
    void FillValid();

    // Created once in `initTestCase`, so the parties and accounts added there serve every test.
    std::unique_ptr<TTestStore> m_store;
    TPageFixture<TfrmBudget> m_pages{2};
    // Set by `init` and replaced by `Reopen` in `roundTrip`; `cleanup` closes it through
    // `m_pages`.
    TfrmBudget* m_page = nullptr;
    // IDs returned by `AddParty` and `AddAccount`, kept for comparing with the IDs the page writes
    // into the record.
    int m_nap = 0, m_napFirst = 0, m_unit = 0, m_unitAccount = 0;
};

void TestBudgetFrame::initTestCase()
{
    m_store = std::make_unique<TTestStore>();
    // Type 2 is the kind of party that the recipient's name look-up finds; the unit below uses
    // type 1, the kind that `edFromName` looks up.
    m_nap = AddParty(2, QStringLiteral("ТД на НАП София"));
    m_napFirst = AddAccount(m_nap, IbanNap, QStringLiteral("BNBGBGSD"), QStringLiteral("БНБ"));
    // A second account for the same party, so that the look-up shows "(2)" in `lblMultiToIBAN`.
    AddAccount(m_nap, QStringLiteral("BG68BNBG96618000195002"), QStringLiteral("BNBGBGSD"), QStringLiteral("БНБ"));
    m_unit = AddParty(1, QStringLiteral("Община Пример"));
    // This account's bank name differs from anything the page types, so its arrival in
    // `IssuerBankName` can only come from the account itself.
    m_unitAccount = AddAccount(m_unit, IbanUnit, QStringLiteral("STSABGSF"), QStringLiteral("ДСК клон Център"));
}

void TestBudgetFrame::init()
{
    m_page = m_pages.Open();
    // A null page aborts the test here, before any field is touched.
    QVERIFY(m_page);
}

void TestBudgetFrame::cleanup()
{
    // Closing here means the next `init` never sees text or focus left by this test.
    m_pages.Close();
}

void TestBudgetFrame::FillValid()
{
    // Names first: typing the recipient's name empties its account edits.
    TypeText(m_page->edToName, QStringLiteral("Нов получател"));
    TypeText(m_page->edFromName, QStringLiteral("Нов разпоредител"));
    // Twenty-two characters, which is the edit's length limit; the spoiled case in `checksInOrder`
    // uses one fewer and fails the IBAN check.
    QTest::keyClicks(m_page->edToIBAN, "BG00TEST12345678901234");
    TypeText(m_page->edToBank, QStringLiteral("БНБ"));
    // Sets the amount directly, since only a non-zero value matters to the check.
    m_page->edSuma->SetValue(100);
    TypeText(m_page->edPaymentReason, QStringLiteral("ДДС"));
    QTest::keyClicks(m_page->edParagraph, "110000");
    // Index 0 selects the first listed kind, so the kind check passes.
    m_page->cbDocType->setCurrentIndex(0);
}

void TestBudgetFrame::initFormPreparesAnEmptyDocument()
{
    QCOMPARE(m_page->edToName->EditLabel->text(), QStringLiteral("Получател - име:"));
    QCOMPARE(m_page->edToBank->EditLabel->text(), QStringLiteral("Име на банката на получателя:"));
    QCOMPARE(m_page->edToVidPlashtane->EditLabel->text(), QStringLiteral("Вид плащане:"));
    QCOMPARE(m_page->edPaymentReason->EditLabel->text(), QStringLiteral("Основание за плащане"));
    QCOMPARE(m_page->edParagraph->EditLabel->text(),
             QStringLiteral("Параграф на ЕБК/Вид данъчно или митническо задължение"));
    QCOMPARE(m_page->lblDocTypeNumber->text(), QStringLiteral("Вид и номер на документа, по който се плаща"));
    QCOMPARE(m_page->lblDocDate->text(), QStringLiteral("Дата на документа"));
    QCOMPARE(m_page->lblPeriod->text(), QStringLiteral("Период, за който се плаща"));
    QCOMPARE(m_page->lblDateFrom->text(), QStringLiteral("От дата"));
    QCOMPARE(m_page->lblDateTo->text(), QStringLiteral("До дата"));
    QCOMPARE(m_page->edFromName->EditLabel->text(),
             QStringLiteral("Наредител - име на иницииращия плащането бюджетен разпоредител"));
    QCOMPARE(m_page->edKodDejnost->EditLabel->text(), QStringLiteral("Код дейност:"));
    QCOMPARE(m_page->lblDataIzpalnenie->text(), QStringLiteral("Дата на изпълнение:"));
    QCOMPARE(m_page->edKodRazporeditel->EditLabel->text(), QStringLiteral("Код на бюдж. разпоредител:"));
    QCOMPARE(m_page->edSebra->EditLabel->text(), QStringLiteral("Вид плащане в СЕБРА"));

    // Each edit paired with its `maxLength`; `QVERIFY2` prints the object name, so a failure names
    // the edit at fault.
    const QList<std::pair<QLineEdit*, int>> limits = {{m_page->edToName, 33},        {m_page->edToIBAN, 22},
                                                      {m_page->edToBank, 27},        {m_page->edToVidPlashtane, 6},
                                                      {m_page->edPaymentReason, 13}, {m_page->edParagraph, 12},
                                                      {m_page->edDocNumber, 11},     {m_page->edFromName, 29},
                                                      {m_page->edKodDejnost, 4},     {m_page->edKodRazporeditel, 10},
                                                      {m_page->edSebra, 6}};
    for (const auto& [edit, limit] : limits)
        QVERIFY2(edit->maxLength() == limit, qPrintable(edit->objectName()));
    // These edits turn typed text to upper case; the next loop checks that the name and text edits
    // keep the case as typed.
    for (TLabeledEdit* edit :
         {m_page->edToIBAN, m_page->edToVidPlashtane, m_page->edKodDejnost, m_page->edKodRazporeditel, m_page->edSebra})
        QVERIFY2(edit->UpperCase(), qPrintable(edit->objectName()));
    for (TLabeledEdit* edit :
         {m_page->edToName, m_page->edToBank, m_page->edPaymentReason, m_page->edParagraph, m_page->edFromName})
        QVERIFY2(!edit->UpperCase(), qPrintable(edit->objectName()));

    m_page->layout()->activate(); // the captions just set
    using P = TCaptionPlace;
    // Each edit's caption sits either left of it or above it; `CaptionStands` compares the label's
    // geometry with the edit's.
    const std::pair<TLabeledEdit*, P> places[] = {
        {m_page->edToName, P::Left},           {m_page->edToIBAN, P::Left},
        {m_page->edToBank, P::Left},           {m_page->edToVidPlashtane, P::Above},
        {m_page->edPaymentReason, P::Above},   {m_page->edParagraph, P::Above},
        {m_page->edFromName, P::Above},        {m_page->edKodDejnost, P::Above},
        {m_page->edKodRazporeditel, P::Above}, {m_page->edSebra, P::Above}};
    for (const auto& [edit, place] : places)
        QVERIFY2(CaptionStands(edit->EditLabel, edit, place), qPrintable(edit->objectName()));
    // The payment kind stands right of the bank name.
    QVERIFY(m_page->edToVidPlashtane->geometry().left() > m_page->edToBank->geometry().right());

    // The currency starts at BGN and the combo is not editable, so only a listed currency can be
    // chosen.
    QCOMPARE(m_page->cbVidValuta->currentText(), QStringLiteral("BGN"));
    QVERIFY(!m_page->cbVidValuta->isEditable());
    // Seven kinds, none selected at first. The last, "други", carries code 9, and that code is
    // what `FormToRecord` writes when index 6 is chosen.
    QCOMPARE(m_page->cbDocType->count(), 7);
    QVERIFY(m_page->cbDocType->currentText().isEmpty());
    QCOMPARE(m_page->cbDocType->itemText(6), QStringLiteral("други"));
    QCOMPARE(m_page->cbDocType->itemData(6).toInt(), 9);
    // All four dates start empty; `roundTrip` shows that dates left empty reach the record as
    // today.
    for (TDateEdit* date : {m_page->edDocDate, m_page->edDocPeriodFrom, m_page->edDocPeriodTo, m_page->edActionDate})
        QVERIFY(date->text().isEmpty());
    QCOMPARE(m_page->edSuma->Value(), 0.0);
    // `QTRY_VERIFY` waits, because focus only arrives once pending events have been processed.
    QTRY_VERIFY(m_page->edToName->hasFocus());
}

void TestBudgetFrame::enterWalksTheTabOrder()
{
    // Enter moves focus through this list in order and ends on `BitBtn1`; `BitBtn2` is not part of
    // the Enter walk.
    QVERIFY(EnterWalks({m_page->edToName, m_page->edToIBAN, m_page->edToBank, m_page->edToVidPlashtane,
                        m_page->cbVidValuta, m_page->edSuma, m_page->edPaymentReason, m_page->edParagraph,
                        m_page->cbDocType, m_page->edDocNumber, m_page->edDocDate, m_page->edDocPeriodFrom,
                        m_page->edDocPeriodTo, m_page->edFromName, m_page->edKodDejnost, m_page->edActionDate,
                        m_page->edKodRazporeditel, m_page->edSebra, m_page->BitBtn1}));
    // From `BitBtn1`, Tab goes on to `BitBtn2`, the one control that Enter never reaches.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(m_page->BitBtn2->hasFocus());
}

void TestBudgetFrame::recipientLookup()
{
    // Lower-case typing still finds the party. The edit is rewritten with the stored name, and the
    // first account's IBAN and bank name fill in.
    TypeText(m_page->edToName, QStringLiteral("тд на нап софия"));
    QCOMPARE(m_page->edToName->text(), QStringLiteral("ТД на НАП София"));
    QCOMPARE(m_page->edToIBAN->text(), IbanNap);
    QCOMPARE(m_page->edToBank->text(), QStringLiteral("БНБ"));
    // "(2)" is the party's account count, shown because it has more than one account.
    QCOMPARE(m_page->lblMultiToIBAN->text(), QStringLiteral("(2)"));
    // The record holds the ID of the first account, the one whose IBAN is shown.
    QCOMPARE(CurrentRecord->ReceiverAccountID, m_napFirst);

    // A name not in the directory empties the bank name and the IBAN.
    TypeText(m_page->edToName, QStringLiteral("."));
    // Appending "." makes the name "ТД на НАП София.", which matches no party, so the count label
    // clears as well.
    QVERIFY(m_page->lblMultiToIBAN->text().isEmpty());
    QVERIFY(m_page->edToIBAN->text().isEmpty());
    QVERIFY(m_page->edToBank->text().isEmpty());
}

void TestBudgetFrame::spendingUnitLookupFillsTheNameOnly()
{
    // A name not in the directory changes nothing at all.
    const std::shared_ptr<TPaymentAgent> held = CurrentRecord->Issuer;
    // Hand-entered recipient values that a look-up on the unit's name must not overwrite.
    m_page->edToIBAN->setText(QStringLiteral("BG00HAND"));
    m_page->edToBank->setText(QStringLiteral("банка"));
    m_page->edFromName->setText(QStringLiteral("Непознат разпоредител"));
    QCOMPARE(CurrentRecord->Issuer, held);
    // ID -1 shows that the held object is still an unsaved, empty party.
    QCOMPARE(held->ID, -1);

    // Cleared first, so `TypeText` starts from an empty edit rather than appending to the unknown
    // name.
    m_page->edFromName->clear();
    // Typed in upper case; the look-up ignores case and writes the stored spelling back.
    TypeText(m_page->edFromName, QStringLiteral("ОБЩИНА ПРИМЕР"));
    QCOMPARE(m_page->edFromName->text(), QStringLiteral("Община Пример"));
    QCOMPARE(CurrentRecord->IssuerID, m_unit);
    // Found, it carries a new, empty account, not its own from the directory.
    QCOMPARE(CurrentRecord->Issuer->BankAccount->ID, -1);
    QCOMPARE(CurrentRecord->Issuer->BankAccount->AgentID, m_unit);
    QVERIFY(CurrentRecord->IssuerIBAN.isEmpty());
    // Nothing else on the page changes.
    QCOMPARE(m_page->edToIBAN->text(), QStringLiteral("BG00HAND"));
    QCOMPARE(m_page->edToBank->text(), QStringLiteral("банка"));
    QVERIFY(m_page->lblMultiToIBAN->text().isEmpty());
    // The recipient side of the record stays unset, since the unit's look-up touches the issuer
    // only.
    QCOMPARE(CurrentRecord->ReceiverID, -1);
}

void TestBudgetFrame::spendingUnitChosenKeepsItsAccount()
{
    // F7: the selection dialog hands over the unit with the account chosen.
    auto unit = TPaymentAgent::CreateWithType(TAgentType::Sender);
    unit->LoadByID(m_unit);
    unit->BankAccount->LoadByID(m_unitAccount);
    CurrentRecord->SetIssuer(unit);
    // With `Updating` set, the edit handlers run no look-ups while `ShowIssuer` fills
    // `edFromName`; otherwise the name would be looked up again and the loaded account replaced.
    m_page->Updating = true;
    m_page->ShowIssuer();
    m_page->Updating = false;
    QCOMPARE(m_page->edFromName->text(), QStringLiteral("Община Пример"));
    // Showing the issuer fills only its name; the recipient's edits stay empty.
    QVERIFY(m_page->edToIBAN->text().isEmpty());
    QVERIFY(m_page->edToBank->text().isEmpty());

    // The account is not the page's: a save keeps it for the printed form.
    TypeText(m_page->edToName, QStringLiteral("Нов получател"));
    QTest::keyClicks(m_page->edToIBAN, "BG00TEST12345678901234");
    TypeText(m_page->edToBank, QStringLiteral("БНБ"));
    m_page->edSuma->SetValue(5);
    TypeText(m_page->edPaymentReason, QStringLiteral("такса"));
    QTest::keyClicks(m_page->edParagraph, "440000");
    // Index 6 is "други", which is written as code 9.
    m_page->cbDocType->setCurrentIndex(6);
    // `FormToRecord` runs only after a passing `Validate`, as the page itself would call them.
    QVERIFY(m_page->Validate());
    m_page->FormToRecord();
    // The page has no edit for the issuer's IBAN, so ID, IBAN and bank name all come from the
    // account handed over.
    QCOMPARE(CurrentRecord->IssuerAccountID, m_unitAccount);
    QCOMPARE(CurrentRecord->IssuerIBAN, IbanUnit);
    QCOMPARE(CurrentRecord->IssuerBankName, QStringLiteral("ДСК клон Център"));
    QCOMPARE(CurrentRecord->GetDetail(0)->VnosnaDocType, 9);
}

void TestBudgetFrame::checksInOrder_data()
{
    // Names of the controls to spoil and the name of the control that `Validate` should leave
    // focused; an empty focus means it passes.
    QTest::addColumn<QStringList>("spoil");
    QTest::addColumn<QString>("focus");
    QTest::newRow("nothing spoiled") << QStringList() << "";
    // Most rows spoil the named field together with one checked later; focus landing on the first
    // shows that its check runs before the other.
    QTest::newRow("recipient's name") << QStringList{"edToName", "edToBank"} << "edToName";
    // The bank name is checked before the IBAN, even though the IBAN edit comes first in the tab
    // order.
    QTest::newRow("bank name before the IBAN") << QStringList{"edToBank", "edToIBAN"} << "edToBank";
    QTest::newRow("IBAN of 21") << QStringList{"edToIBAN", "edSuma"} << "edToIBAN";
    QTest::newRow("no amount") << QStringList{"edSuma", "edFromName"} << "edSuma";
    QTest::newRow("reason") << QStringList{"edPaymentReason", "edParagraph"} << "edPaymentReason";
    QTest::newRow("paragraph") << QStringList{"edParagraph", "cbDocType"} << "edParagraph";
    QTest::newRow("kind left empty") << QStringList{"cbDocType", "edFromName"} << "cbDocType";
    // The name with a trailing blank selects the custom spoiler that fills the kind with blanks;
    // blanks count as no kind.
    QTest::newRow("kind of blanks") << QStringList{"cbDocType "} << "cbDocType";
    // A typed kind that is not one of the seven still passes, and the record then stores -1 (see
    // `roundTrip`).
    QTest::newRow("kind none of the seven") << QStringList{"cbDocType?"} << "";
    // Spoiled alone because its check is the last one; pairing it with a later field is not
    // possible.
    QTest::newRow("spending unit last") << QStringList{"edFromName"} << "edFromName";
}

void TestBudgetFrame::checksInOrder()
{
    QFETCH(QStringList, spoil);
    QFETCH(QString, focus);
    FillValid();
    // Focus starts on a field that no check names, so any focus change comes from `Validate`.
    QVERIFY(FocusOn(m_page->edSebra)); // a field that no check names
    TfrmBudget* p = m_page;
    // Names without a lambda of their own get the default spoiling from `SpoilControls`; the
    // lambdas cover the cases that differ, such as an IBAN of 21 characters.
    SpoilControls(m_page, spoil,
                  {{QStringLiteral("edToIBAN"), [p] { p->edToIBAN->setText(QStringLiteral("BG00TEST1234567890123")); }},
                   {QStringLiteral("cbDocType "), [p] { p->cbDocType->setEditText(QStringLiteral("  ")); }},
                   {QStringLiteral("cbDocType?"), [p] { p->cbDocType->setEditText(QStringLiteral("протокол")); }}});
    QVERIFY(ValidateStopsAt(m_page, focus));
    // A failed or passed check writes nothing into the record.
    QVERIFY(CurrentRecord->ReceiverName.isEmpty());
}

void TestBudgetFrame::documentNumberTakesDigitsOnly()
{
    // Non-digits are dropped as they are typed: "0a1-2 3" leaves "0123".
    QCOMPARE(TypeIntoDigitsOnly(m_page->edDocNumber, "0a1-2 3"), QStringLiteral("0123"));
    // The helper appends to the text already there: "0123" plus "456789012" would be 13 digits,
    // and the 11-character limit cuts it to "01234567890".
    QCOMPARE(TypeIntoDigitsOnly(m_page->edDocNumber, "456789012"), QStringLiteral("01234567890"));
}

void TestBudgetFrame::roundTrip_data()
{
    QTest::addColumn<bool>("fromDirectory");
    QTest::addColumn<QString>("kind");
    // The expected doc-type code: 2 for the listed kind "ревизионен акт", -1 for "протокол", which
    // is not listed.
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("datesTyped");
    QTest::newRow("directory recipient, listed kind, dates typed") << true << "ревизионен акт" << 2 << true;
    QTest::newRow("typed recipient, other kind, dates left empty") << false << "протокол" << -1 << false;
}

void TestBudgetFrame::roundTrip()
{
    QFETCH(bool, fromDirectory);
    QFETCH(QString, kind);
    QFETCH(int, code);
    QFETCH(bool, datesTyped);
    // A directory recipient gets its IBAN and bank name from the look-up; a typed one gets them by
    // hand.
    if (fromDirectory) {
        TypeText(m_page->edToName, QStringLiteral("ТД на НАП София"));
    } else {
        TypeText(m_page->edToName, QStringLiteral("Агенция Митници"));
        // Typed in lower case; the record and the reopened page expect the upper-case form.
        QTest::keyClicks(m_page->edToIBAN, "bg00test12345678901234");
        TypeText(m_page->edToBank, QStringLiteral("БНБ ЦУ"));
    }
    // Stored and shown as "A1", since this edit turns text to upper case.
    QTest::keyClicks(m_page->edToVidPlashtane, "a1");
    m_page->cbVidValuta->setCurrentIndex(m_page->cbVidValuta->findText(QStringLiteral("EUR")));
    m_page->edSuma->SetValue(1500.75);
    TypeText(m_page->edPaymentReason, QStringLiteral("данък сгради"));
    QTest::keyClicks(m_page->edParagraph, "441400");
    m_page->cbDocType->setEditText(kind);
    // Leading zeros are kept, because the number is stored as text.
    QTest::keyClicks(m_page->edDocNumber, "00012");
    // When dates are left empty, each reaches the record as today's date.
    if (datesTyped) {
        QTest::keyClicks(m_page->edDocDate, "15.03.2026");
        m_page->edDocPeriodFrom->SetDate(QDate(2026, 1, 1));
        m_page->edDocPeriodTo->SetDate(QDate(2026, 12, 31));
        m_page->edActionDate->SetDate(QDate(2026, 4, 30));
    }
    TypeText(m_page->edFromName, QStringLiteral("Училище Пример"));
    QTest::keyClicks(m_page->edKodDejnost, "3322");
    // Ten characters, the edit's limit, turned into "AB12345678".
    QTest::keyClicks(m_page->edKodRazporeditel, "ab12345678");
    QTest::keyClicks(m_page->edSebra, "5");
    QVERIFY(m_page->Validate());
    m_page->FormToRecord();
    // Read after `FormToRecord`, to compare with the dates that were left empty.
    const double today = TodayAsRecordDate();
    {
        const TMasterRecord& r = *CurrentRecord;
        const TDetailRecord& line = *r.GetDetail(0);
        QCOMPARE(r.ReceiverID, fromDirectory ? m_nap : -1);
        QCOMPARE(r.ReceiverIBAN, fromDirectory ? IbanNap : QStringLiteral("BG00TEST12345678901234"));
        QCOMPARE(r.ReceiverBankName, fromDirectory ? QStringLiteral("БНБ") : QStringLiteral("БНБ ЦУ"));
        QCOMPARE(r.ReceiverPayType, QStringLiteral("A1"));
        QCOMPARE(r.IssuerName, QStringLiteral("Училище Пример"));
        // The unit's name was typed and no account was chosen, so no issuer IBAN is written.
        QVERIFY(r.IssuerIBAN.isEmpty());
        QCOMPARE(r.KodDejnost, QStringLiteral("3322"));
        QCOMPARE(r.KodRazporeditel, QStringLiteral("AB12345678"));
        QCOMPARE(r.VidSebra, QStringLiteral("5"));
        QCOMPARE(line.Currency, QStringLiteral("EUR"));
        QCOMPARE(line.Amount, 1500.75);
        QCOMPARE(line.Paragraf, QStringLiteral("441400"));
        QCOMPARE(line.VnosnaDocType, code);
        QCOMPARE(line.VnosnaDocNum, QStringLiteral("00012"));
        QCOMPARE(line.VnosnaDocDate, datesTyped ? RecordDate(2026, 3, 15) : today);
        QCOMPARE(line.VnosnaDocFrom, datesTyped ? RecordDate(2026, 1, 1) : today);
        QCOMPARE(line.VnosnaDocTo, datesTyped ? RecordDate(2026, 12, 31) : today);
        QCOMPARE(r.ActionDate, datesTyped ? RecordDate(2026, 4, 30) : today);
        // This page has neither a payment system nor fees.
        QVERIFY(r.PlateznaSistema.isEmpty());
        QCOMPARE(r.Taksi, 0);
    }
    // Saving gives the record a positive ID, which `Reopen` then loads.
    CurrentRecord->SaveToDB();
    const int id = CurrentRecord->ID;
    QVERIFY(id > 0);
    // A copy of the record as saved, used to compare with the reopened page whatever
    // `CurrentRecord` holds afterwards.
    const TMasterRecord saved = *CurrentRecord;

    // Opened again on a fresh page.
    m_page = m_pages.Reopen(id);
    QVERIFY(m_page);
    // The number label shows the saved ID through `FormatDocNumber`.
    QCOMPARE(m_page->lblNumber->text(), FormatDocNumber(id));
    QCOMPARE(m_page->edToName->text(), saved.ReceiverName);
    QCOMPARE(m_page->edToIBAN->text(), saved.ReceiverIBAN);
    QCOMPARE(m_page->edToBank->text(), saved.ReceiverBankName);
    QCOMPARE(m_page->edToVidPlashtane->text(), QStringLiteral("A1"));
    QCOMPARE(m_page->cbVidValuta->currentText(), QStringLiteral("EUR"));
    QCOMPARE(m_page->edSuma->Value(), 1500.75);
    QCOMPARE(m_page->edPaymentReason->text(), QStringLiteral("данък сгради"));
    QCOMPARE(m_page->edParagraph->text(), QStringLiteral("441400"));
    // A kind that is none of the seven leaves the combo empty.
    QCOMPARE(m_page->cbDocType->currentText(), code > 0 ? kind : QString());
    QCOMPARE(m_page->edDocNumber->text(), QStringLiteral("00012"));
    // Empty dates were saved as today, so the reopened edits show today rather than staying blank.
    QCOMPARE(m_page->edDocDate->DateOrZero(), saved.GetDetail(0)->VnosnaDocDate);
    QCOMPARE(m_page->edDocPeriodFrom->DateOrZero(), saved.GetDetail(0)->VnosnaDocFrom);
    QCOMPARE(m_page->edDocPeriodTo->DateOrZero(), saved.GetDetail(0)->VnosnaDocTo);
    QCOMPARE(m_page->edActionDate->DateOrZero(), saved.ActionDate);
    QCOMPARE(m_page->edFromName->text(), QStringLiteral("Училище Пример"));
    QCOMPARE(m_page->edKodDejnost->text(), QStringLiteral("3322"));
    QCOMPARE(m_page->edKodRazporeditel->text(), QStringLiteral("AB12345678"));
    QCOMPARE(m_page->edSebra->text(), QStringLiteral("5"));
    QVERIFY(m_page->lblMultiToIBAN->text().isEmpty());
    // On a reopened saved document, the kind combo is disabled.
    QVERIFY(!m_page->cbDocType->isEnabled());
}

QTEST_MAIN(TestBudgetFrame)
#include "tst_db_budgetframe.moc"
