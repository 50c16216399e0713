// The one-line deposit slip against a real store: its limits and cases, the
// tab order, the look-ups, the ten checks in their order and the way of the
// document paid on, the liable person and the payment kinds into the record,
// through a save and back.
#include "PageTestTools.h"

#include "TestStore.h"
#include "uActionButton.h"
#include "uAmountEdit.h"
#include "uBusinessObjects.h"
#include "uDateEdit.h"
#include "uLabeledEdit.h"
#include "uPageLists.h"
#include "uVnosnaForm.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>

namespace {

// The recipient's first live account, 22 characters long, which the recipient look-up is expected
// to choose and which round-trips into the record's receiver IBAN.
const QString IbanBudget = QStringLiteral("BG80BNBG96618000123401");
// The sender's only account, so the sender look-up fills it without showing a marker for several
// accounts.
const QString IbanFirm = QStringLiteral("BG22STSA93000012345678");
// Longer than the slip's bank name edit (27), shorter than the credit page's.
const QString LongBankName = QStringLiteral("ТЕСТОВА БАНКА С ДЪЛГО ИМЕ НА КЛОН");

} // namespace

// Each test gets a freshly opened slip page in init and closes it in cleanup, while the store and
// its parties are built once in initTestCase and shared by every test, so no test may rely on
// records another test saved.
class TestVnosnaForm : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void initFormPreparesAnEmptyDocument();
    void typing_data();
    void typing();
    void enterWalksTheTabOrder();

    void recipientLookup();
    void senderLookup();
    void bankNameCutToTheEdit();

    void checksInOrder_data();
    void checksInOrder();

    void roundTrip_data();
    void roundTrip();
    void unsavedDocumentShown();

    void editableOrNot();

private:
    // Puts the page into a state that passes Validate, with new parties typed by hand, the
    // smallest positive amount, a reason, the first document kind, the first payment system and
    // fee item 1. checksInOrder then spoils one or two controls of it.
    void FillValid();
    // Finds a child of the current page by object name. It yields nullptr when no child has that
    // name or the child is not a T.
    template <class T = QWidget>
    T* Control(const QString& name) const
    {
        return m_page->findChild<T*>(name);
    }

    // Created once in initTestCase and kept for the whole run, so the parties and accounts added
    // there are there for every test.
    std::unique_ptr<TTestStore> m_store;
    TPageFixture<TfrmVnosna> m_pages{5};
    // The page under test. roundTrip replaces it with the page from Reopen, so it is always read
    // through this member.
    TfrmVnosna* m_page = nullptr;
    // Ids returned by AddParty and AddAccount, which the tests compare with the ids the look-ups
    // write into the record.
    int m_budget = 0, m_budgetFirst = 0, m_firm = 0, m_firmAccount = 0;
};

// The store must exist before AddParty, AddAccount and DM->Exec run. The inactive account is added
// before the two live ones, so a look-up that picked the first account of the party regardless of
// state would fail recipientLookup.
void TestVnosnaForm::initTestCase()
{
    m_store = std::make_unique<TTestStore>();
    // Two live accounts and an inactive one of the recipient.
    m_budget = AddParty(2, QStringLiteral("ТД на НАП София"));
    AddAccount(m_budget, QStringLiteral("BG00INACTIVE0000000000"), QString(), QString(), 1);
    // The first live account, whose id recipientLookup expects as ReceiverAccountID. Its short
    // bank name is not what the record gets, because roundTrip expects the bank list's name for
    // this BIC.
    m_budgetFirst = AddAccount(m_budget, IbanBudget, QStringLiteral("BNBGBGSD"), QStringLiteral("БНБ"));
    AddAccount(m_budget, QStringLiteral("BG80BNBG96618000123402"), QStringLiteral("BNBGBGSD"), QStringLiteral("БНБ"));

    m_firm = AddParty(1, QStringLiteral("Фирма ООД"));
    m_firmAccount = AddAccount(m_firm, IbanFirm, QStringLiteral("STSABGSF"), QStringLiteral("ДСК клон Витоша"));

    // A bank list row whose name is longer than the recipient's bank edit, used by
    // bankNameCutToTheEdit to see the name cut to 27 characters.
    DM->Exec(QStringLiteral("INSERT INTO BANK_BIC (BIC, BANK_NAME) VALUES (?, ?)"),
             {QStringLiteral("LONGBGSF"), LongBankName});
}

