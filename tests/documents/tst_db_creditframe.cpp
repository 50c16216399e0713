// The credit transfer page against a real store: the look-ups, the checks in
// their order and the way from the page into the record and back.
#include "PageTestTools.h"

#include "StoreTestTools.h"
#include "TestStore.h"
#include "uActionButton.h"
#include "uAmountEdit.h"
#include "uBusinessObjects.h"
#include "uCreditFrame.h"
#include "uDateEdit.h"
#include "uLabeledEdit.h"
#include "uPageLists.h"
#include "uResources.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>

namespace {

// The single account of the recipient with one account; the look-up must show it with no count
// label.
const QString IbanM = QStringLiteral("BG80BNBG96611020345678");
// The first live account of the party with three; an inactive account with a lower ID must be
// passed over.
const QString IbanA = QStringLiteral("BG11UNCR70001512345601");
// The sender's account; its own bank name ends up in the record even though the page has no edit
// for it.
const QString IbanFirm = QStringLiteral("BG22STSA93000012345678");
// Longer than 33 characters; the BIC look-up shows only the first 33.
const QString LongBankName = QStringLiteral("ДЪЛГО ИМЕ НА БАНКА ЗА ПРОВЕРКА НА ОТРЯЗВАНЕТО");

// Every field that the checks require, filled in as the clerk types it.
void FillRequired(TTransferFrame* page)
{
    TypeNewParties(page, QStringLiteral("Нов получател"), QStringLiteral("Нов наредител"));
    page->edSuma->selectAll(); // as Tab into the edit does
    // "0.01" is the smallest amount that passes; the spoiled amounts 0 and -5 fail.
    QTest::keyClicks(page->edSuma, "0.01");
    TypeText(page->edPaymentReason, QStringLiteral("Фактура 1"));
    // Index 0 is the first listed payment system. Index 1 below is a fee item, while index -1
    // means none chosen and fails the fee check.
    page->cbPlateznaSistema->setCurrentIndex(0);
    page->cbTaksi->setCurrentIndex(1);
}

// A credit transfer page with a row of its own after the payment text, the
// way a field is added that stands on that page alone.
class TCreditWithOwnRow : public TTransferFrame {
public:
    // The base class gets the agent type and the resources for the sender captions and the
    // recipient's bank caption.
    explicit TCreditWithOwnRow(QWidget* parent)
        : TTransferFrame(parent, TAgentType::Recipient, {TRes::PageFromName, TRes::PageFromIBAN, TRes::PageFromBICBank},
                         TRes::PageToBank)
    {
        resize(589, 480);
        // One extra field: four characters, turned to upper case, full width, read from and
        // written to `KodDejnost`, and checked as text, so blank text stops `Validate`.
        BuildTransfer({EditField(NAMED(edKodDejnost), 4, TRes::BudgetKodDejnost)
                           .UpperCase()
                           .At(TFieldPlace::FullWidth)
                           .Shows(MasterText(&TMasterRecord::KodDejnost, &TMasterRecord::SetKodDejnost))
                           .Checked(TCheckKind::Text)});
    }
    // `Validate` runs only the declared field checks, which now include the extra row.
    bool Validate() override { return CheckFields(); }

    // Starts null; the test relies on `BuildTransfer` having set it by the time the page is shown.
    TLabeledEdit* edKodDejnost = nullptr;
};

} // namespace

class TestCreditFrame : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void initFormPreparesAnEmptyDocument();
    void enterWalksTheTabOrder();

    void enterInAnOpenListChoosesTheItem();
    void nameFound_data();
    void nameFound();
    void nameNotFound_data();
    void nameNotFound();
    void countLabelClearsOnFurtherTyping();
    void senderLookupKeepsItsBankName();
    void quietWhileUpdating();

    void bankLookup_data();
    void bankLookup();

    void checksInOrder_data();
    void checksInOrder();
    void systemThenFeesThenPass();

    void roundTrip_data();
    void roundTrip();
    void numberOfAnUnsavedDocument();

    void editableOrNot();
    void chooseButtonsRunTheMainWindowsActions();
    void lookupErrorGoesToTheMainWindow();

    void aRowOfThePagesOwn();

private:
    void FillValid();

    std::unique_ptr<TTestStore> m_store;
    TPageFixture<TfrmCredit> m_pages{4};
    TfrmCredit* m_page = nullptr;
    // IDs of the seeded parties, compared with the IDs the page writes into the record.
    int m_maria = 0, m_ivan = 0, m_stoyan = 0, m_firm = 0;
    // `m_ivanFirstLive` is the account the look-up must pick for Иван Петров; `m_mariaAccount` is
    // the one expected after the round trip.
    int m_ivanFirstLive = 0, m_mariaAccount = 0;
};

