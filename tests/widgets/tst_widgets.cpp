/*
 * A Qt Test program that checks the program's edits and key filters on their own. It covers amount
 * and date edits across locales, labeled edits with upper case and length limits, filtering of
 * pastes and drops by kind of edit, dropped control characters, digit-only rules, and Enter moving
 * like Tab. Each data function builds rows. Each test builds a fresh widget, often in a shown
 * active window so that focus changes and focus-out formatting happen, drives it by keys, pastes
 * or synthetic events, and compares its text and value. Several tests change the default locale,
 * which cleanup puts back.
 */
#include "PasteTestTools.h"
#include "RecordDates.h"
#include "WidgetTestTools.h"

#include "uAmountEdit.h"
#include "uDateEdit.h"
#include "uEditRules.h"
#include "uKeyFilters.h"
#include "uLabeledEdit.h"

#include <QCalendarWidget>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <cmath>

// The edits and key filters that the pages and screens are made of, on
// their own.
class TestWidgets : public QObject {
    Q_OBJECT
private slots:
    // cleanup runs after every data row, so a row's locale never carries over into the next row or
    // the next test.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void amountTyping_data();
    void amountTyping();
    void amountShowsLocaleSeparators();
    void amountSeparators_data();
    void amountSeparators();
    void amountShownInOtherLocalesReadsBack_data();
    void amountShownInOtherLocalesReadsBack();

    void dateEmptyReadsAsToday();
    void dateRoundTrip_data();
    void dateRoundTrip();
    void dateFromTheCalendar();

    void upperCaseOnlyWhatIsTyped();
    void longProgramTextShownFromItsStart();
    void longProgramTextEditedBack();

    void pastedAsTheRulesSay_data();
    void pastedAsTheRulesSay();
    void pastedAmountBothLocales_data();
    void pastedAmountBothLocales();
    void middleClickPastesTheSelection_data();
    void middleClickPastesTheSelection();

    void dropOfNothingLeavesTheSource_data();
    void dropOfNothingLeavesTheSource();

    void typedControlCharactersDropped();

    void digitsOnly_data();
    void digitsOnly();
    void digitsOnlyKeepsEditingKeys();

    void enterMovesLikeTabAndPressesButtons();
};

void TestWidgets::amountTyping_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("whole") << "125"
                           << "125" << 125.0;
    QTest::newRow("two decimals") << "12.34"
                                  << "12.34" << 12.34;
    // "1234" has four digits before the point, so the point can only be a decimal point, and a
    // third decimal is refused.
    QTest::newRow("third decimal refused") << "1234.567"
                                           << "1234.56" << 1234.56;
    // Three digits after one separator may be a group of "12.345,00".
    QTest::newRow("a group, no amount yet") << "12.345"
                                            << "12.345" << 0.0;
    // Neither a group nor the decimals take a fourth digit, so "12.3456" stops at "12.345".
    QTest::newRow("fourth digit after a separator refused") << "12.3456"
                                                            << "12.345" << 0.0;
    // The second point is refused because "2" cannot be a three-digit group; the 3 then joins as a
    // decimal, giving 1.23.
    QTest::newRow("second separator refused") << "1.2.3"
                                              << "1.23" << 1.23;
    QTest::newRow("letters refused") << "1a2b"
                                     << "12" << 12.0;
    QTest::newRow("minus first") << "-5"
                                 << "-5" << -5.0;
    QTest::newRow("plus first") << "+5"
                                << "+5" << 5.0;
    // A sign is taken only as the first character.
    QTest::newRow("sign later refused") << "5-"
                                        << "5" << 5.0;
    // A lone sign is kept as text but reads as no amount.
    QTest::newRow("sign alone") << "-"
                                << "-" << 0.0;
    QTest::newRow("nothing") << ""
                             << "" << 0.0;
    QTest::newRow("cents") << "0.01"
                           << "0.01" << 0.01;
}

void TestWidgets::amountTyping()
{
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(double, value);
    // With no window and no focus change, the text stays exactly as typed.
    TAmountEdit edit;
    QTest::keyClicks(&edit, typed);
    QCOMPARE(edit.text(), text);
    QCOMPARE(edit.Value(), value);
}