// A page that fails to open stops the test here, before any step uses a null page.
void TestVnosnaForm::init()
{
    m_page = m_pages.Open();
    QVERIFY(m_page);
}

// Closing the page after each test lets the next init open a fresh one.
void TestVnosnaForm::cleanup()
{
    m_pages.Close();
}

void TestVnosnaForm::FillValid()
{
    // Both names are not in the directory, so no look-up fills account edits or party ids for
    // them.
    TypeNewParties(m_page, QStringLiteral("Община Пловдив"), QStringLiteral("Нов наредител"));
    // 0.01 is the least amount that passes the amount check, which rejects 0.
    m_page->edSuma->SetValue(0.01);
    TypeText(m_page->edPaymentReason, QStringLiteral("Данък сгради"));
    // Index 0 is a listed kind, so the document kind check passes.
    m_page->cbDocType->setCurrentIndex(0);
    m_page->cbPlateznaSistema->setCurrentIndex(0);
    // Index 1 is chosen because InitForm leaves the fee combo at -1, which fails the check. The
    // blankFee case shows index 0 passes as well.
    m_page->cbTaksi->setCurrentIndex(1);
}

// Dirties the page, marks it saved and gives it a number, then checks that InitForm undoes all of
// it: captions, combos, edits, dates and focus.
void TestVnosnaForm::initFormPreparesAnEmptyDocument()
{
    // A page that was used before comes back empty.
    FillValid();
    TypeText(m_page->edZEGN, QStringLiteral("7501010010"));
    QTest::keyClicks(m_page->edDocDate, "01.02.2026");
    m_page->Saved = true;
    m_page->lblNumber->setText(QStringLiteral("0000000003"));
    // InitForm must also reset the labeled edits' captions, which the loop below compares one by
    // one.
    m_page->InitForm();

    QVERIFY(!m_page->Saved);
    QVERIFY(m_page->lblNumber->text().isEmpty());
    const std::pair<const char*, const char*> captions[] = {
        {"edPaymentReason", "Основание за плащане"}, {"edToVidPlashtane", "Вид плащане:"},
        {"edFromVidPlashtane", "Вид плащане:"},      {"edZName", "Име на задълженото лице:"},
        {"edZBulstat", "БУЛСТАТ на зад. лице:"},     {"edZEGN", "ЕГН на зад. лице:"},
        {"edZPassport", "ЛНЧ на зад. лице:"},
    };
    for (const auto& [name, caption] : captions)
        QCOMPARE(Control<TLabeledEdit>(QLatin1String(name))->EditLabel->text(), QString::fromUtf8(caption));
    QCOMPARE(m_page->lblDocTypeNumber->text(), QStringLiteral("Вид и номер на документа, по който се плаща"));
    QCOMPARE(m_page->lblDocDate->text(), QStringLiteral("Дата на документа"));
    QCOMPARE(m_page->lblPeriod->text(), QStringLiteral("Период, за който се плаща"));
    QCOMPARE(m_page->lblDateFrom->text(), QStringLiteral("От дата"));
    QCOMPARE(m_page->lblDateTo->text(), QStringLiteral("До дата"));

    QCOMPARE(m_page->cbVidValuta->currentText(), QStringLiteral("BGN"));
    QVERIFY(m_page->cbVidValuta->isEditable());
    QCOMPARE(m_page->cbTaksi->currentIndex(), -1);
    // The kind combo keeps its full list after the reset, and the last item's data is pinned,
    // while no item is shown as current.
    QCOMPARE(m_page->cbDocType->count(), 7);
    QCOMPARE(m_page->cbDocType->itemData(6).toInt(), 9);
    QVERIFY(m_page->cbDocType->currentText().isEmpty());
    // Only direct children are walked, so the line edits inside combos are left out. edSuma is
    // skipped because an empty amount is checked through Value() as 0.
    for (QLineEdit* edit : m_page->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly)) {
        if (edit != m_page->edSuma)
            QVERIFY2(edit->text().isEmpty(), qPrintable(edit->objectName()));
    }
    QCOMPARE(m_page->edSuma->Value(), 0.0);
    QCOMPARE(m_page->edDocDate->DateOrZero(), 0.0);
    // A blank document date reads as 0, while the execution date falls back to today's record
    // date.
    QCOMPARE(m_page->edActionDate->DateOrToday(), TodayAsRecordDate());
    // QTRY_VERIFY polls while processing events, because focus may reach the recipient name only
    // after the event loop has run.
    QTRY_VERIFY(m_page->edToName->hasFocus());
    for (const char* rule : {"Shape1", "Shape2", "Shape3", "Shape4"})
        QVERIFY(Control<QFrame>(QLatin1String(rule)));
}