void TestCreditFrame::initTestCase()
{
    m_store = std::make_unique<TTestStore>();
    m_maria = AddParty(2, QStringLiteral("Мария Георгиева"));
    // One account only, so its look-up fills the IBAN and leaves the count label empty.
    m_mariaAccount = AddAccount(m_maria, IbanM, QStringLiteral("STSABGSF"), QStringLiteral("ДСК клон Витоша"));

    // Three live accounts and an inactive one that comes first by ID.
    m_ivan = AddParty(2, QStringLiteral("Иван Петров"));
    // The trailing 1 marks this account inactive; it is skipped both in the choice and in the
    // count "(3)".
    AddAccount(m_ivan, QStringLiteral("BG00INACTIVE0000000000"), QStringLiteral("UBBSBGSF"), QStringLiteral("стара"),
               1);
    m_ivanFirstLive = AddAccount(m_ivan, IbanA, QStringLiteral("UNCRBGSF"), QStringLiteral("Уникредит"));
    AddAccount(m_ivan, QStringLiteral("BG11UNCR70001512345602"), QStringLiteral("UNCRBGSF"),
               QStringLiteral("Уникредит"));
    AddAccount(m_ivan, QStringLiteral("BG11UNCR70001512345603"), QStringLiteral("UNCRBGSF"),
               QStringLiteral("Уникредит"));

    // This party has an inactive account only: the name is found, yet no IBAN, BIC or bank name is
    // filled.
    m_stoyan = AddParty(2, QStringLiteral("Стоян Колев"));
    AddAccount(m_stoyan, QStringLiteral("BG00INACTIVE0000000001"), QStringLiteral("UBBSBGSF"), QString(), 1);

    // The trailing 1 marks the party deleted, so its name is never found.
    const int deleted = AddParty(2, QStringLiteral("Изтрит Иванов"), 1);
    AddAccount(deleted, QStringLiteral("BG00DELETED00000000000"), QString(), QString());

    // A sender; the same name as a recipient does not exist.
    m_firm = AddParty(1, QStringLiteral("Фирма ООД"));
    AddAccount(m_firm, IbanFirm, QStringLiteral("UNCRBGSF"), QStringLiteral("Стара банка"));

    // A BIC whose listed bank name is longer than the edit shows, for the truncation case in
    // `bankLookup`.
    DM->Exec(QStringLiteral("INSERT INTO BANK_BIC (BIC, BANK_NAME) VALUES (?, ?)"),
             {QStringLiteral("LONGBGSF"), LongBankName});
}

void TestCreditFrame::init()
{
    m_page = m_pages.Open();
    QVERIFY(m_page);
}

void TestCreditFrame::cleanup()
{
    m_pages.Close();
}

void TestCreditFrame::FillValid()
{
    // Kept as a member so the fixture tests read like those of the budget page;
    // `aRowOfThePagesOwn` calls `FillRequired` directly on its own page.
    FillRequired(m_page);
}

void TestCreditFrame::initFormPreparesAnEmptyDocument()
{
    // A page that was used before comes back empty.
    FillValid();
    // Marks the page as saved and numbered, so that `InitForm` must visibly undo both.
    m_page->Saved = true;
    m_page->lblNumber->setText(QStringLiteral("0000000003"));
    m_page->InitForm();

    QVERIFY(!m_page->Saved);
    QVERIFY(m_page->lblNumber->text().isEmpty());
    QCOMPARE(m_page->edToName->EditLabel->text(), QStringLiteral("Получател - име:"));
    QCOMPARE(m_page->edPaymentReason->EditLabel->text(),
             QStringLiteral("Основание за превод - информация за платеца:"));
    QCOMPARE(m_page->lblDataIzpalnenie->text(), QStringLiteral("Дата на изпълнение:"));
    QCOMPARE(m_page->cbVidValuta->currentText(), QStringLiteral("BGN"));
    // Four fee items with none selected; the fee check fails until one is chosen, even the blank
    // one at index 0.
    QCOMPARE(m_page->cbTaksi->count(), 4);
    QCOMPARE(m_page->cbTaksi->currentIndex(), -1);
    for (QLineEdit* edit :
         {m_page->edToName, m_page->edToIBAN, m_page->edToBICBank, m_page->edToBank, m_page->edPaymentReason,
          m_page->edAdditionalComments, m_page->edFromName, m_page->edFromIBAN, m_page->edFromBICBank})
        QVERIFY2(edit->text().isEmpty(), qPrintable(edit->objectName()));
    QCOMPARE(m_page->edSuma->Value(), 0.0);
    // The amount edit shows a zero, not empty text, at value 0.
    QVERIFY(!m_page->edSuma->text().isEmpty());
    QVERIFY(m_page->edActionDate->text().isEmpty());
    QCOMPARE(m_page->edToName->maxLength(), 33);
    QCOMPARE(m_page->edToIBAN->maxLength(), 22);
    QCOMPARE(m_page->edToBICBank->maxLength(), 8);
    // After `InitForm`, focus returns to the first field.
    QTRY_VERIFY(m_page->edToName->hasFocus());
}