namespace {

// An amount edit and another edit to leave it for, on a window of their own.
struct TAmountWindow {
    // The window is declared first, so it exists when both edits are made as its children; it
    // deletes them when it goes.
    QWidget window;
    TAmountEdit* edit = new TAmountEdit(&window);
    QLineEdit* other = new QLineEdit(&window);

    TAmountWindow()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(edit);
        layout->addWidget(other);
    }
};

} // namespace

void TestWidgets::amountShowsLocaleSeparators()
{
    TAmountWindow w;
    TAmountEdit* edit = w.edit;
    QLineEdit* other = w.other;
    QVERIFY(ShowActive(&w.window));
    // Focus starts on the other edit, so the value set next shows in the out-of-focus form, with
    // groups.
    other->setFocus();
    QTRY_VERIFY(other->hasFocus());

    edit->SetValue(1234567.5);
    QCOMPARE(edit->text(), QStringLiteral("1,234,567.50"));
    // In focus the amount edits without group separators.
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    QCOMPARE(edit->text(), QStringLiteral("1234567.50"));
    edit->clear();
    QTest::keyClicks(edit, "-3.5");
    other->setFocus();
    QTRY_VERIFY(other->hasFocus());
    // Leaving the edit reformats the typed "-3.5" with two decimals.
    QCOMPARE(edit->text(), QStringLiteral("-3.50"));
    QCOMPARE(edit->Value(), -3.5);
}

void TestWidgets::amountSeparators_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("value");
    // The desktop's own locale as the program takes it (tst_widgets_bg runs
    // these under bg_BG.UTF-8).
    const QLocale bg(QLocale::Bulgarian, QLocale::Bulgaria);
    // Every locale gets the same rows; the desktop row depends on the locale the test runs under.
    for (const auto& [locale, name] :
         {std::pair{bg, "bg_BG"}, std::pair{QLocale::c(), "C"}, std::pair{QLocale::system(), "desktop"}}) {
        QTest::addRow("%s, point", name) << locale << "12.5" << 12.5;
        QTest::addRow("%s, comma", name) << locale << "12,5" << 12.5;
        QTest::addRow("%s, point decimals", name) << locale << "1234.56" << 1234.56;
        QTest::addRow("%s, comma decimals", name) << locale << "1234,56" << 1234.56;
        QTest::addRow("%s, comma groups, point decimals", name) << locale << "1,234.56" << 1234.56;
        QTest::addRow("%s, point groups, comma decimals", name) << locale << "1.234,56" << 1234.56;
        // A comma followed by three digits and then point decimals reads as a group, so "2,600.00"
        // is 2600 in any locale.
        QTest::addRow("%s, as C shows 2600", name) << locale << "2,600.00" << 2600.0;
        QTest::addRow("%s, point groups, whole", name) << locale << "2.600,00" << 2600.0;
        QTest::addRow("%s, one separator repeated groups", name) << locale << "1,234,567" << 1234567.0;
        QTest::addRow("%s, grouped and signed", name) << locale << "-1.234.567,5" << -1234567.5;
        // ShownAmount gives the edit's own out-of-focus form, for example "2,600.00" in C, and it
        // must read back to the same value.
        QTest::addRow("%s, as the edit shows 2600", name) << locale << ShownAmount(locale, 2600) << 2600.0;
        QTest::addRow("%s, as the edit shows a large one", name)
            << locale << ShownAmount(locale, -9876543210.99) << -9876543210.99;
        // Once a point is typed, a later comma is refused, so the text is "1.23".
        QTest::addRow("%s, comma after point refused", name) << locale << "1.2,3" << 1.23;
        // The second comma is refused because "23" is a short group; the "4" then completes
        // "1,234", and ".5" gives 1234.5.
        QTest::addRow("%s, a short group refused", name) << locale << "1,23,4.5" << 1234.5;
        QTest::addRow("%s, blank refused", name) << locale << "1 234" << 1234.0;
        QTest::addRow("%s, no-break space refused", name) << locale << "1\u00a0234" << 1234.0;
        // Not an amount yet: the text stays as typed and reads as none.
        QTest::addRow("%s, a lone group", name) << locale << "2,600" << 0.0;
        QTest::addRow("%s, an unfinished group", name) << locale << "1.234.5" << 0.0;
    }
}