// Each row names a control, the keys typed into it and the text it must then show, covering length
// limits, upper-casing and digit filters. Example: "12a3-4 5678901234567890" loses its letters,
// dash and blank and keeps the first 17 digits, 12345678901234567. "75a01b01c00109" keeps the
// digits 75010100109 and is cut to ten, 7501010010.
void TestVnosnaForm::typing_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("recipient name, 30") << "edToName" << QString(35, QLatin1Char('a')) << QString(30, QLatin1Char('a'));
    QTest::newRow("IBAN upper case, 22") << "edToIBAN"
                                         << "bg80bnbg96618000123401xx"
                                         << "BG80BNBG96618000123401";
    QTest::newRow("BIC upper case, 8") << "edToBICBank"
                                       << "xxxxbgsfz"
                                       << "XXXXBGSF";
    QTest::newRow("bank name, 27") << "edToBank" << QString(30, QLatin1Char('b')) << QString(27, QLatin1Char('b'));
    QTest::newRow("payment kind upper case, 6") << "edToVidPlashtane"
                                                << "ab12cd9"
                                                << "AB12CD";
    QTest::newRow("sender's payment kind") << "edFromVidPlashtane"
                                           << "x1y2z3w"
                                           << "X1Y2Z3";
    QTest::newRow("document number, digits, 17") << "edDocNumber"
                                                 << "12a3-4 5678901234567890"
                                                 << "12345678901234567";
    QTest::newRow("liable name, 30") << "edZName" << QString(31, QLatin1Char('c')) << QString(30, QLatin1Char('c'));
    // BULSTAT keeps the case it is typed in, and its 15 keys are cut to the first 13 characters.
    QTest::newRow("BULSTAT, 13, any case") << "edZBulstat"
                                           << "bg1234567890123"
                                           << "bg12345678901";
    QTest::newRow("EGN, digits, 10") << "edZEGN"
                                     << "75a01b01c00109"
                                     << "7501010010";
    QTest::newRow("LNC, 10") << "edZPassport"
                             << "lnc12345678"
                             << "lnc1234567";
    QTest::newRow("sender name, 33") << "edFromName" << QString(35, QLatin1Char('d')) << QString(33, QLatin1Char('d'));
    QTest::newRow("sender BIC upper case") << "edFromBICBank"
                                           << "rzbbbgsf"
                                           << "RZBBBGSF";
    QTest::newRow("currency upper case") << "cbVidValuta"
                                         << "gbp"
                                         << "GBP";
    // The currency takes three letters, so the fourth key of "chfx" is dropped and the rest is
    // upper-cased.
    QTest::newRow("currency, three letters") << "cbVidValuta"
                                             << "chfx"
                                             << "CHF";
}

// Types the row's keys into the named control and compares the text it ends with.
void TestVnosnaForm::typing()
{
    QFETCH(QString, control);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QWidget* widget = Control(control);
    QVERIFY(widget);
    // The currency combo starts with BGN, so its edit text is cleared first, or the typed letters
    // would join the old text.
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        combo->clearEditText();
    widget->setFocus();
    QTest::keyClicks(widget, typed);
    auto* combo = qobject_cast<QComboBox*>(widget);
    // Combos are read through currentText, line edits through text.
    QCOMPARE(combo ? combo->currentText() : qobject_cast<QLineEdit*>(widget)->text(), shown);
}

