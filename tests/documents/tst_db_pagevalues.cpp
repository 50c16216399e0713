// The six document pages against a real store: what the directory holds and
// what the clerk types reach the record exactly, whatever the edit's length,
// the focus or the locale.
#include "PageTestTools.h"

#include "StoreTestTools.h"
#include "TestStore.h"
#include "uAmountEdit.h"
#include "uBudgetFrame.h"
#include "uBusinessObjects.h"
#include "uCreditFrame.h"
#include "uDateEdit.h"
#include "uDebitFrame.h"
#include "uLabeledEdit.h"
#include "uRazpiskaFrame.h"
#include "uVnosnaForm.h"
#include "uVnosnaGoljamaForm.h"

#include <QComboBox>
#include <QLocale>
#include <QSqlRecord>

#include <algorithm>

namespace {

// Side codes passed to AddParty and compared with the AGENT_TYPE column; the same code picks the
// name edit in NameEdit.
constexpr int SenderSide = 1;
constexpr int RecipientSide = 2;

// Longer than every name and bank name edit of the pages (33 at most), and
// within the store's 50 characters.
const QString LongName = QStringLiteral("Община Стара Загора - дирекция Ж145826 Приходи");
// 49 characters; initTestCase pins both lengths so that a change to these texts cannot quietly
// drop them to 33 or below.
const QString LongBank = QStringLiteral("РАЙФАЙЗЕНБАНК (БЪЛГАРИЯ) ЕАД - клон Витоша, ИЗТОК");
// 22 characters, the length partyAndAccountBelongTogether uses to pick out IBAN edits.
const QString ChosenIban = QStringLiteral("BG80BNBG96611020345678");

// Type codes 1 to 5 each choose their page; every other value, 6 included, gives the four-line
// slip.
TBaseFrame* MakePage(int type, QWidget* parent)
{
    switch (type) {
    case 1: return new TfrmRazpiskaFrame(parent);
    case 2: return new TfrmBudget(parent);
    case 3: return new TfrmDebit(parent);
    case 4: return new TfrmCredit(parent);
    case 5: return new TfrmVnosna(parent);
    default: return new TfrmVnosnaGoljama(parent);
    }
}

// The empty name at index 0 lets type codes 1 to 6 index the table directly; the code must lie
// between 0 and 6.
const char* PageName(int type)
{
    static const char* names[] = {"", "order-receipt", "budget", "debit", "credit", "deposit slip", "four-line slip"};
    return names[type];
}

// An editable QComboBox keeps its QLineEdit as a child, so such edits are left to the combo loop
// in FillEmptyFields.
bool InsideCombo(const QWidget* widget)
{
    return qobject_cast<const QComboBox*>(widget->parentWidget());
}

// Fills every empty field of a page so that its checks pass: texts with
// digits up to the field's limit (a digit passes every kind of field), every
// amount with 12.50, the first item of an empty combo; dates stay empty.
void FillEmptyFields(TBaseFrame* page)
{
    for (QLineEdit* edit : page->findChildren<QLineEdit*>()) {
        if (InsideCombo(edit) || qobject_cast<TDateEdit*>(edit))
            continue;
        // Amount edits are handled before the empty-text test, because an amount of 0 still shows
        // formatted text (see 741) and would never count as empty.
        if (auto* amount = qobject_cast<TAmountEdit*>(edit)) {
            if (amount->Value() == 0)
                amount->SetValue(12.5);
            continue;
        }
        if (!edit->text().trimmed().isEmpty())
            continue;
        // An empty edit's limit is its typing limit.
        const int limit = edit->maxLength();
        // The maxLength of a plain QLineEdit defaults to 32767, so the cap keeps the filler short.
        // For example, a limit of 33 gives 22 ones and a limit of 10 gives 10 ones.
        edit->setText(QString(std::min(limit, 22), QLatin1Char('1')));
    }
    for (QComboBox* combo : page->findChildren<QComboBox*>()) {
        // Editable combos get their first item. Combos that are not editable and have nothing
        // selected, such as the debit fees combo at -1, get item 1.
        if (combo->isEditable() && combo->currentText().isEmpty())
            combo->setCurrentIndex(0);
        else if (!combo->isEditable() && combo->currentIndex() < 0)
            combo->setCurrentIndex(1);
    }
}

// F7 / F8 as the main window runs it, for a party and one of its accounts
// as the selection dialog hands them over.
void Choose(TBaseFrame* page, int side, int agentID, int accountID)
{
    auto party = TPaymentAgent::CreateWithType(AgentTypeOfCode(side));
    party->LoadByID(agentID);
    auto account = TBankAccount::Create();
    account->LoadByID(accountID);
    party->SetBankAccount(account);
    if (side == SenderSide)
        CurrentRecord->SetIssuer(party);
    else
        CurrentRecord->SetReceiver(party);
    page->Updating = true;
    if (side == SenderSide)
        page->ShowIssuer();
    else
        page->ShowRecipient();
    page->Updating = false;
}

QString NameShown(TBaseFrame* page, int side)
{
    return side == SenderSide ? page->GetIssuerName() : page->GetRecipientName();
}

// The recipient's name edit is chosen by CurrentRecord's report type, so the open page's record
// must be current. The order-receipt (code 1) names its authorised person here, and every other
// page uses edToName.
QLineEdit* NameEdit(TBaseFrame* page, int side)
{
    static const char* recipient[] = {"",        "edUpalnomoshtenName", "edToName", "edToName", "edToName", "edToName",
                                      "edToName"};
    return page->findChild<QLineEdit*>(side == SenderSide
                                           ? QStringLiteral("edFromName")
                                           : QLatin1String(recipient[CodeOf(CurrentRecord->ReportType)]));
}

// Every edit on the page that shows the beginning of the text shows all of it.
bool NoEditCuts(TBaseFrame* page, const QString& text)
{
    for (QLineEdit* edit : page->findChildren<QLineEdit*>()) {
        if (edit->text().size() > 3 && text.startsWith(edit->text()) && edit->text() != text) {
            qWarning("%s shows \"%s\"", qPrintable(edit->objectName()), qPrintable(edit->text()));
            return false;
        }
    }
    return true;
}

} // namespace

