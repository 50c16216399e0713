// The four-line deposit slip against a real store: the box that shows one
// line at a time, the tab order through the lines, the checks of the total
// and the lines in their order, and the four lines into the record, through
// a save and back.
#include "PageTestTools.h"

#include "StoreTestTools.h"
#include "TestStore.h"
#include "uActionButton.h"
#include "uAmountEdit.h"
#include "uBusinessObjects.h"
#include "uDateEdit.h"
#include "uLabeledEdit.h"
#include "uPageLists.h"
#include "uVnosnaGoljamaForm.h"

#include <QComboBox>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

// The recipient account stored in initTestCase; lookupsAsOnTheOneLineSlip expects it in edToIBAN
// once the party's name is typed.
const QString IbanBudget = QStringLiteral("BG80BNBG96618000123401");

using TLine = TfrmVnosnaGoljama::TLine;

// Turns the mouse wheel one notch down over the box.
void WheelDown(QScrollArea* box)
{
    // The wheel acts at the middle of the viewport, given in viewport coordinates, with the global
    // point derived from it. A delta of -120 is one standard notch toward the user, that is, one
    // step down.
    const QPointF at(box->viewport()->width() / 2.0, box->viewport()->height() / 2.0);
    QWheelEvent wheel(at, box->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // sendEvent delivers the event at once, so a caller can read LineInView straight after it
    // returns.
    QApplication::sendEvent(box->viewport(), &wheel);
}

} // namespace

class TestVnosnaGoljamaForm : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void initFormPreparesFourEmptyLines();
    void boxShowsOneLineAtATime();
    void tabWalksThroughTheLines();
    void lookupsAsOnTheOneLineSlip();

    void checksInOrder_data();
    void checksInOrder();

    void roundTrip();
    void amountsTypedAsShown_data();
    void amountsTypedAsShown();

private:
    void FillLine(int index, double amount, const QString& reason, const QString& kind);
    void FillValid();
    // The control is wholly inside the box's view.
    bool InView(QWidget* control) const;

    // Made once in initTestCase and kept for every slot, so the party and account added there are
    // there for all of them.
    std::unique_ptr<TTestStore> m_store;
    // init opens a new page from this fixture before each slot, and cleanup closes it after.
    TPageFixture<TfrmVnosnaGoljama> m_pages{6};
    // Points into m_pages. roundTrip replaces it with a second Open, so it holds only the page
    // opened last.
    TfrmVnosnaGoljama* m_page = nullptr;
    // The ID AddParty returned, compared with CurrentRecord->ReceiverID once the party has been
    // found by name.
    int m_budget = 0;
};

void TestVnosnaGoljamaForm::initTestCase()
{
    m_store = std::make_unique<TTestStore>();
    m_budget = AddParty(2, QStringLiteral("Община Пловдив"));
    AddAccount(m_budget, IbanBudget, QStringLiteral("XXXXBGSF"), QStringLiteral("Общинска банка"));
}

void TestVnosnaGoljamaForm::init()
{
    // If Open returns null, the QVERIFY here fails the slot that was about to run.
    m_page = m_pages.Open();
    QVERIFY(m_page);
}

void TestVnosnaGoljamaForm::cleanup()
{
    m_pages.Close();
}

// Sets only the amount, the reason and the kind of one line, where index 0 is the line labelled
// "1". Passing an empty kind leaves the combo's edit text empty, which the spoilers use for a line
// that has an amount but no kind.
void TestVnosnaGoljamaForm::FillLine(int index, double amount, const QString& reason, const QString& kind)
{
    const TLine& line = m_page->Lines[index];
    line.edSuma->SetValue(amount);
    line.edPaymentReason->setText(reason);
    line.cbDocType->setEditText(kind);
}