// Enter must move focus through the list in this order, ending at the recipient button.
void TestVnosnaForm::enterWalksTheTabOrder()
{
    const QList<QWidget*> order = {m_page->edToName,
                                   m_page->edToIBAN,
                                   m_page->edToBICBank,
                                   m_page->edToBank,
                                   m_page->edToVidPlashtane,
                                   m_page->cbVidValuta,
                                   m_page->edSuma,
                                   m_page->edPaymentReason,
                                   m_page->edAdditionalComments,
                                   m_page->cbDocType,
                                   m_page->edDocNumber,
                                   m_page->edDocDate,
                                   m_page->edDocPeriodFrom,
                                   m_page->edDocPeriodTo,
                                   m_page->edZName,
                                   m_page->edZBulstat,
                                   m_page->edZEGN,
                                   m_page->edZPassport,
                                   m_page->edFromName,
                                   m_page->edFromIBAN,
                                   m_page->edFromBICBank,
                                   m_page->edFromVidPlashtane,
                                   m_page->cbPlateznaSistema,
                                   m_page->cbTaksi,
                                   m_page->edActionDate,
                                   m_page->bnRecipient};
    QVERIFY(EnterWalks(order));
    // The issuer button is outside the Enter walk, so Tab from the recipient button is what
    // reaches it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(m_page->bnIssuer->hasFocus());
}

// A lower-case name is matched in the directory and replaced by its stored spelling. The first
// live account fills IBAN and BIC, "(2)" marks the two live accounts and the record takes the
// party and account ids.
void TestVnosnaForm::recipientLookup()
{
    m_page->edToBank->setText(QStringLiteral("моята банка"));
    TypeText(m_page->edToName, QStringLiteral("тд на нап софия"));
    QCOMPARE(m_page->edToName->text(), QStringLiteral("ТД на НАП София"));
    QCOMPARE(m_page->edToIBAN->text(), IbanBudget);
    QCOMPARE(m_page->edToBICBank->text(), QStringLiteral("BNBGBGSD"));
    QCOMPARE(m_page->lblMultiToIBAN->text(), QStringLiteral("(2)"));
    QCOMPARE(CurrentRecord->ReceiverID, m_budget);
    QCOMPARE(CurrentRecord->ReceiverAccountID, m_budgetFirst);
    QCOMPARE(m_page->GetRecipientName(), QStringLiteral("ТД на НАП София"));

    // A name that is not in the directory empties the three account edits,
    // and the record keeps the party found last.
    TypeText(m_page->edToName, QStringLiteral(" 2"));
    QVERIFY(m_page->edToIBAN->text().isEmpty());
    QVERIFY(m_page->edToBICBank->text().isEmpty());
    QVERIFY(m_page->edToBank->text().isEmpty());
    QVERIFY(m_page->lblMultiToIBAN->text().isEmpty());
    QCOMPARE(CurrentRecord->ReceiverID, m_budget);
    QCOMPARE(CurrentRecord->IssuerID, -1);
}

// A sender with one account fills IBAN and BIC, leaves the marker blank and keeps the payment kind
// already typed. It does not touch the recipient side.
void TestVnosnaForm::senderLookup()
{
    m_page->edFromVidPlashtane->setText(QStringLiteral("11"));
    TypeText(m_page->edFromName, QStringLiteral("Фирма ООД"));
    QCOMPARE(m_page->edFromIBAN->text(), IbanFirm);
    QCOMPARE(m_page->edFromBICBank->text(), QStringLiteral("STSABGSF"));
    QVERIFY(m_page->lblMultiFromIBAN->text().isEmpty());
    QCOMPARE(m_page->edFromVidPlashtane->text(), QStringLiteral("11"));
    QCOMPARE(m_page->GetIssuerName(), QStringLiteral("Фирма ООД"));
    QVERIFY(m_page->edToName->text().isEmpty());

    // The sender's bank name has no edit, yet it reaches the record.
    FillValid();
    // setText runs the same look-up as typing, which is why the record below holds the directory
    // party and its account instead of FillValid's new sender.
    m_page->edFromName->setText(QStringLiteral("Фирма ООД"));
    QVERIFY(m_page->Validate());
    m_page->FormToRecord();
    QCOMPARE(CurrentRecord->IssuerID, m_firm);
    QCOMPARE(CurrentRecord->IssuerAccountID, m_firmAccount);
    // The account's bank name reaches the record through FormToRecord even though the page shows
    // no sender bank name.
    QCOMPARE(CurrentRecord->IssuerBankName, QStringLiteral("ДСК клон Витоша"));

    // Appending "X" makes the name unmatched and empties the sender's IBAN and BIC.
    TypeText(m_page->edFromName, QStringLiteral("X"));
    QVERIFY(m_page->edFromIBAN->text().isEmpty());
    QVERIFY(m_page->edFromBICBank->text().isEmpty());
}