class TestPageValues : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void directoryTextsKeptWhole_data();
    void directoryTextsKeptWhole();
    void partyAndAccountBelongTogether_data();
    void partyAndAccountBelongTogether();

    void typedComboStoredWhereverTheFocus_data();
    void typedComboStoredWhereverTheFocus();

    void amountAsTyped_data();
    void amountAsTyped();

    void badDateStopsTheChecks_data();
    void badDateStopsTheChecks();

private:
    TBaseFrame* Open(int type)
    {
        // m_window owns the page and builds it through MakePage for the given type.
        return m_window.Open(type, [type](QWidget* p) { return MakePage(type, p); });
    }
    TBaseFrame* Reopen(int type, int id)
    {
        // Loads the saved document id into a new page of the same type.
        return m_window.Reopen(
            type, [type](QWidget* p) { return MakePage(type, p); }, id);
    }

    std::unique_ptr<TTestStore> m_store;
    TPageWindow m_window;
};

void TestPageValues::initTestCase()
{
    // The lengths pinned here, 46 and 49, are above every name edit's 33 and within the store's
    // 50.
    m_store = std::make_unique<TTestStore>();
    QCOMPARE(LongName.size(), 46);
    QCOMPARE(LongBank.size(), 49);
}

void TestPageValues::init()
{
    // Clearing before each test lets the party and row counts in each test start from what that
    // test adds.
    m_store->Clear();
    CurrentUserID = 1;
}

void TestPageValues::cleanup()
{
    m_window.Close();
    // amountAsTyped changes the default locale, so it is reset here; otherwise later pages would
    // format amounts in Bulgarian.
    QLocale::setDefault(QLocale::c());
}

void TestPageValues::directoryTextsKeptWhole_data()
{
    // Six page types times two sides give 12 chosen rows plus 10 looked-up rows; the two cases
    // without an account have no look-up row.
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("side");
    QTest::addColumn<bool>("typed"); // found by its typed name, else chosen by F7 / F8
    for (int type = 1; type <= 6; ++type) {
        for (int side : {SenderSide, RecipientSide}) {
            const char* sideName = side == SenderSide ? "sender" : "recipient";
            QTest::addRow("%s, %s chosen", PageName(type), sideName) << type << side << false;
            // The budget's sender and the order-receipt's authorised person
            // are looked up without an account.
            const bool withAccount = !(type == 2 && side == SenderSide) && !(type == 1 && side == RecipientSide);
            if (withAccount)
                QTest::addRow("%s, %s looked up", PageName(type), sideName) << type << side << true;
        }
    }
}