void TestVnosnaGoljamaForm::FillValid()
{
    TypeNewParties(m_page, QStringLiteral("Нов получател"), QStringLiteral("Нов наредител"));
    m_page->edSuma->SetValue(100);
    FillLine(0, 30, QStringLiteral("Данък сгради"), QStringLiteral("декларация"));
    FillLine(2, 50, QStringLiteral("Такса смет"), QStringLiteral("декларация"));
    m_page->cbPlateznaSistema->setCurrentIndex(0);
    m_page->cbTaksi->setCurrentIndex(1);
}

// Maps the control's top-left corner into the viewport and requires the control's whole rectangle
// to lie inside the viewport. A line that is only partly scrolled into view therefore fails.
bool TestVnosnaGoljamaForm::InView(QWidget* control) const
{
    QWidget* viewport = m_page->scrLines->viewport();
    const QRect shown(control->mapTo(viewport, QPoint(0, 0)), control->size());
    return viewport->rect().contains(shown);
}

void TestVnosnaGoljamaForm::initFormPreparesFourEmptyLines()
{
    FillValid();
    for (const TLine& line : m_page->Lines) {
        line.edToVidPlashtane->setText(QStringLiteral("11"));
        line.edDocNumber->setText(QStringLiteral("123"));
        line.edDateTo->setText(QStringLiteral("01.02.2026"));
    }
    m_page->ScrollLineIntoView(3);
    m_page->Saved = true;
    m_page->InitForm();

    QVERIFY(!m_page->Saved);
    QVERIFY(!m_page->findChild<QLabel*>(QStringLiteral("lblNumber")));
    QCOMPARE(m_page->LineInView(), 0);
    QCOMPARE(m_page->cbVidValuta->currentText(), QStringLiteral("BGN"));
    QCOMPARE(m_page->edSuma->Value(), 0.0);
    // Object names carry the 1-based line number, so findChild of "cbDocType2" has to reach
    // Lines[1].
    for (int i = 0; i < 4; ++i) {
        const TLine& line = m_page->Lines[i];
        const QString n = QString::number(i + 1);
        QCOMPARE(line.edSuma->objectName(), QStringLiteral("edSuma") + n);
        QCOMPARE(line.pnl->objectName(), QStringLiteral("pnl") + n);
        QCOMPARE(m_page->findChild<QComboBox*>(QStringLiteral("cbDocType") + n), line.cbDocType);
        QCOMPARE(m_page->findChild<QLineEdit*>(QStringLiteral("edDateTo") + n), line.edDateTo);
        QCOMPARE(line.lblLineNumber->text(), n);
        QVERIFY(line.lblLineNumber->font().bold());
        QCOMPARE(line.edToVidPlashtane->EditLabel->text(), QStringLiteral("Вид плащане:"));
        QCOMPARE(line.edPaymentReason->EditLabel->text(), QStringLiteral("Основание за плащане"));
        QCOMPARE(line.lblSuma->text(), QStringLiteral("Сума:"));
        QCOMPARE(line.lblPeriod->text(), QStringLiteral("Период, за който се плаща"));
        QCOMPARE(line.lblDateTo->text(), QStringLiteral("До дата"));
        // Seven kinds, the count optionLists expects from FillDocKindItems, with none chosen.
        QCOMPARE(line.cbDocType->count(), 7);
        QVERIFY(line.cbDocType->currentText().isEmpty());
        QCOMPARE(line.edSuma->Value(), 0.0);
        // Only the panel's direct line edits are checked. edSuma is skipped because the loop only
        // needs its value to be 0, not its text to be empty.
        for (QLineEdit* edit : line.pnl->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly)) {
            if (edit != line.edSuma)
                QVERIFY2(edit->text().isEmpty(), qPrintable(edit->objectName()));
        }
        QCOMPARE(line.edDocNumber->maxLength(), 11);
        QCOMPARE(line.edToVidPlashtane->maxLength(), 6);
        QVERIFY(line.edToVidPlashtane->UpperCase());
    }
    // QTRY waits because the focus may arrive only through the event loop.
    QTRY_VERIFY(m_page->edToName->hasFocus());

    // The line's document number takes digits only, at most 11.
    const TLine& line2 = m_page->Lines[1];
    line2.edDocNumber->setFocus();
    // Each character is typed in turn. "a" and "-" are refused and the digits stop after 11:
    // 1234567890123456 becomes 12345678901.
    QTest::keyClicks(line2.edDocNumber, "12a34-567890123456");
    QCOMPARE(line2.edDocNumber->text(), QStringLiteral("12345678901"));
}