// The bank name is looked up only once the BIC has all eight letters. Seven letters leave the
// typed bank name alone, and the eighth completes LONGBGSF and replaces it with the bank list's
// name cut to the edit's 27 characters.
void TestVnosnaForm::bankNameCutToTheEdit()
{
    m_page->edToBank->setText(QStringLiteral("моята банка"));
    QTest::keyClicks(m_page->edToBICBank, "longbgs");
    QCOMPARE(m_page->edToBank->text(), QStringLiteral("моята банка"));
    QTest::keyClicks(m_page->edToBICBank, "f");
    QCOMPARE(m_page->edToBank->text(), LongBankName.left(27));
    // The sender's BIC has no look-up.
    m_page->edFromBICBank->setText(QStringLiteral("STSABGSF"));
    QCOMPARE(m_page->edToBank->text(), LongBankName.left(27));
}

// Each row spoils the named controls and expects Validate to stop with focus on "focus". An empty
// focus means Validate must pass. Rows with two names show which check comes first, for example
// the document kind before the sender name, and the recipient IBAN before the amount.
void TestVnosnaForm::checksInOrder_data()
{
    QTest::addColumn<QString>("spoil");
    QTest::addColumn<QString>("focus");
    QTest::newRow("recipient name blank") << "edToName"
                                          << "edToName";
    QTest::newRow("recipient IBAN 21") << "edToIBAN"
                                       << "edToIBAN";
    QTest::newRow("amount 0") << "edSuma"
                              << "edSuma";
    QTest::newRow("reason blank") << "edPaymentReason"
                                  << "edPaymentReason";
    QTest::newRow("no document kind") << "cbDocType"
                                      << "cbDocType";
    QTest::newRow("sender name blank") << "edFromName"
                                       << "edFromName";
    QTest::newRow("sender IBAN 21") << "edFromIBAN"
                                    << "edFromIBAN";
    QTest::newRow("no payment system") << "cbPlateznaSistema"
                                       << "cbPlateznaSistema";
    QTest::newRow("no fee item") << "cbTaksi"
                                 << "cbTaksi";
    // A partial EGN fails, while a full ten digits (egn10) or none at all, as FillValid leaves it,
    // passes.
    QTest::newRow("EGN of 9 digits") << "egn9"
                                     << "edZEGN";
    QTest::newRow("EGN of 1 digit") << "egn1"
                                    << "edZEGN";
    QTest::newRow("kind and sender: kind first") << "cbDocType,edFromName"
                                                 << "cbDocType";
    QTest::newRow("amount and IBAN: IBAN first") << "edSuma,edToIBAN"
                                                 << "edToIBAN";
    QTest::newRow("EGN of 10 digits") << "egn10"
                                      << "";
    // Rows with an empty focus show what is accepted: fee item 0, a payment system of one blank
    // and a typed kind that is not in the list.
    QTest::newRow("blank fee item") << "blankFee"
                                    << "";
    QTest::newRow("payment system of one blank") << "blankSystem"
                                                 << "";
    QTest::newRow("kind typed, not chosen") << "typedKind"
                                            << "";
    QTest::newRow("nothing spoiled") << ""
                                     << "";
}

// Starts from a valid page, spoils the row's controls and checks where Validate stops.
void TestVnosnaForm::checksInOrder()
{
    QFETCH(QString, spoil);
    QFETCH(QString, focus);
    FillValid();
    QVERIFY(FocusOn(m_page->edZBulstat)); // a field that no check names
    // What a blank, 0 or no item does not cover; the rest is spoiled alike.
    TfrmVnosna* p = m_page;
    // Names not in this map are spoiled by SpoilControls with a blank, 0 or no item.
    const TSpoilers spoilers = {
        {QStringLiteral("edToIBAN"), [p] { p->edToIBAN->setText(QStringLiteral("BG00TEST1234567890123")); }},
        {QStringLiteral("edFromIBAN"), [p] { p->edFromIBAN->setText(QStringLiteral(" BG00TEST1234567890567")); }},
        {QStringLiteral("cbDocType"), [p] { p->cbDocType->setEditText(QStringLiteral(" ")); }},
        {QStringLiteral("egn9"), [p] { p->edZEGN->setText(QStringLiteral("750101001")); }},
        {QStringLiteral("egn1"), [p] { p->edZEGN->setText(QStringLiteral("7")); }},
        {QStringLiteral("egn10"), [p] { p->edZEGN->setText(QStringLiteral("7501010010")); }},
        {QStringLiteral("blankFee"), [p] { p->cbTaksi->setCurrentIndex(0); }},
        {QStringLiteral("blankSystem"), [p] { p->cbPlateznaSistema->setEditText(QStringLiteral(" ")); }},
        {QStringLiteral("typedKind"), [p] { p->cbDocType->setEditText(QStringLiteral("писмо")); }},
    };
    // SkipEmptyParts turns the empty spoil of "nothing spoiled" into no spoil at all.
    SpoilControls(m_page, spoil.split(QLatin1Char(','), Qt::SkipEmptyParts), spoilers);
    QVERIFY(ValidateStopsAt(m_page, focus));
    // Checking writes nothing into the record.
    QVERIFY(CurrentRecord->ReceiverName.isEmpty());
    QCOMPARE(CurrentRecord->GetDetail(0)->Amount, 0.0);
}