void TestCreditFrame::enterWalksTheTabOrder()
{
    // Unlike the budget page, the Enter walk ends on `BitBtn2`, and Tab from there reaches
    // `BitBtn1`.
    QVERIFY(EnterWalks({m_page->edToName, m_page->edToIBAN, m_page->edToBICBank, m_page->edToBank, m_page->cbVidValuta,
                        m_page->edSuma, m_page->edPaymentReason, m_page->edAdditionalComments, m_page->edFromName,
                        m_page->edFromIBAN, m_page->edFromBICBank, m_page->cbPlateznaSistema, m_page->cbTaksi,
                        m_page->edActionDate, m_page->BitBtn2}));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(m_page->BitBtn1->hasFocus());
}

void TestCreditFrame::enterInAnOpenListChoosesTheItem()
{
    QComboBox* combo = m_page->cbVidValuta;
    combo->setFocus();
    QTRY_VERIFY(combo->hasFocus());
    // With the list open, Enter picks the highlighted item instead of moving to the next field.
    // Down from BGN reaches EUR, and focus stays on the combo.
    combo->showPopup();
    QTRY_VERIFY(combo->view()->isVisible());
    QTest::keyClick(combo->view(), Qt::Key_Down);
    QTest::keyClick(combo->view(), Qt::Key_Return);
    QTRY_VERIFY(!combo->view()->isVisible());
    QCOMPARE(combo->currentText(), QStringLiteral("EUR"));
    QTRY_VERIFY(combo->hasFocus());
}

void TestCreditFrame::nameFound_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("iban");
    QTest::addColumn<QString>("count");
    // Each row gives the typed name, the name shown after the look-up, the IBAN expected, and the
    // count label, which appears only for more than one live account.
    QTest::newRow("one account") << "Мария Георгиева"
                                 << "Мария Георгиева" << IbanM << "";
    QTest::newRow("other letter case") << "мария ГЕОРГИЕВА"
                                       << "Мария Георгиева" << IbanM << "";
    QTest::newRow("three live accounts") << "Иван Петров"
                                         << "Иван Петров" << IbanA << "(3)";
    // The party is found but has no live account, so the IBAN comes out empty.
    QTest::newRow("no live account") << "Стоян Колев"
                                     << "Стоян Колев"
                                     << ""
                                     << "";
}

void TestCreditFrame::nameFound()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, iban);
    QFETCH(QString, count);
    // A value typed beforehand; a found party replaces it, and empties it when the party has no
    // live account.
    m_page->edToIBAN->setText(QStringLiteral("typed before"));
    TypeText(m_page->edToName, typed);

    QCOMPARE(m_page->edToName->text(), shown);
    QCOMPARE(m_page->edToIBAN->text(), iban);
    QCOMPARE(m_page->lblMultiToIBAN->text(), count);
    const TMasterRecord& record = *CurrentRecord;
    QCOMPARE(record.ReceiverName, shown);
    QCOMPARE(record.ReceiverIBAN, iban);
    // The account in the record always belongs to the party found, even when it is a new, empty
    // one.
    QCOMPARE(record.Receiver->BankAccount->AgentID, record.Receiver->ID);
    QCOMPARE(record.Receiver->ID, record.ReceiverID);
    QVERIFY(record.Receiver->ID > 0);
    if (iban.isEmpty()) {
        // With no live account, the party gets a new account with ID -1, and the BIC and bank
        // edits are cleared too.
        QCOMPARE(record.Receiver->BankAccount->ID, -1);
        QVERIFY(m_page->edToBICBank->text().isEmpty());
        QVERIFY(m_page->edToBank->text().isEmpty());
    }
    // With three live accounts, the first live one by ID is chosen, not the inactive one that
    // comes before it.
    if (count == QStringLiteral("(3)"))
        QCOMPARE(record.ReceiverAccountID, m_ivanFirstLive);
    // The sender's side is untouched.
    QCOMPARE(record.IssuerID, -1);
    QVERIFY(m_page->lblMultiFromIBAN->text().isEmpty());
}