void TestWidgets::amountSeparators()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, typed);
    QFETCH(double, value);
    // The locale is set before the edit is built, so the whole row runs under it.
    QLocale::setDefault(locale);
    TAmountWindow w;
    TAmountEdit* edit = w.edit;
    QLineEdit* other = w.other;
    QVERIFY(ShowActive(&w.window));
    QVERIFY(FocusOn(edit));
    TypeKeys(edit, typed);
    QCOMPARE(edit->Value(), value);
    // Typed blanks and no-break spaces are never kept, whatever the row.
    QVERIFY(!edit->text().contains(QLatin1Char(' ')) && !edit->text().contains(QChar(0x00A0)));
    const QString left = edit->text();
    QTest::keyClick(edit, Qt::Key_Tab);
    QTRY_VERIFY(other->hasFocus());
    // Left, an amount shows as the locale writes it; what is none stays.
    QCOMPARE(edit->text(), value != 0 ? ShownAmount(locale, value) : left);
    QCOMPARE(edit->Value(), value);
    // Typed again as it shows, it is the same amount.
    const QString shown = edit->text();
    // Backtab focus selects the whole text of a QLineEdit, so the typing that follows replaces it
    // rather than adding to it. TypeText is used because the shown text may hold characters
    // outside ASCII.
    QTest::keyClick(other, Qt::Key_Backtab);
    QTRY_VERIFY(edit->hasFocus());
    TypeText(edit, shown);
    QCOMPARE(edit->Value(), value);
    // An amount the program sets is in the locale's notation.
    edit->SetValue(1234.5);
    // The check looks only at the decimal point and the two decimals, since group characters
    // differ between locales.
    QVERIFY(edit->text().endsWith(locale.decimalPoint() + QStringLiteral("50")));
}

void TestWidgets::amountShownInOtherLocalesReadsBack_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::newRow("Swedish: U+2212 minus, blank groups") << QLocale(QLocale::Swedish, QLocale::Sweden);
    QTest::newRow("Swiss German: apostrophe groups") << QLocale(QLocale::German, QLocale::Switzerland);
    QTest::newRow("German: point groups") << QLocale(QLocale::German, QLocale::Germany);
}

// No window is needed: SetValue's text must equal the locale's own form, and Value must read back
// the sign and the group characters that each row names.
void TestWidgets::amountShownInOtherLocalesReadsBack()
{
    QFETCH(QLocale, locale);
    QLocale::setDefault(locale);
    TAmountEdit edit;
    edit.SetValue(-1234567.5);
    QCOMPARE(edit.text(), ShownAmount(locale, -1234567.5));
    QCOMPARE(edit.Value(), -1234567.5);
}

void TestWidgets::dateEmptyReadsAsToday()
{
    TDateEdit edit;
    const double today = TodayAsRecordDate();
    // An empty edit gives today's date from DateOrToday but 0 from DateOrZero.
    QCOMPARE(edit.DateOrToday(), today);
    QCOMPARE(edit.DateOrZero(), 0.0);
    edit.setText(QStringLiteral("no date"));
    QCOMPARE(edit.DateOrToday(), today);
    // 31 February does not exist, so the text reads as no date and gives today.
    edit.setText(QStringLiteral("31/02/2026"));
    QCOMPARE(edit.DateOrToday(), today);
    // A date of 0 empties the edit.
    edit.SetDate(0.0);
    QVERIFY(edit.text().isEmpty());
}

void TestWidgets::dateRoundTrip_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("shown");
    // Each locale's short form: C and Bulgarian write the day without a leading zero, German pads
    // it, and US puts the month first.
    QTest::newRow("C") << QLocale::c() << "5.03.2026";
    QTest::newRow("US") << QLocale(QLocale::English, QLocale::UnitedStates) << "3/5/2026";
    QTest::newRow("Bulgarian") << QLocale(QLocale::Bulgarian, QLocale::Bulgaria) << "5.03.2026";
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << "05.03.2026";
}

void TestWidgets::dateRoundTrip()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, shown);
    QLocale::setDefault(locale);
    TDateEdit edit;
    const QDate date(2026, 3, 5);
    edit.SetDate(RecordDate(date));
    QCOMPARE(edit.text(), shown);
    QCOMPARE(edit.Date(), date);
    // Typed without leading zeros it reads the same.
    edit.clear();
    // The typed form follows the locale's order: month first for US, day first for the others.
    QTest::keyClicks(&edit, locale.country() == QLocale::UnitedStates ? "3/5/2026" : "5.3.2026");
    QCOMPARE(edit.Date(), date);
}