void TestVnosnaGoljamaForm::boxShowsOneLineAtATime()
{
    QScrollArea* box = m_page->scrLines;
    // The viewport, each panel and one scroll step are all one line high. With four lines that
    // gives a maximum of 3 × LineHeight, one scroll position per line.
    QCOMPARE(box->viewport()->height(), TfrmVnosnaGoljama::LineHeight);
    for (const TLine& line : m_page->Lines)
        QCOMPARE(line.pnl->height(), TfrmVnosnaGoljama::LineHeight);
    QCOMPARE(box->verticalScrollBar()->singleStep(), TfrmVnosnaGoljama::LineHeight);
    QCOMPARE(box->verticalScrollBar()->maximum(), 3 * TfrmVnosnaGoljama::LineHeight);

    // Every control of a line fits the line's panel.
    for (QWidget* control : m_page->Lines[0].pnl->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        QVERIFY2(m_page->Lines[0].pnl->rect().contains(control->geometry()), qPrintable(control->objectName()));

    // One wheel notch and one single step each move the view by exactly one line.
    WheelDown(box);
    QCOMPARE(m_page->LineInView(), 1);
    box->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(m_page->LineInView(), 2);

    // Read-only, the box neither scrolls nor lets its lines be used; the
    // program still shows line 1.
    m_page->SetEditable(false);
    QVERIFY(!box->isEnabled());
    QVERIFY(!m_page->Lines[0].edSuma->isEnabled());
    QVERIFY(!m_page->Lines[3].edSuma->isEnabled());
    WheelDown(box);
    QCOMPARE(m_page->LineInView(), 2);
    // The program can still move the view while the box is disabled.
    m_page->ScrollLineIntoView(0);
    QCOMPARE(m_page->LineInView(), 0);

    // Turning editing back on re-enables every line's controls, the period label and the to-date
    // field among them.
    m_page->SetEditable(true);
    QVERIFY(box->isEnabled());
    for (const TLine& line : m_page->Lines)
        QVERIFY(line.edDateTo->isEnabled() && line.lblPeriod->isEnabled());
    WheelDown(box);
    QCOMPARE(m_page->LineInView(), 1);
}

void TestVnosnaGoljamaForm::tabWalksThroughTheLines()
{
    // The expected focus chain. It starts with the recipient fields and the slip's total, then
    // runs through each line's nine controls in order, then the liable person, the sender, payment
    // system, fee item and date, and ends at bnRecipient.
    QList<QWidget*> order = {m_page->edToName,         m_page->edToIBAN,    m_page->edToBICBank, m_page->edToBank,
                             m_page->edToVidPlashtane, m_page->cbVidValuta, m_page->edSuma};
    for (const TLine& line : m_page->Lines)
        order << line.edToVidPlashtane << line.edSuma << line.edPaymentReason << line.edAdditionalComments
              << line.cbDocType << line.edDocNumber << line.edDocDate << line.edDateFrom << line.edDateTo;
    order << m_page->edZName << m_page->edZBulstat << m_page->edZEGN << m_page->edZPassport << m_page->edFromName
          << m_page->edFromIBAN << m_page->edFromBICBank << m_page->edFromVidPlashtane << m_page->cbPlateznaSistema
          << m_page->cbTaksi << m_page->edActionDate << m_page->bnRecipient;

    QTRY_VERIFY(m_page->edToName->hasFocus());
    for (int step = 1; step < order.size(); ++step) {
        // Tab on odd steps and Return on even ones, so both keys must move the focus along the
        // same chain.
        QTest::keyClick(QApplication::focusWidget(), step % 2 ? Qt::Key_Tab : Qt::Key_Return);
        QWidget* control = order[step];
        QVERIFY2(control->hasFocus(), qPrintable(control->objectName()));
        // Only the line whose panel holds the focused control is checked, and that control must be
        // wholly in view.
        for (int i = 0; i < 4; ++i) {
            const TLine& line = m_page->Lines[i];
            if (!line.pnl->isAncestorOf(control))
                continue;
            QVERIFY2(InView(control), qPrintable(control->objectName()));
            // Entering a line from either end shows it whole.
            if (control == line.edToVidPlashtane || control == line.edDateTo)
                QCOMPARE(m_page->LineInView(), i);
        }
    }
    // bnIssuer comes after bnRecipient but is left out of the list, so it is checked on its own.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(m_page->bnIssuer->hasFocus());

    // Backwards: from the liable person into line 4, from line 2 into line 1.
    m_page->edZName->setFocus();
    QTRY_VERIFY(m_page->edZName->hasFocus());
    QTest::keyClick(m_page->edZName, Qt::Key_Backtab);
    QVERIFY(m_page->Lines[3].edDateTo->hasFocus());
    QCOMPARE(m_page->LineInView(), 3);
    // Focusing the control directly scrolls the view later, so the check waits with QTRY_COMPARE.
    m_page->Lines[1].edToVidPlashtane->setFocus();
    QTRY_COMPARE(m_page->LineInView(), 1);
    QTest::keyClick(m_page->Lines[1].edToVidPlashtane, Qt::Key_Backtab);
    QVERIFY(m_page->Lines[0].edDateTo->hasFocus());
    QCOMPARE(m_page->LineInView(), 0);
}

void TestVnosnaGoljamaForm::lookupsAsOnTheOneLineSlip()
{
    // The name typed in lower case finds the stored party. The field then shows the stored
    // spelling and its account and bank, and the record takes the party's ID.
    TypeText(m_page->edToName, QStringLiteral("община пловдив"));
    QCOMPARE(m_page->edToName->text(), QStringLiteral("Община Пловдив"));
    QCOMPARE(m_page->edToIBAN->text(), IbanBudget);
    QCOMPARE(m_page->edToBank->text(), QStringLiteral("Общинска банка"));
    QCOMPARE(CurrentRecord->ReceiverID, m_budget);
    // Typing a "2" into the BIC leaves the bank unchanged. Clearing the BIC and typing another one
    // in lower case brings that code's bank into edToBank.
    QTest::keyClicks(m_page->edToBICBank, "2");
    QCOMPARE(m_page->edToBank->text(), QStringLiteral("Общинска банка"));
    m_page->edToBICBank->clear();
    QTest::keyClicks(m_page->edToBICBank, "stsabgsf");
    QCOMPARE(m_page->edToBank->text(), QStringLiteral("БАНКА ДСК АД"));
    // A sender who is not stored leaves the IBAN field empty.
    TypeText(m_page->edFromName, QStringLiteral("Никой"));
    QVERIFY(m_page->edFromIBAN->text().isEmpty());
    QCOMPARE(m_page->GetRecipientName(), QStringLiteral("Община Пловдив"));
    QCOMPARE(m_page->GetIssuerName(), QStringLiteral("Никой"));
}

void TestVnosnaGoljamaForm::checksInOrder_data()
{
    // Names of controls or spoiler keys, separated by commas. The rows follow the order in which
    // Validate checks.
    QTest::addColumn<QString>("spoil");
    QTest::addColumn<QString>("focus");
    // The line index that has to be in view after Validate stops.
    QTest::addColumn<int>("lineInView"); // -1: no matter
    QTest::newRow("recipient name blank") << "edToName"
                                          << "edToName" << -1;
    QTest::newRow("recipient IBAN 21") << "edToIBAN"
                                       << "edToIBAN" << -1;
    QTest::newRow("total 0 with line amounts") << "edSuma"
                                               << "edSuma" << -1;
    QTest::newRow("line 3 without reason") << "edPaymentReason3"
                                           << "edPaymentReason3" << 2;
    QTest::newRow("line 3 reason blank, line 1 kind blank: line 1 first") << "edPaymentReason3,cbDocType1"
                                                                          << "cbDocType1" << 0;
    QTest::newRow("line 2 with an amount, no kind") << "line2NoKind"
                                                    << "cbDocType2" << 1;
    // Both lines that had amounts are set to 0, and Validate stops at the first line's amount.
    QTest::newRow("all line amounts 0") << "noLineAmounts"
                                        << "edSuma1" << 0;
    QTest::newRow("only a negative line amount") << "negativeOnly"
                                                 << "edSuma1" << 0;
    // Typed "2,600" and left: no amount yet, not a line of 0 to pass over.
    QTest::newRow("line 4's amount unfinished") << "line4Unfinished"
                                                << "edSuma4" << 3;
    QTest::newRow("sender name blank") << "edFromName"
                                       << "edFromName" << -1;
    QTest::newRow("sender IBAN 21") << "edFromIBAN"
                                    << "edFromIBAN" << -1;
    QTest::newRow("no payment system") << "cbPlateznaSistema"
                                       << "cbPlateznaSistema" << -1;
    QTest::newRow("no fee item") << "cbTaksi"
                                 << "cbTaksi" << -1;
    QTest::newRow("EGN of 9 digits") << "egn9"
                                     << "edZEGN" << -1;
    // A line of 0 with text in it, a negative line next to a valid one and a kind typed but not
    // chosen are each rows that name no control in the focus column.
    QTest::newRow("line of amount 0 with reason, kind and number") << "line2Zero"
                                                                   << "" << -1;
    QTest::newRow("negative line beside a valid one") << "negative4"
                                                      << "" << -1;
    QTest::newRow("kind typed, not chosen") << "typedKind"
                                            << "" << -1;
    QTest::newRow("total not the lines' sum") << "total7"
                                              << "" << -1;
    QTest::newRow("nothing spoiled") << ""
                                     << "" << -1;
}

void TestVnosnaGoljamaForm::checksInOrder()
{
    QFETCH(QString, spoil);
    QFETCH(QString, focus);
    QFETCH(int, lineInView);
    FillValid();
    QVERIFY(FocusOn(m_page->edZBulstat)); // a field that no check names
    m_page->ScrollLineIntoView(3);
    // What a blank, 0 or no item does not cover; the rest is spoiled alike.
    TestVnosnaGoljamaForm* t = this;
    TfrmVnosnaGoljama* p = m_page;
    const auto& lines = m_page->Lines;
    const TSpoilers spoilers = {
        {QStringLiteral("edToIBAN"), [p] { p->edToIBAN->setText(QStringLiteral("BG00TEST1234567890123")); }},
        {QStringLiteral("edFromIBAN"), [p] { p->edFromIBAN->setText(QStringLiteral("BG00TEST1234567890567")); }},
        {QStringLiteral("total7"), [p] { p->edSuma->SetValue(7); }},
        {QStringLiteral("line2NoKind"), [t] { t->FillLine(1, 5, QStringLiteral("лихва"), QString()); }},
        {QStringLiteral("noLineAmounts"),
         [&lines] {
             lines[0].edSuma->SetValue(0);
             lines[2].edSuma->SetValue(0);
         }},
        {QStringLiteral("negativeOnly"),
         [&lines] {
             lines[0].edSuma->SetValue(0);
             lines[2].edSuma->SetValue(-50);
         }},
        {QStringLiteral("egn9"), [p] { p->edZEGN->setText(QStringLiteral("750101001")); }},
        {QStringLiteral("line2Zero"),
         [t, &lines] {
             t->FillLine(1, 0, QStringLiteral("лихва"), QStringLiteral("други"));
             lines[1].edDocNumber->setText(QStringLiteral("42"));
         }},
        {QStringLiteral("negative4"), [t] { t->FillLine(3, -3, QString(), QString()); }},
        {QStringLiteral("line4Unfinished"), [&lines] { lines[3].edSuma->setText(QStringLiteral("2,600")); }},
        {QStringLiteral("typedKind"), [&lines] { lines[2].cbDocType->setEditText(QStringLiteral("писмо")); }},
    };
    // SkipEmptyParts turns the "nothing spoiled" row into an empty list of spoilers.
    SpoilControls(m_page, spoil.split(QLatin1Char(','), Qt::SkipEmptyParts), spoilers);
    QVERIFY(ValidateStopsAt(m_page, focus));
    if (lineInView >= 0)
        QCOMPARE(m_page->LineInView(), lineInView);
    // Checking writes nothing into the record.
    QCOMPARE(CurrentRecord->TotalAmount, 0.0);
    QCOMPARE(CurrentRecord->GetDetail(0)->Amount, 0.0);
}

void TestVnosnaGoljamaForm::amountsTypedAsShown_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QStringList>("typed"); // the total, line 1, line 3
    QTest::addColumn<QList<double>>("stored");
    // Each row runs under both the Bulgarian and the C default locale, so reading either group
    // notation must not depend on the locale. "3 834,56" is 3834.56 and "2,600.00" is 2600.
    const QLocale bg(QLocale::Bulgarian, QLocale::Bulgaria);
    for (const auto& [locale, name] : {std::pair{bg, "bg_BG"}, std::pair{QLocale::c(), "C"}}) {
        QTest::addRow("%s, groups of either notation", name)
            << locale << QStringList{"3 834,56", "2,600.00", "1.234,56"} << QList<double>{3834.56, 2600, 1234.56};
        QTest::addRow("%s, plain", name) << locale << QStringList{"1234.56", "1234,5", "0.06"}
                                         << QList<double>{1234.56, 1234.5, 0.06};
    }
}