void TestCreditFrame::nameNotFound_data()
{
    QTest::addColumn<QString>("typed");
    // Matching is exact apart from letter case. Deleted parties, parties of the sender type, names
    // with extra blanks and partial names all miss.
    QTest::newRow("deleted party") << "Изтрит Иванов";
    QTest::newRow("party of the other type") << "Фирма ООД";
    QTest::newRow("trailing blank") << "Мария Георгиева ";
    QTest::newRow("leading blank") << " Мария Георгиева";
    QTest::newRow("part of a name") << "Мария";
}

void TestCreditFrame::nameNotFound()
{
    QFETCH(QString, typed);
    const std::shared_ptr<TPaymentAgent> before = CurrentRecord->Receiver;
    // Gives the held object a visible mark, to prove the failed look-up neither replaces nor
    // resets it.
    before->SetName(QStringLiteral("held"));
    m_page->edToIBAN->setText(QStringLiteral("BG00HAND"));
    m_page->edToBank->setText(QStringLiteral("банка"));
    // Written in one go (as a paste would), so that no shorter prefix finds a party.
    m_page->edToName->setText(typed);

    QCOMPARE(m_page->edToName->text(), typed);
    QVERIFY(m_page->edToIBAN->text().isEmpty());
    QVERIFY(m_page->edToBank->text().isEmpty());
    QVERIFY(m_page->edToBICBank->text().isEmpty());
    QVERIFY(m_page->lblMultiToIBAN->text().isEmpty());
    // The record keeps its party object as it was.
    QCOMPARE(CurrentRecord->Receiver, before);
    QCOMPARE(before->ID, -1);
    QCOMPARE(before->Name, QStringLiteral("held"));
    // The recipient name read back from the page is the edit's text with outer blanks trimmed.
    QCOMPARE(m_page->GetRecipientName(), typed.trimmed());
}

void TestCreditFrame::countLabelClearsOnFurtherTyping()
{
    TypeText(m_page->edToName, QStringLiteral("Иван Петров"));
    QCOMPARE(m_page->lblMultiToIBAN->text(), QStringLiteral("(3)"));
    // "a" is appended, giving "Иван Петровa", which finds no party; the IBAN and the count label
    // clear.
    TypeText(m_page->edToName, QStringLiteral("a"));
    QVERIFY(m_page->lblMultiToIBAN->text().isEmpty());
    QVERIFY(m_page->edToIBAN->text().isEmpty());
    // The record still holds the party found last.
    QCOMPARE(CurrentRecord->ReceiverID, m_ivan);
    // Emptying the name stops the look-up: the account edits stay.
    m_page->edToIBAN->setText(QStringLiteral("BG00HAND"));
    m_page->edToName->clear();
    QCOMPARE(m_page->edToIBAN->text(), QStringLiteral("BG00HAND"));
}

void TestCreditFrame::senderLookupKeepsItsBankName()
{
    // Typed in lower case and found among sender-type parties only, the name is rewritten with the
    // stored spelling.
    TypeText(m_page->edFromName, QStringLiteral("фирма оод"));
    QCOMPARE(m_page->edFromName->text(), QStringLiteral("Фирма ООД"));
    QCOMPARE(m_page->edFromIBAN->text(), IbanFirm);
    QCOMPARE(m_page->edFromBICBank->text(), QStringLiteral("UNCRBGSF"));
    QCOMPARE(m_page->GetIssuerName(), QStringLiteral("Фирма ООД"));
    QCOMPARE(CurrentRecord->IssuerID, m_firm);
    // The recipient side is untouched.
    QVERIFY(m_page->edToName->text().isEmpty());
    QCOMPARE(CurrentRecord->ReceiverID, -1);

    // The sender's bank name has no edit, yet the record carries it.
    FillValid(); // types new recipient data only after the sender name
    // `FillValid` replaced the sender's name, so setting it again runs the look-up once more and
    // brings the firm's IBAN back.
    m_page->edFromName->setText(QStringLiteral("Фирма ООД"));
    QCOMPARE(m_page->edFromIBAN->text(), IbanFirm);
    QVERIFY(m_page->Validate());
    m_page->FormToRecord();
    // The bank name comes from the firm's directory account, although no edit on the page shows
    // it.
    QCOMPARE(CurrentRecord->IssuerBankName, QStringLiteral("Стара банка"));
    QCOMPARE(CurrentRecord->IssuerIBAN, IbanFirm);
}