void TestWidgets::dateFromTheCalendar()
{
    QWidget window;
    auto* edit = new TDateEdit(&window);
    (new QVBoxLayout(&window))->addWidget(edit);
    QVERIFY(ShowActive(&window));
    edit->SetDate(QDate(2026, 3, 5));
    // Alt+Down opens the calendar popup, which findChild then finds among the edit's children.
    QTest::keyClick(edit, Qt::Key_Down, Qt::AltModifier);
    auto* calendar = edit->findChild<QCalendarWidget*>();
    QVERIFY(calendar);
    QTRY_VERIFY(calendar->isVisible());
    QCOMPARE(calendar->selectedDate(), QDate(2026, 3, 5));
    calendar->setSelectedDate(QDate(2026, 3, 9));
    // Emitting activated stands for the user choosing a date; the popup must already be hidden
    // right after, with no waiting, and the edit must hold the chosen date.
    emit calendar->activated(calendar->selectedDate());
    QVERIFY(!calendar->isVisible());
    QCOMPARE(edit->Date(), QDate(2026, 3, 9));
}

void TestWidgets::upperCaseOnlyWhatIsTyped()
{
    TLabeledEdit edit(nullptr, 22);
    edit.SetUpperCase(true);
    // Letters typed from the keyboard are upper-cased, Cyrillic included, while text set by the
    // program is stored as it is given.
    QTest::keyClicks(&edit, "bg80bnbg");
    TypeText(&edit, QStringLiteral("ж"));
    QCOMPARE(edit.text(), QStringLiteral("BG80BNBGЖ"));
    edit.setText(QStringLiteral("stored as is"));
    QCOMPARE(edit.text(), QStringLiteral("stored as is"));

    TLabeledEdit plain(nullptr, 33);
    QTest::keyClicks(&plain, "Mixed");
    QCOMPARE(plain.text(), QStringLiteral("Mixed"));
    delete edit.EditLabel;
    delete plain.EditLabel;
}

namespace {

// A bank name that the directory holds, longer than the edit takes from the
// keyboard (33).
const QString LongBankName = QStringLiteral("ЦЕНТРАЛНА КООПЕРАТИВНА БАНКА АД - клон Стара Загора");

} // namespace