// Kind text and the code the line should store (-1 when the kind is typed instead of chosen), the
// payment system text with blanks that are trimmed when stored, the fee index and whether the four
// dates are typed.
void TestVnosnaForm::roundTrip_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("system");
    QTest::addColumn<int>("taksi");
    QTest::addColumn<bool>("dates");
    QTest::newRow("kind chosen, dates given") << "авансова вноска" << 4 << "БИСЕРА" << 2 << true;
    QTest::newRow("kind typed, no dates, blank fee") << "писмо" << -1 << " РИНГС " << 0 << false;
}

// Fills every field by keys, writes the record, checks it, saves it, reopens it on a fresh page
// and checks every control shows the same values again.
void TestVnosnaForm::roundTrip()
{
    QFETCH(QString, kind);
    QFETCH(int, code);
    QFETCH(QString, system);
    QFETCH(int, taksi);
    QFETCH(bool, dates);
    // The recipient from the directory, the sender typed by hand.
    TypeText(m_page->edToName, QStringLiteral("ТД на НАП София"));
    QTest::keyClicks(m_page->edToVidPlashtane, "44");
    m_page->cbVidValuta->clearEditText();
    QTest::keyClicks(m_page->cbVidValuta, "eur");
    // Selecting all first makes the typed amount replace the edit's current value instead of
    // joining it.
    m_page->edSuma->selectAll();
    QTest::keyClicks(m_page->edSuma, "1234.5");
    // The trailing blank is dropped when written, since the line's reason compares without it.
    TypeText(m_page->edPaymentReason, QStringLiteral("Данък МПС "));
    TypeText(m_page->edAdditionalComments, QStringLiteral("за 2026"));
    m_page->cbDocType->setFocus();
    TypeText(m_page->cbDocType, kind);
    // Leading zeros are typed so the round trip shows they survive as text.
    QTest::keyClicks(m_page->edDocNumber, "00012345678901234");
    if (dates) {
        QTest::keyClicks(m_page->edDocDate, "15.01.2026");
        QTest::keyClicks(m_page->edDocPeriodFrom, "01.01.2026");
        QTest::keyClicks(m_page->edDocPeriodTo, "31.12.2026");
        // Without typed dates the execution date falls back to today, as actionDate below expects.
        QTest::keyClicks(m_page->edActionDate, "20.01.2026");
    }
    TypeText(m_page->edZName, QStringLiteral("Иван Иванов"));
    QTest::keyClicks(m_page->edZBulstat, "831234567");
    QTest::keyClicks(m_page->edZEGN, "7501010010");
    QTest::keyClicks(m_page->edZPassport, "1001234567");
    TypeText(m_page->edFromName, QStringLiteral("Нова Фирма ЕООД"));
    QTest::keyClicks(m_page->edFromIBAN, "bg18rzbb91550123456789");
    QTest::keyClicks(m_page->edFromBICBank, "rzbbbgsf");
    QTest::keyClicks(m_page->edFromVidPlashtane, "1");
    // Set as edit text, since the value with its blanks need not be a list item.
    m_page->cbPlateznaSistema->setEditText(system);
    m_page->cbTaksi->setCurrentIndex(taksi);
    QVERIFY(m_page->Validate());
    m_page->FormToRecord();

    // The execution date the record should hold: the typed date, or today's record date when none
    // was typed.
    const double actionDate = dates ? RecordDate(2026, 1, 20) : TodayAsRecordDate();
    {
        const TMasterRecord& r = *CurrentRecord;
        QCOMPARE(r.ReceiverID, m_budget);
        QCOMPARE(r.ReceiverIBAN, IbanBudget);
        // Writing the account's BIC brought the bank list's name.
        QCOMPARE(r.ReceiverBankName, QStringLiteral("БЪЛГАРСКА НАРОДНА БАНКА"));
        QCOMPARE(r.ReceiverPayType, QStringLiteral("44"));
        QCOMPARE(r.IssuerName, QStringLiteral("Нова Фирма ЕООД"));
        QCOMPARE(r.IssuerIBAN, QStringLiteral("BG18RZBB91550123456789"));
        QCOMPARE(r.IssuerBankBIC, QStringLiteral("RZBBBGSF"));
        QCOMPARE(r.IssuerPayType, QStringLiteral("1"));
        QCOMPARE(r.ZadName, QStringLiteral("Иван Иванов"));
        QCOMPARE(r.ZadBulstat, QStringLiteral("831234567"));
        QCOMPARE(r.ZadEGN, QStringLiteral("7501010010"));
        QCOMPARE(r.ZadLNC, QStringLiteral("1001234567"));
        QCOMPARE(r.PlateznaSistema, system.trimmed());
        QCOMPARE(r.Taksi, taksi);
        QCOMPARE(r.ActionDate, actionDate);
        // The slip's currency and total are the four-line slip's fields.
        QVERIFY(r.VidValuta.isEmpty());
        QCOMPARE(r.TotalAmount, 0.0);
        const TDetailRecord& line = *r.GetDetail(0);
        QCOMPARE(line.Amount, 1234.5);
        QCOMPARE(line.Currency, QStringLiteral("EUR"));
        QCOMPARE(line.PaymentReason, QStringLiteral("Данък МПС"));
        QCOMPARE(line.AdditionalInfo, QStringLiteral("за 2026"));
        QCOMPARE(line.VnosnaDocType, code);
        QCOMPARE(line.VnosnaDocNum, QStringLiteral("00012345678901234"));
        QCOMPARE(line.VnosnaDocDate, dates ? RecordDate(2026, 1, 15) : 0.0);
        QCOMPARE(line.VnosnaDocFrom, dates ? RecordDate(2026, 1, 1) : 0.0);
        QCOMPARE(line.VnosnaDocTo, dates ? RecordDate(2026, 12, 31) : 0.0);
        // The payment kinds go to the master's ReceiverPayType and IssuerPayType, not to the line.
        QVERIFY(line.VidPlashtane.isEmpty());
    }
    // Saving gives the record a positive id, which the number label then shows through
    // FormatDocNumber.
    CurrentRecord->SaveToDB();
    const int id = CurrentRecord->ID;
    QVERIFY(id > 0);
    ShowRecordAsSaved(m_page);
    QCOMPARE(m_page->lblNumber->text(), FormatDocNumber(id));

    // Opened again on a fresh page.
    m_page = m_pages.Reopen(id);
    QVERIFY(m_page);

    QCOMPARE(m_page->lblNumber->text(), FormatDocNumber(id));
    QCOMPARE(m_page->edToName->text(), QStringLiteral("ТД на НАП София"));
    QCOMPARE(m_page->edToIBAN->text(), IbanBudget);
    QCOMPARE(m_page->edToBICBank->text(), QStringLiteral("BNBGBGSD"));
    QCOMPARE(m_page->edToBank->text(), QStringLiteral("БЪЛГАРСКА НАРОДНА БАНКА"));
    QCOMPARE(m_page->edToVidPlashtane->text(), QStringLiteral("44"));
    QCOMPARE(m_page->cbVidValuta->currentText(), QStringLiteral("EUR"));
    QCOMPARE(m_page->edSuma->Value(), 1234.5);
    QCOMPARE(m_page->edPaymentReason->text(), QStringLiteral("Данък МПС"));
    QCOMPARE(m_page->edAdditionalComments->text(), QStringLiteral("за 2026"));
    // A kind that is none of the list selects nothing; the fresh page's
    // combo shows no text.
    QCOMPARE(m_page->cbDocType->currentText(), code > 0 ? kind : QString());
    QCOMPARE(m_page->edDocNumber->text(), QStringLiteral("00012345678901234"));
    QCOMPARE(m_page->edDocDate->DateOrZero(), dates ? RecordDate(2026, 1, 15) : 0.0);
    QCOMPARE(m_page->edDocPeriodFrom->DateOrZero(), dates ? RecordDate(2026, 1, 1) : 0.0);
    QCOMPARE(m_page->edDocPeriodTo->DateOrZero(), dates ? RecordDate(2026, 12, 31) : 0.0);
    // Without dates the date edit shows no text, not a zero date.
    QCOMPARE(m_page->edDocDate->text().isEmpty(), !dates);
    QCOMPARE(m_page->edZName->text(), QStringLiteral("Иван Иванов"));
    QCOMPARE(m_page->edZBulstat->text(), QStringLiteral("831234567"));
    QCOMPARE(m_page->edZEGN->text(), QStringLiteral("7501010010"));
    QCOMPARE(m_page->edZPassport->text(), QStringLiteral("1001234567"));
    QCOMPARE(m_page->cbPlateznaSistema->currentText(), system.trimmed());
    QCOMPARE(m_page->cbTaksi->currentIndex(), taksi);
    QCOMPARE(m_page->edActionDate->DateOrZero(), actionDate);
    QCOMPARE(m_page->edFromName->text(), QStringLiteral("Нова Фирма ЕООД"));
    QCOMPARE(m_page->edFromIBAN->text(), QStringLiteral("BG18RZBB91550123456789"));
    QCOMPARE(m_page->edFromBICBank->text(), QStringLiteral("RZBBBGSF"));
    QCOMPARE(m_page->edFromVidPlashtane->text(), QStringLiteral("1"));
    // The marker for several accounts stays blank when a saved record is shown, although the
    // recipient has two live accounts.
    QVERIFY(m_page->lblMultiToIBAN->text().isEmpty());
    QVERIFY(!m_page->edZEGN->isEnabled());
}