void TestCreditFrame::quietWhileUpdating()
{
    TypeText(m_page->edToName, QStringLiteral("Иван Петров"));
    QCOMPARE(m_page->lblMultiToIBAN->text(), QStringLiteral("(3)"));
    const std::shared_ptr<TPaymentAgent> held = CurrentRecord->Receiver;

    // While `Updating` is set, changing the edits runs no name or BIC look-up. The count label,
    // the IBAN and the record's party all stay as the last real look-up left them.
    m_page->Updating = true;
    m_page->edToName->setText(QStringLiteral("Мария Георгиева"));
    m_page->edToBank->setText(QStringLiteral("моята банка"));
    m_page->edToBICBank->setText(QStringLiteral("STSABGSF"));
    m_page->Updating = false;

    QCOMPARE(m_page->lblMultiToIBAN->text(), QStringLiteral("(3)"));
    QCOMPARE(m_page->edToIBAN->text(), IbanA);
    // The typed bank name survives even though a listed BIC was set, because no BIC look-up ran.
    QCOMPARE(m_page->edToBank->text(), QStringLiteral("моята банка"));
    QCOMPARE(CurrentRecord->Receiver, held);
    QCOMPARE(CurrentRecord->ReceiverID, m_ivan);
    QCOMPARE(CurrentRecord->ReceiverName, QStringLiteral("Иван Петров"));
}

void TestCreditFrame::bankLookup_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("bic");
    QTest::addColumn<QString>("bank");
    // A known BIC, typed in either case, is upper-cased and brings its listed bank name. An
    // unknown or incomplete BIC leaves the name that was typed, and a long listed name is cut to
    // its first 33 characters.
    QTest::newRow("known") << "STSABGSF"
                           << "STSABGSF"
                           << "БАНКА ДСК АД";
    QTest::newRow("typed in lower case") << "stsabgsf"
                                         << "STSABGSF"
                                         << "БАНКА ДСК АД";
    QTest::newRow("unknown keeps the name") << "XXXXBGSF"
                                            << "XXXXBGSF"
                                            << "моята банка";
    QTest::newRow("incomplete") << "STSA"
                                << "STSA"
                                << "моята банка";
    QTest::newRow("long name is cut") << "LONGBGSF"
                                      << "LONGBGSF" << LongBankName.left(33);
}

void TestCreditFrame::bankLookup()
{
    QFETCH(QString, typed);
    QFETCH(QString, bic);
    QFETCH(QString, bank);
    // A bank name typed beforehand, which only a known BIC may replace.
    m_page->edToBank->setText(QStringLiteral("моята банка"));
    QTest::keyClicks(m_page->edToBICBank, typed);
    QCOMPARE(m_page->edToBICBank->text(), bic);
    QCOMPARE(m_page->edToBank->text(), bank);
    // Only the page changes; the record learns the name on FormToRecord.
    QVERIFY(CurrentRecord->ReceiverBankName.isEmpty());
}

void TestCreditFrame::checksInOrder_data()
{
    // The comma-separated controls to spoil, and the control `Validate` should focus; an empty
    // focus means it passes.
    QTest::addColumn<QString>("spoil");
    QTest::addColumn<QString>("focus");
    QTest::newRow("recipient name blank") << "edToName"
                                          << "edToName";
    QTest::newRow("recipient IBAN 21") << "edToIBAN"
                                       << "edToIBAN";
    QTest::newRow("amount 0") << "edSuma"
                              << "edSuma";
    QTest::newRow("amount negative") << "edSuma-"
                                     << "edSuma";
    QTest::newRow("sender name blank") << "edFromName"
                                       << "edFromName";
    QTest::newRow("sender IBAN 21") << "edFromIBAN"
                                    << "edFromIBAN";
    QTest::newRow("reason blank") << "edPaymentReason"
                                  << "edPaymentReason";
    QTest::newRow("no payment system") << "cbPlateznaSistema"
                                       << "cbPlateznaSistema";
    QTest::newRow("no fee item") << "cbTaksi"
                                 << "cbTaksi";
    // The sender's name is checked before the payment reason, although the reason edit comes first
    // in the tab order.
    QTest::newRow("sender and reason: sender first") << "edPaymentReason,edFromName"
                                                     << "edFromName";
    // `InitForm` empties every field, and the recipient's name is the first check to fail.
    QTest::newRow("everything: recipient first") << "all"
                                                 << "edToName";
    QTest::newRow("nothing spoiled") << ""
                                     << "";
}