// Amounts typed key by key into the total and the lines, saved, and read
// back as stored and as printed in words.
void TestVnosnaGoljamaForm::amountsTypedAsShown()
{
    QFETCH(QLocale, locale);
    QFETCH(QStringList, typed);
    QFETCH(QList<double>, stored);
    QLocale::setDefault(locale);
    // The guard puts the system locale back even when a QVERIFY leaves the slot early.
    auto restore = qScopeGuard([] { QLocale::setDefault(QLocale::system()); });
    FillValid();
    const QList<TAmountEdit*> edits{m_page->edSuma, m_page->Lines[0].edSuma, m_page->Lines[2].edSuma};
    for (int i = 0; i < edits.size(); ++i) {
        QVERIFY(FocusOn(edits[i]));
        TypeKeys(edits[i], typed[i]);
        // Tab leaves the edit, so the typed text is read as a value before Value() is checked.
        QTest::keyClick(edits[i], Qt::Key_Tab);
        QCOMPARE(edits[i]->Value(), stored[i]);
    }
    QVERIFY(m_page->Validate());
    m_page->FormToRecord();
    CurrentRecord->SaveToDB();
    const int id = CurrentRecord->ID;
    QVERIFY(id > 0);
    // The saved values are read back from the store, not from CurrentRecord.
    QSqlQuery total = DM->Exec(QStringLiteral("SELECT TOTAL_AMOUNT FROM MASTER_RECORDS WHERE ID = ?"), {id});
    QVERIFY(total.next());
    QCOMPARE(total.value(0).toDouble(), stored[0]);
    QSqlQuery lines =
        DM->Exec(QStringLiteral("SELECT AMOUNT, AMOUNT_WORDS FROM DETAIL_RECORDS WHERE MASTER_ID = ? ORDER BY ID"), {id});
    for (int i = 1; i < stored.size(); ++i) {
        QVERIFY(lines.next());
        QCOMPARE(lines.value(0).toDouble(), stored[i]);
        // The amount in words is stored with each line and must match AmountToDigitWords of the
        // same amount.
        QCOMPARE(lines.value(1).toString(), AmountToDigitWords(stored[i]));
    }
    QVERIFY(!lines.next());
}