void TestWidgets::longProgramTextShownFromItsStart()
{
    QWidget window;
    auto* edit = new TLabeledEdit(&window, 33);
    auto* other = new QLineEdit(&window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(edit);
    layout->addWidget(other);
    QVERIFY(ShowActive(&window));
    QVERIFY(FocusOn(other));
    // A program text longer than the typing limit of 33 is kept whole, with the cursor at its
    // start, so its beginning is what shows.
    edit->setText(LongBankName);
    QCOMPARE(edit->text(), LongBankName);
    QCOMPARE(edit->cursorPosition(), 0);
    // Shown read-only, it stays at its start.
    edit->setEnabled(false);
    QCOMPARE(edit->cursorPosition(), 0);
    // The cursor rectangle in the left quarter means the view has not scrolled toward the end of
    // the text.
    QVERIFY(edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().left() < edit->width() / 4);
}

void TestWidgets::longProgramTextEditedBack()
{
    QWidget window;
    auto* edit = new TLabeledEdit(&window, 33);
    (new QVBoxLayout(&window))->addWidget(edit);
    QVERIFY(ShowActive(&window));
    QVERIFY(FocusOn(edit));
    // 51 characters, longer than the limit of 33, so the edit must allow the program's full text.
    QCOMPARE(LongBankName.size(), 51);
    edit->setText(LongBankName);
    QTest::keyClick(edit, Qt::Key_End);
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(edit, Qt::Key_Backspace);
    // 51 less 6 deleted is 45; typing the six letters "Загора" back gives the full 51 again.
    QCOMPARE(edit->text(), LongBankName.left(45));
    TypeText(edit, QStringLiteral("Загора"));
    QCOMPARE(edit->text(), LongBankName);
    // Never longer than the program's text (it is longer than the limit).
    TypeText(edit, QStringLiteral("х"));
    QCOMPARE(edit->text(), LongBankName);
    // A pasted text takes no more either.
    PasteInto(edit, QStringLiteral("хх"), TPasteWay::CtrlV);
    QCOMPARE(edit->text(), LongBankName);

    // A shorter text from the program: the limit for typing holds again.
    edit->setText(QStringLiteral("ДСК"));
    QTest::keyClick(edit, Qt::Key_End);
    TypeText(edit, QString(40, QChar(0x0431)));
    QCOMPARE(edit->text().size(), 33);
    // So it does after the edit was emptied.
    edit->setText(LongBankName);
    // Clearing the edit also brings the limit back to 33.
    edit->clear();
    TypeText(edit, QString(40, QChar(0x0431)));
    QCOMPARE(edit->text().size(), 33);
}

namespace {

struct TPasteCase {
    // name is the row's name, kind chooses the edit in MakeEdit, pasted is what goes in, and text
    // is what the edit must then hold.
    const char* name;
    const char* kind;
    QString pasted;
    QString text;
};

// What a paste into each kind of edit leaves there.
QList<TPasteCase> PasteCases()
{
    const QString tab = QStringLiteral("\t");
    // The limits come from MakeEdit: 12 digits are cut to 10, and 40 name letters to 33. IBAN and
    // BIC edits upper-case a paste and drop its blanks, giving 22 and 8 characters. Amounts are
    // written with a point, and a password keeps its tab and blank.
    return {
        {"EGN keeps its digits", "digits", QStringLiteral("12AB34-56/78"), QStringLiteral("12345678")},
        {"digits up to the limit", "digits", QStringLiteral("1-2-3-4-5-6-7-8-9-0-1-2"), QStringLiteral("1234567890")},
        {"no digits, nothing", "digits", QStringLiteral("АБВ"), QString()},
        {"name on one line", "name", QStringLiteral("Фирма\tАлфа\r\nООД второ"),
         QStringLiteral("Фирма Алфа ООД второ")},
        {"line breaks at the ends go", "name", QStringLiteral("\nФирма\n\n"), QStringLiteral("Фирма")},
        {"name cut to the limit", "name", QString(40, QChar(0x0430)), QString(33, QChar(0x0430))},
        {"IBAN in its printed groups", "iban", QStringLiteral("bg80 bnbg 9661 1020 3456 78"),
         QStringLiteral("BG80BNBG96611020345678")},
        {"IBAN with a no-break space and a tab", "iban", QStringLiteral("BG80\u00a0BNBG") + tab + "96611020345678",
         QStringLiteral("BG80BNBG96611020345678")},
        {"BIC with blanks", "bic", QStringLiteral(" unCR BGSF "), QStringLiteral("UNCRBGSF")},
        {"a date on one line", "date", QStringLiteral("5.03.2026\r\n"), QStringLiteral("5.03.2026")},
        {"an amount in groups", "amount", QStringLiteral(" 1 234,56 "), QStringLiteral("1234.56")},
        {"control characters go", "name", QStringLiteral("Фир") + QChar(0) + QStringLiteral("ма\x01 ООД") + QChar(0x7f),
         QStringLiteral("Фирма ООД")},
        {"a NUL in an amount goes", "amount", QStringLiteral("12") + QChar(0) + QStringLiteral(",50"),
         QStringLiteral("12.50")},
        {"a password as it is given", "password", QStringLiteral("pa\tss "), QStringLiteral("pa\tss ")},
    };
}

// The ways of pasting that the offscreen platform has; a middle click
// pastes the X selection (middleClickPastesTheSelection).
const TPasteWay OffscreenWays[] = {TPasteWay::ContextMenu, TPasteWay::CtrlV, TPasteWay::Drop};

} // namespace

void TestWidgets::pastedAsTheRulesSay_data()
{
    QTest::addColumn<int>("way");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("text");
    // Each of the three ways runs each of the 14 cases: 42 rows.
    for (const TPasteWay way : OffscreenWays)
        for (const TPasteCase& c : PasteCases())
            QTest::addRow("%s, %s", PasteWayName(way), c.name) << int(way) << c.kind << c.pasted << c.text;
}

namespace {

// An edit of the kind the pages have, on a window of its own.
QLineEdit* MakeEdit(const QString& kind, QWidget* window)
{
    if (kind == QLatin1String("digits")) {
        // Digits edits have a limit of 10, which the "digits up to the limit" case relies on.
        auto* edit = new TLabeledEdit(window, 10);
        TEditRules::Of(edit)->SetDigitsOnly(true);
        return edit;
    }
    if (kind == QLatin1String("iban") || kind == QLatin1String("bic")) {
        // 22 and 8 are the lengths that the IBAN and BIC cases expect once blanks are dropped.
        auto* edit = new TLabeledEdit(window, kind == QLatin1String("iban") ? 22 : 8);
        edit->SetUpperCase(true);
        edit->SetDropsPastedBlanks(true);
        return edit;
    }
    if (kind == QLatin1String("date"))
        return new TDateEdit(window);
    if (kind == QLatin1String("amount"))
        return new TAmountEdit(window);
    if (kind == QLatin1String("password")) {
        // A password edit has no rules added, so a paste stays exactly as given.
        auto* edit = new TLabeledEdit(window);
        edit->setEchoMode(QLineEdit::Password);
        return edit;
    }
    // Any other kind, "name" included, is a labeled edit limited to 33.
    return new TLabeledEdit(window, 33);
}

} // namespace

void TestWidgets::pastedAsTheRulesSay()
{
    QFETCH(int, way);
    QFETCH(QString, kind);
    QFETCH(QString, pasted);
    QFETCH(QString, text);
    QWidget window;
    QLineEdit* edit = MakeEdit(kind, &window);
    (new QVBoxLayout(&window))->addWidget(edit);
    QVERIFY(ShowActive(&window));
    QVERIFY(FocusOn(edit));
    // A drop that leaves nothing is not taken (dropOfNothingLeavesTheSource).
    QCOMPARE(PasteInto(edit, pasted, TPasteWay(way)), !(TPasteWay(way) == TPasteWay::Drop && text.isEmpty()));
    QCOMPARE(edit->text(), text);
}

void TestWidgets::pastedAmountBothLocales_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<int>("way");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<double>("value");
    const QLocale bg(QLocale::Bulgarian, QLocale::Bulgaria);
    for (const auto& [locale, name] : {std::pair{bg, "bg_BG"}, std::pair{QLocale::c(), "C"}}) {
        for (const TPasteWay way : OffscreenWays) {
            const char* w = PasteWayName(way);
            // Each locale runs every row with each way of pasting; a paste, unlike typing, may
            // carry blanks and no-break spaces as group separators.
            QTest::addRow("%s, %s, blank groups", name, w) << locale << int(way) << "1 234,56" << 1234.56;
            QTest::addRow("%s, %s, blanks around", name, w) << locale << int(way) << " 250,00 " << 250.0;
            QTest::addRow("%s, %s, no-break groups", name, w)
                << locale << int(way) << "1\u00a0234\u00a0567.8" << 1234567.8;
            QTest::addRow("%s, %s, comma groups, point decimals", name, w)
                << locale << int(way) << "1,234.56" << 1234.56;
            QTest::addRow("%s, %s, point groups, comma decimals", name, w)
                << locale << int(way) << "1.234.567,5" << 1234567.5;
            QTest::addRow("%s, %s, a line break after it", name, w) << locale << int(way) << "12,50\n" << 12.5;
            // A paste with letters or a third decimal leaves no amount at all, where typing would
            // have kept 12 or 1234.56.
            QTest::addRow("%s, %s, letters refused", name, w) << locale << int(way) << "12 лв." << 0.0;
            QTest::addRow("%s, %s, a third decimal refused", name, w) << locale << int(way) << "1 234,567" << 0.0;
        }
    }
}