void TestCreditFrame::checksInOrder()
{
    QFETCH(QString, spoil);
    QFETCH(QString, focus);
    FillValid();
    QVERIFY(FocusOn(m_page->edFromBICBank)); // a field that no check names
    // A blank name, an amount of 0 and no item are spoiled alike; these not.
    TfrmCredit* p = m_page;
    // `SkipEmptyParts` makes the empty row spoil nothing. Unnamed controls get the default
    // spoiling, and the lambdas cover the cases that need a specific bad value.
    SpoilControls(m_page, spoil.split(QLatin1Char(','), Qt::SkipEmptyParts),
                  {{QStringLiteral("all"), [p] { p->InitForm(); }},
                   {QStringLiteral("edToIBAN"), [p] { p->edToIBAN->setText(QStringLiteral("BG00TEST1234567890123")); }},
                   {QStringLiteral("edSuma-"), [p] { p->edSuma->SetValue(-5); }},
                   {QStringLiteral("edFromName"), [p] { p->edFromName->clear(); }},
                   {QStringLiteral("edFromIBAN"),
                    [p] { p->edFromIBAN->setText(QStringLiteral("BG00TEST1234567890567 ")); }},
                   {QStringLiteral("edPaymentReason"), [p] { p->edPaymentReason->setText(QStringLiteral(" \t")); }}});
    QVERIFY(ValidateStopsAt(m_page, focus));
    // Checking writes nothing into the record.
    QVERIFY(CurrentRecord->ReceiverName.isEmpty());
    // Amount 0.0 shows that the typed 0.01 never reached the record during checking.
    QCOMPARE(CurrentRecord->GetDetail(0)->Amount, 0.0);
}

void TestCreditFrame::systemThenFeesThenPass()
{
    TypeText(m_page->edToName, QStringLiteral("Нов получател"));
    QTest::keyClicks(m_page->edToIBAN, "BG00TEST12345678901234");
    m_page->edSuma->selectAll();
    QTest::keyClicks(m_page->edSuma, "10");
    TypeText(m_page->edFromName, QStringLiteral("Нов наредител"));
    QTest::keyClicks(m_page->edFromIBAN, "BG00TEST12345678905678");
    TypeText(m_page->edPaymentReason, QStringLiteral("наем"));

    // Everything else is valid, so the payment system is the first check to fail here.
    QVERIFY(!m_page->Validate());
    QVERIFY(m_page->cbPlateznaSistema->hasFocus());
    // Text typed into the editable system combo is accepted as the system.
    TypeText(m_page->cbPlateznaSistema, QStringLiteral("РИНГС"));
    QCOMPARE(m_page->cbPlateznaSistema->currentText(), QStringLiteral("РИНГС"));
    QVERIFY(!m_page->Validate());
    QVERIFY(m_page->cbTaksi->hasFocus());
    m_page->cbTaksi->setCurrentIndex(0); // the blank item
    QVERIFY(m_page->Validate());

    // Set beforehand to show that `FormToRecord` overwrites it with the chosen index, here 0.
    CurrentRecord->Taksi = 3;
    m_page->FormToRecord();
    QCOMPARE(CurrentRecord->Taksi, 0);
    QCOMPARE(CurrentRecord->PlateznaSistema, QStringLiteral("РИНГС"));
}

void TestCreditFrame::roundTrip_data()
{
    QTest::addColumn<QString>("system");
    // The fee index, which is also the value stored in `Taksi`. "ДРУГА" is not a listed system and
    // is stored as typed, while an empty date becomes today.
    QTest::addColumn<int>("taksi");
    QTest::addColumn<QString>("date");
    QTest::newRow("listed system, shared fees, no date") << "БИСЕРА" << 2 << "";
    QTest::newRow("other system, blank fee, a date") << "ДРУГА" << 0 << "24.12.2026";
}