void TestPageValues::directoryTextsKeptWhole()
{
    QFETCH(int, type);
    QFETCH(int, side);
    QFETCH(bool, typed);
    // A name the clerk can type finds the party; a longer one is chosen.
    const QString name = typed ? QStringLiteral("Платец Иванов") : LongName;
    const int party = AddParty(side, name);
    const int account = AddAccount(party, ChosenIban, QStringLiteral("RZBBBGSF"), LongBank);
    // Counted after the party is added, so the saves must not add another party of this side.
    const int partiesOfSide = StoredCount(QStringLiteral("PAYMENT_AGENTS"), QStringLiteral("AGENT_TYPE = ?"), {side});

    TBaseFrame* page = Open(type);
    QVERIFY(page);
    // The page is filled first so that the look-up or Choose below overwrites the filler in the
    // party's fields.
    FillEmptyFields(page);
    if (typed) {
        QLineEdit* edit = NameEdit(page, side);
        // Cleared, because FillEmptyFields put ones into the name edit.
        edit->clear();
        TypeInto(edit, name);
    } else {
        Choose(page, side, party, account);
        // Choose may empty fields that the party has no value for, so they are filled again before
        // the save.
        FillEmptyFields(page); // what the party brought empty
    }
    QCOMPARE(NameShown(page, side), name);
    // Checked for the typed rows too, where the bank name comes from the looked-up account.
    QVERIFY(NoEditCuts(page, LongBank));

    // Saved, then reopened, edited and saved again: the directory rows stay
    // as they are, and the document points at them.
    int id = Save(page);
    QVERIFY(id > 0);
    // Each round checks the stored rows, reopens the document, checks what the page shows, and
    // saves once more.
    for (int round = 0; round < 2; ++round) {
        const QString partyColumn = side == SenderSide ? QStringLiteral("ISSUER") : QStringLiteral("RECEIVER");
        const QSqlRecord document = StoredRow(QStringLiteral("MASTER_RECORDS"), id);
        QCOMPARE(document.value(partyColumn).toInt(), party);
        QCOMPARE(document.value(partyColumn + QStringLiteral("_NAME")).toString(), name);
        QCOMPARE(document.value(partyColumn + QStringLiteral("_ACCOUNT_ID")).toInt(), account);
        QCOMPARE(StoredRow(QStringLiteral("PAYMENT_AGENTS"), party).value(QStringLiteral("AGENT_NAME")).toString(),
                 name);
        QCOMPARE(StoredRow(QStringLiteral("BANK_ACCOUNTS"), account).value(QStringLiteral("BANK_NAME")).toString(),
                 LongBank);
        QCOMPARE(StoredCount(QStringLiteral("BANK_ACCOUNTS"), QStringLiteral("AGENT_ID = ?"), {party}), 1);
        QCOMPARE(StoredCount(QStringLiteral("PAYMENT_AGENTS"), QStringLiteral("AGENT_TYPE = ?"), {side}),
                 partiesOfSide);

        page = Reopen(type, id);
        QVERIFY(page);
        QCOMPARE(NameShown(page, side), name);
        QVERIFY(NoEditCuts(page, LongBank));
        // Marking the page unsaved and editable lets Save write again; getting the same id back
        // shows an update and not a new document.
        page->Saved = false;
        page->SetEditable(true);
        QCOMPARE(Save(page), id);
    }
}

void TestPageValues::partyAndAccountBelongTogether_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("side");
    for (int type = 1; type <= 6; ++type)
        for (int side : {SenderSide, RecipientSide})
            QTest::addRow("%s, %s", PageName(type), side == SenderSide ? "sender" : "recipient") << type << side;
}