void TestWidgets::pastedAmountBothLocales()
{
    QFETCH(QLocale, locale);
    QFETCH(int, way);
    QFETCH(QString, pasted);
    QFETCH(double, value);
    QLocale::setDefault(locale);
    QWidget window;
    auto* edit = new TAmountEdit(&window);
    (new QVBoxLayout(&window))->addWidget(edit);
    QVERIFY(ShowActive(&window));
    QVERIFY(FocusOn(edit));
    PasteInto(edit, pasted, TPasteWay(way));
    QCOMPARE(edit->Value(), value);
    // Typing keeps its rules: no blank is taken from the keyboard.
    edit->clear();
    // The typed blank is refused, so "1 2" becomes 12.
    TypeText(edit, QStringLiteral("1 2"));
    QCOMPARE(edit->Value(), 12.0);
}

void TestWidgets::middleClickPastesTheSelection_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("text");
    for (const TPasteCase& c : PasteCases())
        QTest::newRow(c.name) << c.kind << c.pasted << c.text;
}

void TestWidgets::middleClickPastesTheSelection()
{
    // Run on Xvfb (tst_widgets_xcb); a window manager is not needed, nor the
    // focus.
    QFETCH(QString, kind);
    QFETCH(QString, pasted);
    QFETCH(QString, text);
    // The offscreen platform has no selection clipboard, so this test runs only where there is
    // one.
    if (!PlatformPastes(TPasteWay::MiddleClick))
        QSKIP("the platform has no selection clipboard for a middle click to paste");
    QWidget window;
    QLineEdit* edit = MakeEdit(kind, &window);
    (new QVBoxLayout(&window))->addWidget(edit);
    // Only exposure is awaited, because a middle click needs neither an active window nor focus.
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(PasteInto(edit, pasted, TPasteWay::MiddleClick));
    QCOMPARE(edit->text(), text);
}