// Shows the current record on the page while Updating is raised and lowers it straight after, so
// later steps run with the flag off.
void TestVnosnaForm::unsavedDocumentShown()
{
    // A kind typed on the page stays when the record's kind is none of the list.
    m_page->cbDocType->setEditText(QStringLiteral("писмо"));
    CurrentRecord->GetDetail(0)->VnosnaDocType = -1;
    m_page->Updating = true;
    m_page->ShowRecord();
    m_page->Updating = false;
    // The record has not been saved, and its number shows with a leading minus.
    QCOMPARE(m_page->lblNumber->text(), QStringLiteral("-0000000001"));
    // With VnosnaDocType -1 ShowRecord leaves the typed kind in the combo instead of clearing it.
    QCOMPARE(m_page->cbDocType->currentText(), QStringLiteral("писмо"));
    QVERIFY(m_page->edDocDate->text().isEmpty());
    // No execution date shows as today's.
    QCOMPARE(m_page->edActionDate->Date(), QDate::currentDate());
}

// With editing off, every direct child of the page is disabled, frames and labels included. The
// failure message names the widget and its class.
void TestVnosnaForm::editableOrNot()
{
    m_page->SetEditable(false);
    for (QWidget* w : m_page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        QVERIFY2(!w->isEnabled(), qPrintable(w->objectName() + QLatin1Char(' ') + w->metaObject()->className()));
    QVERIFY(!m_page->bnIssuer->isEnabled());
    QVERIFY(!m_page->Shape3->isEnabled());
    QVERIFY(!m_page->lblPeriod->isEnabled());
    // Keys sent to the disabled name edit change nothing and start no look-up, so ReceiverID stays
    // -1.
    TypeText(m_page->edToName, QStringLiteral("ТД на НАП София"));
    QVERIFY(m_page->edToName->text().isEmpty());
    QCOMPARE(CurrentRecord->ReceiverID, -1);

    // Focus is put elsewhere first, so the check below shows that turning editing on moves focus
    // back to the recipient name.
    m_page->edFromIBAN->setFocus();
    m_page->SetEditable(true);
    QVERIFY(m_page->edZEGN->isEnabled());
    // Turning editing on enables the labeled edit's caption as well as the edit itself.
    QVERIFY(m_page->edZEGN->EditLabel->isEnabled());
    QTRY_VERIFY(m_page->edToName->hasFocus());
}

// QTEST_MAIN builds the application object and runs every private slot as a test, with the _data
// slots feeding their rows.
QTEST_MAIN(TestVnosnaForm)
#include "tst_db_vnosnaform.moc"