void TestPageValues::partyAndAccountBelongTogether()
{
    // The clerk chooses a party, then writes another name over it and the
    // same account number in again: the document names the other party, and
    // the account it points at is that party's.
    QFETCH(int, type);
    QFETCH(int, side);
    const int chosen = AddParty(side, LongName);
    const int account = AddAccount(chosen, ChosenIban, QStringLiteral("RZBBBGSF"), LongBank);

    TBaseFrame* page = Open(type);
    QVERIFY(page);
    Choose(page, side, chosen, account);
    QLineEdit* name = NameEdit(page, side);
    name->clear();
    TypeInto(name, QStringLiteral("Друга община"));
    // Edits whose typing limit is 22 are taken as IBAN edits; the empty ones get the chosen
    // account's number back.
    for (auto* edit : page->findChildren<TLabeledEdit*>())
        if (edit->maxLength() == 22 && edit->text().isEmpty())
            edit->setText(ChosenIban);
    // The filler comes after the IBANs, so that it does not take the IBAN edits first.
    FillEmptyFields(page);
    const int id = Save(page);
    QVERIFY(id > 0);

    const QString partyColumn = side == SenderSide ? QStringLiteral("ISSUER") : QStringLiteral("RECEIVER");
    const QSqlRecord document = StoredRow(QStringLiteral("MASTER_RECORDS"), id);
    const int party = document.value(partyColumn).toInt();
    // Writing another name over the chosen party gives the document a different party row.
    QVERIFY(party != chosen);
    QCOMPARE(StoredRow(QStringLiteral("PAYMENT_AGENTS"), party).value(QStringLiteral("AGENT_NAME")).toString(),
             QStringLiteral("Друга община"));
    const QVariant accountID = document.value(partyColumn + QStringLiteral("_ACCOUNT_ID"));
    // The document may hold no account id, or 0; only a positive id is checked for its owner.
    if (!accountID.isNull() && accountID.toInt() > 0)
        QCOMPARE(
            StoredRow(QStringLiteral("BANK_ACCOUNTS"), accountID.toInt()).value(QStringLiteral("AGENT_ID")).toInt(),
            party);
    // The chosen party and its account are as they were.
    QCOMPARE(StoredRow(QStringLiteral("PAYMENT_AGENTS"), chosen).value(QStringLiteral("AGENT_NAME")).toString(),
             LongName);
    QCOMPARE(StoredCount(QStringLiteral("BANK_ACCOUNTS"), QStringLiteral("AGENT_ID = ?"), {chosen}), 1);
}

void TestPageValues::typedComboStoredWhereverTheFocus_data()
{
    // Document kinds are stored as item numbers in DETAIL_RECORDS and payment systems as their
    // upper-case item text in MASTER_RECORDS. Case and surrounding blanks in the typed text do not
    // matter: "бИСЕРА" stores as "БИСЕРА".
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("combo");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("stored");
    const QString master = QStringLiteral("MASTER_RECORDS");
    const QString detail = QStringLiteral("DETAIL_RECORDS");
    QTest::newRow("budget kind") << 2 << "cbDocType"
                                 << "ДЕКЛАРАЦИЯ" << detail << "VNOSNA_DOC_TYPE" << QVariant(1);
    QTest::newRow("deposit slip kind") << 5 << "cbDocType"
                                       << "Ревизионен АКТ" << detail << "VNOSNA_DOC_TYPE" << QVariant(2);
    QTest::newRow("four-line slip kind") << 6 << "cbDocType1"
                                         << "ДРУГИ" << detail << "VNOSNA_DOC_TYPE" << QVariant(9);
    // Blanks around a typed kind or system: the item all the same.
    QTest::newRow("budget kind, a blank after it") << 2 << "cbDocType"
                                                   << "декларация " << detail << "VNOSNA_DOC_TYPE" << QVariant(1);
    QTest::newRow("four-line slip kind, blanks around")
        << 6 << "cbDocType1"
        << " Ревизионен акт  " << detail << "VNOSNA_DOC_TYPE" << QVariant(2);
    QTest::newRow("credit system, a blank after it")
        << 4 << "cbPlateznaSistema"
        << "бисера " << master << "PLATEZNA_SISTEMA" << QVariant(QStringLiteral("БИСЕРА"));
    QTest::newRow("credit system") << 4 << "cbPlateznaSistema"
                                   << "бисера" << master << "PLATEZNA_SISTEMA" << QVariant(QStringLiteral("БИСЕРА"));
    QTest::newRow("debit system") << 3 << "cbPlateznaSistema"
                                  << "рингс" << master << "PLATEZNA_SISTEMA" << QVariant(QStringLiteral("РИНГС"));
    QTest::newRow("deposit slip system") << 5 << "cbPlateznaSistema"
                                         << "Бисера" << master << "PLATEZNA_SISTEMA"
                                         << QVariant(QStringLiteral("БИСЕРА"));
    QTest::newRow("four-line slip system")
        << 6 << "cbPlateznaSistema"
        << "бИСЕРА" << master << "PLATEZNA_SISTEMA" << QVariant(QStringLiteral("БИСЕРА"));
    // A system typed longer than the store's 50 characters: the combo takes
    // what the store keeps, and the save neither fails nor stores more.
    const QString longSystem = QStringLiteral("СИСТЕМА ЗА БРУТЕН СЕТЪЛМЕНТ В РЕАЛНО ВРЕМЕ ТАРГЕТ2 НА ЕЦБ");
    QTest::newRow("credit system, too long")
        << 4 << "cbPlateznaSistema" << longSystem << master << "PLATEZNA_SISTEMA" << QVariant(longSystem.left(50));
    QTest::newRow("four-line slip system, too long")
        << 6 << "cbPlateznaSistema" << longSystem << master << "PLATEZNA_SISTEMA" << QVariant(longSystem.left(50));
}