void TestWidgets::dropOfNothingLeavesTheSource_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("dropped");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("taken");
    QTest::newRow("letters on digits") << "digits"
                                       << "АБВ"
                                       << "12" << false;
    QTest::newRow("letters on an amount") << "amount"
                                          << "abc"
                                          << "12" << false;
    QTest::newRow("digits past the limit") << "digits"
                                           << "7"
                                           << "1234567890" << false;
    QTest::newRow("digits among letters") << "digits"
                                          << "а3б"
                                          << "123" << true;
    QTest::newRow("a name") << "name"
                            << "Алфа"
                            << "12Алфа" << true;
}

void TestWidgets::dropOfNothingLeavesTheSource()
{
    // A move that the edit did not take must not be accepted: the source
    // would delete the dragged text.
    QFETCH(QString, kind);
    QFETCH(QString, dropped);
    QFETCH(QString, text);
    QFETCH(bool, taken);
    QWidget window;
    QLineEdit* edit = MakeEdit(kind, &window);
    (new QVBoxLayout(&window))->addWidget(edit);
    QVERIFY(ShowActive(&window));
    // Refused digit rows start from their own text (for example, "1234567890" is already at the
    // limit of 10, so "7" cannot fit); all other rows start from "12".
    edit->setText(kind == QLatin1String("digits") && !taken ? text : QStringLiteral("12"));
    const QString before = edit->text();
    // The point lies near the right end, so the dropped text lands after what the edit already
    // holds, for example "12" and "а3б" give "123".
    const QPoint end(edit->width() - 4, edit->height() / 2);
    QMimeData data;
    data.setText(dropped);
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    // Enter, move and drop come in the order a real drag delivers them, each offering a move.
    QDragEnterEvent enter(end, actions, &data, Qt::LeftButton, Qt::NoModifier);
    enter.setDropAction(Qt::MoveAction);
    QCoreApplication::sendEvent(edit, &enter);
    QDragMoveEvent move(end, actions, &data, Qt::LeftButton, Qt::NoModifier);
    move.setDropAction(Qt::MoveAction);
    QCoreApplication::sendEvent(edit, &move);
    QDropEvent drop(end, actions, &data, Qt::LeftButton, Qt::NoModifier);
    drop.setDropAction(Qt::MoveAction);
    QCoreApplication::sendEvent(edit, &drop);
    QCOMPARE(edit->text(), taken ? text : before);
    // A refused drop must stay unaccepted with the ignore action, so that the drag's source keeps
    // its text.
    QCOMPARE(drop.isAccepted(), taken);
    if (!taken)
        QCOMPARE(drop.dropAction(), Qt::IgnoreAction);
}