void TestCreditFrame::roundTrip()
{
    QFETCH(QString, system);
    QFETCH(int, taksi);
    QFETCH(QString, date);
    // A recipient from the directory whose BIC brings the listed bank name,
    // a sender typed by hand.
    TypeText(m_page->edToName, QStringLiteral("Мария Георгиева"));
    // Maria's account has BIC STSABGSF, so the listed bank name replaces the account's own "ДСК
    // клон Витоша".
    QCOMPARE(m_page->edToBank->text(), QStringLiteral("БАНКА ДСК АД"));
    m_page->cbVidValuta->setCurrentIndex(m_page->cbVidValuta->findText(QStringLiteral("EUR")));
    m_page->edSuma->selectAll();
    QTest::keyClicks(m_page->edSuma, "1234.5");
    // The trailing blank is trimmed on the way into the record.
    TypeText(m_page->edPaymentReason, QStringLiteral("Фактура 77 "));
    TypeText(m_page->edAdditionalComments, QStringLiteral("аванс"));
    TypeText(m_page->edFromName, QStringLiteral("Нова Фирма ЕООД"));
    // The lower-case IBAN and BIC are stored and shown in upper case.
    QTest::keyClicks(m_page->edFromIBAN, "bg18rzbb91550123456789");
    QTest::keyClicks(m_page->edFromBICBank, "rzbbbgsf");
    m_page->cbPlateznaSistema->setEditText(system);
    m_page->cbTaksi->setCurrentIndex(taksi);
    QTest::keyClicks(m_page->edActionDate, date);
    QVERIFY(m_page->Validate());
    m_page->FormToRecord();

    const double day = date.isEmpty() ? TodayAsRecordDate() : RecordDate(2026, 12, 24);
    {
        const TMasterRecord& r = *CurrentRecord;
        QCOMPARE(r.IssuerName, QStringLiteral("Нова Фирма ЕООД"));
        QCOMPARE(r.IssuerIBAN, QStringLiteral("BG18RZBB91550123456789"));
        QCOMPARE(r.IssuerBankBIC, QStringLiteral("RZBBBGSF"));
        QCOMPARE(r.ReceiverID, m_maria);
        QCOMPARE(r.ReceiverAccountID, m_mariaAccount);
        QCOMPARE(r.ReceiverBankName, QStringLiteral("БАНКА ДСК АД"));
        QCOMPARE(r.GetDetail(0)->Amount, 1234.5);
        QCOMPARE(r.GetDetail(0)->Currency, QStringLiteral("EUR"));
        QCOMPARE(r.GetDetail(0)->PaymentReason, QStringLiteral("Фактура 77"));
        QCOMPARE(r.PlateznaSistema, system);
        QCOMPARE(r.Taksi, taksi);
        QCOMPARE(r.ActionDate, day);
    }
    CurrentRecord->SaveToDB();
    const int id = CurrentRecord->ID;
    QVERIFY(id > 0);

    // Shows the record as saved on the same page, so the number label takes the new ID.
    ShowRecordAsSaved(m_page);
    QCOMPARE(m_page->lblNumber->text(), FormatDocNumber(id));

    // Opened again on a fresh page.
    m_page = m_pages.Reopen(id);
    QVERIFY(m_page);

    QCOMPARE(m_page->lblNumber->text(), FormatDocNumber(id));
    QCOMPARE(m_page->edToName->text(), QStringLiteral("Мария Георгиева"));
    QCOMPARE(m_page->edToIBAN->text(), IbanM);
    QCOMPARE(m_page->edToBICBank->text(), QStringLiteral("STSABGSF"));
    QCOMPARE(m_page->edToBank->text(), QStringLiteral("БАНКА ДСК АД"));
    QCOMPARE(m_page->cbVidValuta->currentText(), QStringLiteral("EUR"));
    QCOMPARE(m_page->edSuma->Value(), 1234.5);
    QCOMPARE(m_page->edPaymentReason->text(), QStringLiteral("Фактура 77"));
    QCOMPARE(m_page->edAdditionalComments->text(), QStringLiteral("аванс"));
    QCOMPARE(m_page->edFromName->text(), QStringLiteral("Нова Фирма ЕООД"));
    QCOMPARE(m_page->edFromIBAN->text(), QStringLiteral("BG18RZBB91550123456789"));
    QCOMPARE(m_page->edFromBICBank->text(), QStringLiteral("RZBBBGSF"));
    QCOMPARE(m_page->cbPlateznaSistema->currentText(), system);
    QCOMPARE(m_page->cbTaksi->currentIndex(), taksi);
    QCOMPARE(m_page->edActionDate->DateOrZero(), day);
    QVERIFY(m_page->lblMultiToIBAN->text().isEmpty());
    // The recipient's name is disabled on a reopened saved document.
    QVERIFY(!m_page->edToName->isEnabled());
}

void TestCreditFrame::numberOfAnUnsavedDocument()
{
    // An unsaved record has ID -1, which the number label shows as a minus sign followed by ten
    // digits.
    m_page->Updating = true;
    m_page->ShowRecord();
    m_page->Updating = false;
    QCOMPARE(m_page->lblNumber->text(), QStringLiteral("-0000000001"));
    QVERIFY(m_page->edActionDate->text().isEmpty());
}