void TestPageValues::typedComboStoredWhereverTheFocus()
{
    QFETCH(int, type);
    QFETCH(QString, combo);
    QFETCH(QString, typed);
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(QVariant, stored);

    // Typed, then F10 with the focus still in the combo, and once more with
    // the focus moved on before: both store the same.
    for (const bool tabFirst : {false, true}) {
        TBaseFrame* page = Open(type);
        QVERIFY(page);
        FillEmptyFields(page);
        auto* box = page->findChild<QComboBox*>(combo);
        QVERIFY(box);
        QVERIFY(FocusOn(box));
        // Selecting everything makes the typing replace the item that FillEmptyFields chose.
        box->lineEdit()->selectAll();
        TypeText(box->lineEdit(), typed);
        if (tabFirst)
            QTest::keyClick(box, Qt::Key_Tab);
        // Confirms which path the save takes: the focus is still in the combo when nothing was
        // tabbed, and gone when Tab came first.
        QCOMPARE(box->hasFocus(), !tabFirst);
        const int id = Save(page);
        QVERIFY(id > 0);
        // Master rows are found by ID and detail rows by MASTER_ID; ORDER BY ID makes q.next()
        // read the first detail row.
        const QString key =
            table == QStringLiteral("MASTER_RECORDS") ? QStringLiteral("ID") : QStringLiteral("MASTER_ID");
        QSqlQuery q =
            DM->Exec(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY ID").arg(column, table, key), {id});
        QVERIFY(q.next());
        // Compared as strings so that one comparison serves both columns; for example, QVariant(1)
        // gives "1".
        QCOMPARE(q.value(0).toString(), stored.toString());
    }
}

void TestPageValues::amountAsTyped_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("entry"); // how the focus comes into the edit
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("stored");
    const QLocale bg(QLocale::Bulgarian, QLocale::Bulgaria);
    const QLocale c = QLocale::c();
    // Each row is run under bg_BG and under C, 11 rows each, 22 in all.
    for (const auto& [locale, name] : {std::pair{bg, "bg_BG"}, std::pair{c, "C"}}) {
        QTest::addRow("%s, click, comma", name) << locale << "click"
                                                << "1234,56" << 1234.56;
        QTest::addRow("%s, click, point", name) << locale << "click"
                                                << "1234.56" << 1234.56;
        QTest::addRow("%s, tab, comma", name) << locale << "tab"
                                              << "12,34" << 12.34;
        QTest::addRow("%s, tab, point", name) << locale << "tab"
                                              << "12.34" << 12.34;
        QTest::addRow("%s, no group separator", name) << locale << "tab"
                                                      << "1 234,5" << 1234.5;
        // Twenty nines store as 9999999999, so the edit takes ten whole digits at most and drops
        // the rest.
        QTest::addRow("%s, ten digits at most", name) << locale << "tab"
                                                      << "99999999999999999999" << 9999999999.0;
        QTest::addRow("%s, ten digits and cents", name) << locale << "click"
                                                        << "9999999999.99" << 9999999999.99;
        QTest::addRow("%s, comma groups, point decimals", name) << locale << "tab"
                                                                << "1,234.56" << 1234.56;
        QTest::addRow("%s, point groups, comma decimals", name) << locale << "click"
                                                                << "1.234,56" << 1234.56;
        // "2,600.00" is how the C locale shows 2600, typed back in under either locale.
        QTest::addRow("%s, as C shows it", name) << locale << "tab"
                                                 << "2,600.00" << 2600.0;
        // What the edit shows for an amount types back to it.
        QTest::addRow("%s, as the edit shows it", name)
            << locale << "click" << ShownAmount(locale, 1234567.5) << 1234567.5;
    }
}