void TestVnosnaGoljamaForm::roundTrip()
{
    FillValid();
    // The currency is cleared and typed in lower case, and the record expects "EUR".
    m_page->cbVidValuta->clearEditText();
    QTest::keyClicks(m_page->cbVidValuta, "eur");
    m_page->edToVidPlashtane->setText(QStringLiteral("44"));
    m_page->edFromVidPlashtane->setText(QStringLiteral("1"));
    const auto& lines = m_page->Lines;
    lines[0].cbDocType->setCurrentIndex(lines[0].cbDocType->findData(6));
    lines[0].edToVidPlashtane->setText(QStringLiteral("11"));
    lines[0].edAdditionalComments->setText(QStringLiteral("първо"));
    lines[0].edDocNumber->setText(QStringLiteral("12345678901"));
    QTest::keyClicks(lines[0].edDocDate, "15.01.2026");
    QTest::keyClicks(lines[0].edDateFrom, "01.01.2026");
    QTest::keyClicks(lines[0].edDateTo, "31.03.2026");
    // Line 2 has everything but an amount.
    FillLine(1, 0, QStringLiteral("лихва"), QStringLiteral("други"));
    lines[1].edDocNumber->setText(QStringLiteral("42"));
    // A kind typed but not in the list still passes Validate and is stored as -1.
    lines[2].cbDocType->setEditText(QStringLiteral("писмо"));
    lines[2].edToVidPlashtane->setText(QStringLiteral("33"));
    TypeText(m_page->edZName, QStringLiteral("Иван Иванов"));
    m_page->edZEGN->setText(QStringLiteral("7501010010"));
    QVERIFY(m_page->Validate());
    m_page->FormToRecord();
    {
        const TMasterRecord& r = *CurrentRecord;
        QCOMPARE(r.TotalAmount, 100.0);
        QCOMPARE(r.VidValuta, QStringLiteral("EUR"));
        QCOMPARE(r.ReceiverPayType, QStringLiteral("44"));
        QCOMPARE(r.IssuerPayType, QStringLiteral("1"));
        QCOMPARE(r.ZadName, QStringLiteral("Иван Иванов"));
        QCOMPARE(r.ZadEGN, QStringLiteral("7501010010"));
        QCOMPARE(r.ActionDate, TodayAsRecordDate());
        const double amounts[] = {30, 0, 50, 0};
        const int kinds[] = {6, 9, -1, -1};
        for (int i = 0; i < 4; ++i) {
            const TDetailRecord& line = *r.GetDetail(i);
            QCOMPARE(line.Amount, amounts[i]);
            QCOMPARE(line.VnosnaDocType, kinds[i]);
            // Every line takes the slip's currency, also one of amount 0.
            QCOMPARE(line.Currency, QStringLiteral("EUR"));
        }
        const TDetailRecord& first = *r.GetDetail(0);
        QCOMPARE(first.VidPlashtane, QStringLiteral("11"));
        QCOMPARE(first.PaymentReason, QStringLiteral("Данък сгради"));
        QCOMPARE(first.AdditionalInfo, QStringLiteral("първо"));
        QCOMPARE(first.VnosnaDocNum, QStringLiteral("12345678901"));
        QCOMPARE(first.VnosnaDocDate, RecordDate(2026, 1, 15));
        QCOMPARE(first.VnosnaDocFrom, RecordDate(2026, 1, 1));
        QCOMPARE(first.VnosnaDocTo, RecordDate(2026, 3, 31));
        QCOMPARE(first.AmountWords, AmountToDigitWords(30));
        QCOMPARE(r.GetDetail(1)->PaymentReason, QStringLiteral("лихва"));
        QCOMPARE(r.GetDetail(2)->VidPlashtane, QStringLiteral("33"));
        QCOMPARE(r.GetDetail(3)->VnosnaDocDate, 0.0);
    }
    CurrentRecord->SaveToDB();
    const int id = CurrentRecord->ID;
    QVERIFY(id > 0);
    auto storedLines = [id] {
        return StoredCount(QStringLiteral("DETAIL_RECORDS"), QStringLiteral("MASTER_ID = ?"), {id});
    };
    QCOMPARE(storedLines(), 2);

    // After the save the page shows line 1, read-only.
    m_page->ScrollLineIntoView(2);
    ShowRecordAsSaved(m_page);
    QCOMPARE(m_page->LineInView(), 0);
    QVERIFY(!m_page->scrLines->isEnabled());
    QCOMPARE(lines[2].edSuma->Value(), 50.0);

    // Opened again: the stored lines fill the first slots.
    m_page = m_pages.Open();
    QVERIFY(m_page);
    CurrentRecord->LoadByID(id);
    m_page->ScrollLineIntoView(3);
    ShowRecordAsSaved(m_page);
    const auto& shown = m_page->Lines;
    QCOMPARE(m_page->LineInView(), 0);
    QCOMPARE(m_page->edSuma->Value(), 100.0);
    QCOMPARE(m_page->cbVidValuta->currentText(), QStringLiteral("EUR"));
    QCOMPARE(m_page->edToVidPlashtane->text(), QStringLiteral("44"));
    QCOMPARE(m_page->edFromVidPlashtane->text(), QStringLiteral("1"));
    QCOMPARE(m_page->edZName->text(), QStringLiteral("Иван Иванов"));
    QCOMPARE(m_page->edFromName->text(), QStringLiteral("Нов наредител"));
    QCOMPARE(m_page->edToName->text(), QStringLiteral("Нов получател"));
    QCOMPARE(shown[0].edSuma->Value(), 30.0);
    QCOMPARE(shown[0].edToVidPlashtane->text(), QStringLiteral("11"));
    QCOMPARE(shown[0].cbDocType->currentText(), QStringLiteral("пост. принудително събиране"));
    QCOMPARE(shown[0].edDocNumber->text(), QStringLiteral("12345678901"));
    QCOMPARE(shown[0].edDateTo->DateOrZero(), RecordDate(2026, 3, 31));
    QCOMPARE(shown[1].edSuma->Value(), 50.0);
    QCOMPARE(shown[1].edPaymentReason->text(), QStringLiteral("Такса смет"));
    QCOMPARE(shown[1].edToVidPlashtane->text(), QStringLiteral("33"));
    QVERIFY(shown[1].cbDocType->currentText().isEmpty());
    for (int i = 2; i < 4; ++i) {
        QCOMPARE(shown[i].edSuma->Value(), 0.0);
        QVERIFY(shown[i].edPaymentReason->text().isEmpty());
        QVERIFY(shown[i].edDocDate->text().isEmpty());
    }

    // F9, then a second save: the stored lines are written anew.
    m_page->Saved = false;
    m_page->SetEditable(true);
    QVERIFY(shown[1].edSuma->isEnabled());
    // Item 0 carries kind code 1, which is read back after the second save.
    shown[1].cbDocType->setCurrentIndex(0);
    QVERIFY(m_page->Validate());
    m_page->FormToRecord();
    CurrentRecord->SaveToDB();
    // The ID is unchanged and there are still two detail rows, so the second save replaced the old
    // lines instead of adding to them.
    QCOMPARE(CurrentRecord->ID, id);
    QCOMPARE(storedLines(), 2);
    // A fresh record object, so the values checked come from the store and not from memory.
    CurrentRecord = TMasterRecord::CreateWithType(TReportType::VnosnaGoljama);
    CurrentRecord->LoadByID(id);
    QCOMPARE(CurrentRecord->GetDetail(1)->Amount, 50.0);
    QCOMPARE(CurrentRecord->GetDetail(1)->VnosnaDocType, 1);
}

QTEST_MAIN(TestVnosnaGoljamaForm)
#include "tst_db_vnosnagoljamaform.moc"