void TestWidgets::typedControlCharactersDropped()
{
    QWidget window;
    auto* edit = new TLabeledEdit(&window, 33);
    (new QVBoxLayout(&window))->addWidget(edit);
    QVERIFY(ShowActive(&window));
    QVERIFY(FocusOn(edit));
    // A key that types more than one character, and an input method's text.
    QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QStringLiteral("а") + QChar(0) + QStringLiteral("б"),
                        Qt::NoModifier);
    QInputMethodEvent input;
    // An input method's committed text with an escape and a NUL among the letters; only the four
    // letters may remain.
    input.setCommitString(QStringLiteral("в") + QChar(0x1b) + QChar(0) + QStringLiteral("г"));
    QCoreApplication::sendEvent(edit, &input);
    QCOMPARE(edit->text(), QStringLiteral("абвг"));
    // Editing keys still edit.
    QTest::keyClick(edit, Qt::Key_Backspace);
    QCOMPARE(edit->text(), QStringLiteral("абв"));
}

void TestWidgets::digitsOnly_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::newRow("digits") << "0123456789"
                            << "0123456789";
    QTest::newRow("letters and signs") << "12a-3.4 5"
                                       << "12345";
    QTest::newRow("cyrillic") << "1ж2"
                              << "12";
}

void TestWidgets::digitsOnly()
{
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QLineEdit edit;
    // Digit rules attach to a plain QLineEdit through TEditRules::Of, with no labeled edit needed.
    TEditRules::Of(&edit)->SetDigitsOnly(true);
    TypeText(&edit, typed);
    QCOMPARE(edit.text(), text);
}

void TestWidgets::digitsOnlyKeepsEditingKeys()
{
    QLineEdit edit;
    TEditRules::Of(&edit)->SetDigitsOnly(true);
    QTest::keyClicks(&edit, "123");
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QCOMPARE(edit.text(), QStringLiteral("12"));
    QTest::keyClick(&edit, Qt::Key_Left);
    QTest::keyClick(&edit, Qt::Key_Delete);
    // Backspace leaves "12"; Left then Delete removes the "2", leaving "1" with the cursor at its
    // end.
    QCOMPARE(edit.text(), QStringLiteral("1"));
    // Ctrl+V pastes just the digits; the program's own text is not filtered.
    QGuiApplication::clipboard()->setText(QStringLiteral("9a-9"));
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    // Only the digits "99" of the clipboard text are pasted after the "1".
    QCOMPARE(edit.text(), QStringLiteral("199"));
    edit.setText(QStringLiteral("A-1"));
    QCOMPARE(edit.text(), QStringLiteral("A-1"));
}

void TestWidgets::enterMovesLikeTabAndPressesButtons()
{
    QWidget window;
    auto* first = new QLineEdit(&window);
    auto* combo = new QComboBox(&window);
    combo->addItems({QStringLiteral("a"), QStringLiteral("b")});
    auto* disabled = new QLineEdit(&window);
    disabled->setEnabled(false);
    auto* last = new QLineEdit(&window);
    auto* button = new QPushButton(QStringLiteral("Go"), &window);
    auto* layout = new QVBoxLayout(&window);
    for (QWidget* w : {static_cast<QWidget*>(first), static_cast<QWidget*>(combo), static_cast<QWidget*>(disabled),
                       static_cast<QWidget*>(last), static_cast<QWidget*>(button)})
        layout->addWidget(w);
    TEnterAsTab filter;
    filter.InstallOn(&window);
    QSignalSpy clicked(button, &QPushButton::clicked);
    QVERIFY(ShowActive(&window));

    first->setFocus();
    QTRY_VERIFY(first->hasFocus());
    // Return in an edit moves the focus on as Tab would.
    QTest::keyClick(first, Qt::Key_Return);
    QVERIFY(combo->hasFocus());
    // The keypad's Enter moves on too, here from a combo box.
    QTest::keyClick(combo, Qt::Key_Enter, Qt::KeypadModifier);
    QVERIFY(last->hasFocus()); // the disabled edit is passed over, as Tab does
    QTest::keyClick(last, Qt::Key_Return);
    QVERIFY(button->hasFocus());
    // Reaching the button by Enter does not click it.
    QCOMPARE(clicked.count(), 0);
    // Return on the focused button clicks it once and leaves the focus there.
    QTest::keyClick(button, Qt::Key_Return);
    QCOMPARE(clicked.count(), 1);
    QVERIFY(button->hasFocus());
}

// QTEST_MAIN makes the application object that the widgets need and runs every private slot.
QTEST_MAIN(TestWidgets)
#include "tst_widgets.moc"