void TestCreditFrame::editableOrNot()
{
    // Every direct child is disabled, buttons and captions included.
    m_page->SetEditable(false);
    for (QWidget* w : m_page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        QVERIFY2(!w->isEnabled(), qPrintable(w->objectName() + QLatin1Char(' ') + w->metaObject()->className()));
    QVERIFY(!m_page->BitBtn1->isEnabled());
    QVERIFY(!m_page->edToName->EditLabel->isEnabled());
    // Typing into the disabled edit changes nothing, and no look-up sets a recipient.
    TypeText(m_page->edToName, QStringLiteral("Мария Георгиева"));
    QVERIFY(m_page->edToName->text().isEmpty());
    QCOMPARE(CurrentRecord->ReceiverID, -1);

    // Focus is put elsewhere to show that re-enabling moves it back to the first field.
    m_page->edFromIBAN->setFocus();
    m_page->SetEditable(true);
    QVERIFY(m_page->cbTaksi->isEnabled());
    QVERIFY(m_page->lblSuma->isEnabled());
    QTRY_VERIFY(m_page->edToName->hasFocus());
}

void TestCreditFrame::chooseButtonsRunTheMainWindowsActions()
{
    QAction issuer(QStringLiteral("F7 Подател")), recipient(QStringLiteral("F8 Получател"));
    QSignalSpy issuerRuns(&issuer, &QAction::triggered), recipientRuns(&recipient, &QAction::triggered);
    // `BitBtn2` takes the first action's text and triggers it; `BitBtn1` does the same with the
    // second.
    m_page->BindChooseActions(&issuer, &recipient);
    QCOMPARE(m_page->BitBtn2->text(), QStringLiteral("F7 Подател"));
    QCOMPARE(m_page->BitBtn1->text(), QStringLiteral("F8 Получател"));
    m_page->BitBtn2->setFocus();
    QTRY_VERIFY(m_page->BitBtn2->hasFocus());
    // On a button, Enter presses it instead of moving focus as it does in the edits.
    QTest::keyClick(m_page->BitBtn2, Qt::Key_Return); // Enter presses a button
    QCOMPARE(issuerRuns.count(), 1);
    QTest::mouseClick(m_page->BitBtn1, Qt::LeftButton);
    QCOMPARE(recipientRuns.count(), 1);
}

void TestCreditFrame::lookupErrorGoesToTheMainWindow()
{
    QSignalSpy errors(m_page, &TBaseFrame::DatabaseError);
    m_page->edToBank->setText(QStringLiteral("моята банка"));
    // With the BIC table renamed, the BIC look-up's query fails. The table is renamed back before
    // any compare, so a failing compare cannot leave it missing for later tests.
    QVERIFY(ExecUnprepared(QStringLiteral("ALTER TABLE BANK_BIC RENAME TO BANK_BIC_AWAY")));
    QTest::keyClicks(m_page->edToBICBank, "ST");
    QVERIFY(ExecUnprepared(QStringLiteral("ALTER TABLE BANK_BIC_AWAY RENAME TO BANK_BIC")));
    // Two keystrokes, two look-ups, and so two errors reported through `DatabaseError`; the edits
    // keep what was there.
    QCOMPARE(errors.count(), 2);
    QVERIFY(!errors.first().first().toString().isEmpty());
    QCOMPARE(m_page->edToBICBank->text(), QStringLiteral("ST"));
    QCOMPARE(m_page->edToBank->text(), QStringLiteral("моята банка"));
}

void TestCreditFrame::aRowOfThePagesOwn()
{
    // The fixture's page is closed first; this test opens a page of its own type in a separate
    // window and closes it at the end.
    m_pages.Close();
    TPageWindow window;
    auto* page = static_cast<TCreditWithOwnRow*>(
        window.Open(4, [](QWidget* parent) -> TBaseFrame* { return new TCreditWithOwnRow(parent); }));
    QVERIFY(page);

    // Its place and its turn: under the payment text, before the sender.
    QCOMPARE(page->edKodDejnost->EditLabel->text(), ResStr(TRes::BudgetKodDejnost));
    QVERIFY(page->edKodDejnost->geometry().top() > page->edAdditionalComments->geometry().bottom());
    QVERIFY(page->edKodDejnost->geometry().bottom() < page->edFromName->geometry().top());
    page->edAdditionalComments->setFocus();
    QVERIFY(EnterWalks({page->edAdditionalComments, page->edKodDejnost, page->edFromName}));

    // Its typing limit and rules, its check, and its way into the record and
    // back.
    FillRequired(page);
    // `FillRequired` does not touch the extra row, so its text check is the only one that fails.
    QVERIFY(ValidateStopsAt(page, QStringLiteral("edKodDejnost")));
    QTest::keyClicks(page->edKodDejnost, "ab123");
    // "ab123" becomes "AB12": turned to upper case and cut at four characters.
    QCOMPARE(page->edKodDejnost->text(), QStringLiteral("AB12"));
    QVERIFY(ValidateStopsAt(page, QString()));
    page->FormToRecord();
    QCOMPARE(CurrentRecord->KodDejnost, QStringLiteral("AB12"));
    // The payment reason is still written, so the extra row does not displace the fields around
    // it.
    QCOMPARE(CurrentRecord->GetDetail(0)->PaymentReason, QStringLiteral("Фактура 1"));
    // Changed in the record directly, to show that showing the record fills the extra row from
    // `KodDejnost`.
    CurrentRecord->KodDejnost = QStringLiteral("4711");
    ShowRecordAsSaved(page);
    QCOMPARE(page->edKodDejnost->text(), QStringLiteral("4711"));
    window.Close();
}

QTEST_MAIN(TestCreditFrame)
#include "tst_db_creditframe.moc"