void TestPageValues::amountAsTyped()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, entry);
    QFETCH(QString, typed);
    QFETCH(double, stored);
    // Set before Open so that the page formats its amounts in this locale; cleanup resets it.
    QLocale::setDefault(locale);
    auto* page = static_cast<TfrmCredit*>(Open(4));
    QVERIFY(page);
    FillEmptyFields(page);
    // Zeroes the 12.5 that FillEmptyFields set, so the shown text is the locale's zero with two
    // decimals: "0,00" under bg_BG and "0.00" under C.
    page->edSuma->SetValue(0);
    QCOMPARE(page->edSuma->text(), locale.toString(0.0, 'f', 2));
    if (entry == QStringLiteral("click")) {
        QVERIFY(FocusOn(page->edToName));
        // Right of the text's middle, where a click would put the cursor
        // between the digits.
        QTest::mouseClick(page->edSuma, Qt::LeftButton, {},
                          QPoint(page->edSuma->width() - 12, page->edSuma->height() / 2));
    } else {
        // The Tab from the currency combo is expected to land on the amount; the QTRY_VERIFY below
        // waits for it.
        QVERIFY(FocusOn(page->cbVidValuta));
        QTest::keyClick(page->cbVidValuta, Qt::Key_Tab);
    }
    QTRY_VERIFY(page->edSuma->hasFocus());
    TypeKeys(page->edSuma, typed);
    // Tabbing out makes the typed text the edit's Value before it is compared.
    QTest::keyClick(page->edSuma, Qt::Key_Tab);
    QCOMPARE(page->edSuma->Value(), stored);

    const int id = Save(page);
    QVERIFY(id > 0);
    QSqlQuery q = DM->Exec(QStringLiteral("SELECT AMOUNT, AMOUNT_WORDS FROM DETAIL_RECORDS WHERE MASTER_ID = ?"), {id});
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toDouble(), stored);
    // The save also writes the amount in words, which must not be blank.
    QVERIFY(!q.value(1).toString().trimmed().isEmpty());
}

void TestPageValues::badDateStopsTheChecks_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("typed");
    // Fourteen date edits over four page types, each tried with the five wrong entries below: 70
    // rows.
    const std::pair<int, const char*> edits[] = {
        {4, "edActionDate"}, {3, "edActionDate"}, {2, "edDocDate"},       {2, "edDocPeriodFrom"}, {2, "edDocPeriodTo"},
        {2, "edActionDate"}, {5, "edDocDate"},    {5, "edDocPeriodFrom"}, {5, "edDocPeriodTo"},   {5, "edActionDate"},
        {6, "edDocDate1"},   {6, "edDateFrom2"},  {6, "edDateTo4"},       {6, "edActionDate"},
    };
    for (const auto& [type, edit] : edits) {
        QTest::addRow("%s %s, no such day", PageName(type), edit) << type << edit << "31.02.2026";
        QTest::addRow("%s %s, letters", PageName(type), edit) << type << edit << "абв";
        QTest::addRow("%s %s, two-digit year", PageName(type), edit) << type << edit << "5.03.26";
        // Day counts of 0 and below: the first reads as no date (today, on
        // some pages), and neither prints.
        QTest::addRow("%s %s, the day count's base", PageName(type), edit) << type << edit << "30.12.1899";
        QTest::addRow("%s %s, a year mistyped", PageName(type), edit) << type << edit << "5.03.1026";
    }
}

void TestPageValues::badDateStopsTheChecks()
{
    QFETCH(int, type);
    QFETCH(QString, edit);
    QFETCH(QString, typed);
    TBaseFrame* page = Open(type);
    QVERIFY(page);
    FillEmptyFields(page);
    auto* date = page->findChild<TDateEdit*>(edit);
    QVERIFY(date);
    TypeText(date, typed);
    // Validate must stop at this date edit and not pass or stop elsewhere.
    QVERIFY(ValidateStopsAt(page, edit));
    // The edit stays visible, so the check stops on a field the clerk can see.
    QVERIFY(date->isVisible());

    // A date with its four-digit year passes, and is stored as typed.
    date->clear();
    TypeText(date, QStringLiteral("5.03.2026"));
    QVERIFY(Save(page) > 0);
    // The date is read from the edit after the save and must be the day typed, 5 March 2026.
    QCOMPARE(date->Date(), QDate(2026, 3, 5));
}

QTEST_MAIN(TestPageValues)
#include "tst_db_pagevalues.moc"
