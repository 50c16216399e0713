// The shared controls of the document pages, driven as real widgets.
#include "PageTestTools.h"

#include "frmControls.h"
#include "uBaseFrame.h"
#include "uActionButton.h"
#include "uAmountEdit.h"
#include "uDM.h"
#include "uDateEdit.h"
#include "uKeyFilters.h"
#include "uLabeledEdit.h"
#include "uPageLists.h"

#include <QAction>
#include <QCalendarWidget>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>

#include <cmath>

// A page with one field of each kind of check.
class TCheckPage : public TBaseFrame {
public:
    TCheckPage()
    {
        text = new QLineEdit(this);
        amount = new TAmountEdit(this);
        combo = new QComboBox(this);
        combo->setEditable(true);
        egn = new QLineEdit(this);
    }
    bool Check(TCheckKind kind)
    {
        QWidget* control = kind == TCheckKind::Amount                                      ? static_cast<QWidget*>(amount)
                           : kind == TCheckKind::ComboText || kind == TCheckKind::DocKind ? static_cast<QWidget*>(combo)
                           : kind == TCheckKind::EGN || kind == TCheckKind::EGNOrEmpty    ? egn
                                                                                           : text;
        return RunChecks({{control, kind}});
    }
    void InitForm() override {}
    void SetEditable(bool) override {}
    bool Validate() override { return true; }
    bool FormToRecord() override { return false; }
    void ShowIssuer() override {}
    void ShowRecipient() override {}
    void ShowRecord() override {}
    QString GetIssuerName() override { return {}; }
    QString GetRecipientName() override { return {}; }
    using TCheckKind = TBaseFrame::TCheckKind;

    QLineEdit* text;
    TAmountEdit* amount;
    QComboBox* combo;
    QLineEdit* egn;
};
Q_DECLARE_METATYPE(TCheckPage::TCheckKind)

class TestPageWidgets : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void amountTyping_data();
    void amountTyping();
    void amountShowsLocaleSeparators();
    void amountSeparators_data();
    void amountSeparators();

    void dateEmptyReadsAsToday();
    void dateRoundTrip_data();
    void dateRoundTrip();
    void dateFromTheCalendar();

    void upperCaseOnlyWhatIsTyped();

    void digitsOnly_data();
    void digitsOnly();
    void digitsOnlyKeepsEditingKeys();

    void enterMovesLikeTabAndPressesButtons();

    void actionButtonFollowsAction();
    void controlStrip();

    void checkKinds_data();
    void checkKinds();

    void documentNumber_data();
    void documentNumber();
    void optionLists();
};

void TestPageWidgets::amountTyping_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("whole") << "125" << "125" << 125.0;
    QTest::newRow("two decimals") << "12.34" << "12.34" << 12.34;
    QTest::newRow("third decimal refused") << "12.345" << "12.34" << 12.34;
    QTest::newRow("second separator refused") << "1.2.3" << "1.23" << 1.23;
    QTest::newRow("letters refused") << "1a2b" << "12" << 12.0;
    QTest::newRow("minus first") << "-5" << "-5" << -5.0;
    QTest::newRow("plus first") << "+5" << "+5" << 5.0;
    QTest::newRow("sign later refused") << "5-" << "5" << 5.0;
    QTest::newRow("sign alone") << "-" << "-" << 0.0;
    QTest::newRow("nothing") << "" << "" << 0.0;
    QTest::newRow("cents") << "0.01" << "0.01" << 0.01;
}

void TestPageWidgets::amountTyping()
{
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(double, value);
    TAmountEdit edit;
    QTest::keyClicks(&edit, typed);
    QCOMPARE(edit.text(), text);
    QCOMPARE(edit.Value(), value);
}

void TestPageWidgets::amountShowsLocaleSeparators()
{
    QWidget window;
    auto* edit = new TAmountEdit(&window);
    auto* other = new QLineEdit(&window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(edit);
    layout->addWidget(other);
    QVERIFY(ShowActive(&window));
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
    QCOMPARE(edit->text(), QStringLiteral("-3.50"));
    QCOMPARE(edit->Value(), -3.5);
}

void TestPageWidgets::amountSeparators_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("value");
    const QLocale bg(QLocale::Bulgarian, QLocale::Bulgaria);
    for (const auto& [locale, name] : {std::pair{bg, "bg_BG"}, std::pair{QLocale::c(), "C"}}) {
        QTest::addRow("%s, point", name) << locale << "12.5" << 12.5;
        QTest::addRow("%s, comma", name) << locale << "12,5" << 12.5;
        QTest::addRow("%s, comma after point refused", name) << locale << "1.2,3" << 1.23;
        QTest::addRow("%s, blank refused", name) << locale << "1 234" << 1234.0;
        QTest::addRow("%s, no-break space refused", name) << locale << "1\u00a0234" << 1234.0;
    }
}

void TestPageWidgets::amountSeparators()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, typed);
    QFETCH(double, value);
    QLocale::setDefault(locale);
    TAmountEdit edit;
    TypeText(&edit, typed);
    QCOMPARE(edit.Value(), value);
    // What the edit holds is the locale's own notation, without groups.
    QVERIFY(!edit.text().contains(QLatin1Char(' ')) && !edit.text().contains(QChar(0x00A0)));
    QVERIFY(value == std::floor(value) || edit.text().contains(locale.decimalPoint()));
    edit.SetValue(1234.5);
    QVERIFY(edit.text().endsWith(locale.decimalPoint() + QStringLiteral("50")));
}

void TestPageWidgets::dateEmptyReadsAsToday()
{
    TDateEdit edit;
    const double today = TodayAsRecordDate();
    QCOMPARE(edit.DateOrToday(), today);
    QCOMPARE(edit.DateOrZero(), 0.0);
    edit.setText(QStringLiteral("no date"));
    QCOMPARE(edit.DateOrToday(), today);
    edit.setText(QStringLiteral("31/02/2026"));
    QCOMPARE(edit.DateOrToday(), today);
    edit.SetDate(0.0);
    QVERIFY(edit.text().isEmpty());
}

void TestPageWidgets::dateRoundTrip_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("shown");
    QTest::newRow("C") << QLocale::c() << "5.03.2026";
    QTest::newRow("US") << QLocale(QLocale::English, QLocale::UnitedStates) << "3/5/2026";
    QTest::newRow("Bulgarian") << QLocale(QLocale::Bulgarian, QLocale::Bulgaria) << "5.03.2026";
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << "05.03.2026";
}

void TestPageWidgets::dateRoundTrip()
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
    QTest::keyClicks(&edit, locale.country() == QLocale::UnitedStates ? "3/5/2026" : "5.3.2026");
    QCOMPARE(edit.Date(), date);
}

void TestPageWidgets::dateFromTheCalendar()
{
    QWidget window;
    auto* edit = new TDateEdit(&window);
    (new QVBoxLayout(&window))->addWidget(edit);
    QVERIFY(ShowActive(&window));
    edit->SetDate(QDate(2026, 3, 5));
    QTest::keyClick(edit, Qt::Key_Down, Qt::AltModifier);
    auto* calendar = edit->findChild<QCalendarWidget*>();
    QVERIFY(calendar);
    QTRY_VERIFY(calendar->isVisible());
    QCOMPARE(calendar->selectedDate(), QDate(2026, 3, 5));
    calendar->setSelectedDate(QDate(2026, 3, 9));
    emit calendar->activated(calendar->selectedDate());
    QVERIFY(!calendar->isVisible());
    QCOMPARE(edit->Date(), QDate(2026, 3, 9));
}

void TestPageWidgets::upperCaseOnlyWhatIsTyped()
{
    TLabeledEdit edit(nullptr, 22);
    edit.SetUpperCase(true);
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

void TestPageWidgets::digitsOnly_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::newRow("digits") << "0123456789" << "0123456789";
    QTest::newRow("letters and signs") << "12a-3.4 5" << "12345";
    QTest::newRow("cyrillic") << "1ж2" << "12";
}

void TestPageWidgets::digitsOnly()
{
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QLineEdit edit;
    TDigitsOnlyFilter::Install(&edit);
    TypeText(&edit, typed);
    QCOMPARE(edit.text(), text);
}


void TestPageWidgets::digitsOnlyKeepsEditingKeys()
{
    QLineEdit edit;
    TDigitsOnlyFilter::Install(&edit);
    QTest::keyClicks(&edit, "123");
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QCOMPARE(edit.text(), QStringLiteral("12"));
    QTest::keyClick(&edit, Qt::Key_Left);
    QTest::keyClick(&edit, Qt::Key_Delete);
    QCOMPARE(edit.text(), QStringLiteral("1"));
    // Pasting by keyboard is typing too; the program's own text is not filtered.
    QGuiApplication::clipboard()->setText(QStringLiteral("99"));
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit.text(), QStringLiteral("1"));
    edit.setText(QStringLiteral("A-1"));
    QCOMPARE(edit.text(), QStringLiteral("A-1"));
}

void TestPageWidgets::enterMovesLikeTabAndPressesButtons()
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
    QTest::keyClick(first, Qt::Key_Return);
    QVERIFY(combo->hasFocus());
    QTest::keyClick(combo, Qt::Key_Enter, Qt::KeypadModifier);
    QVERIFY(last->hasFocus());  // the disabled edit is passed over, as Tab does
    QTest::keyClick(last, Qt::Key_Return);
    QVERIFY(button->hasFocus());
    QCOMPARE(clicked.count(), 0);
    QTest::keyClick(button, Qt::Key_Return);
    QCOMPARE(clicked.count(), 1);
    QVERIFY(button->hasFocus());
}

void TestPageWidgets::actionButtonFollowsAction()
{
    QAction action(QStringLiteral("F7 Подател"));
    action.setShortcut(Qt::Key_F7);
    QSignalSpy triggered(&action, &QAction::triggered);
    TActionButton button;
    button.SetAction(&action);
    QCOMPARE(button.text(), QStringLiteral("F7 Подател"));
    button.click();
    QCOMPARE(triggered.count(), 1);

    action.setEnabled(false);
    QVERIFY(!button.isEnabled());
    action.setText(QStringLiteral("другo"));
    QCOMPARE(button.text(), QStringLiteral("другo"));
    action.setEnabled(true);
    QVERIFY(button.isEnabled());
}

void TestPageWidgets::controlStrip()
{
    QAction save(QStringLiteral("F10 Запис")), print(QStringLiteral("F12 Печат")),
        edit(QStringLiteral("F9 Редактиране")), cancel(QStringLiteral("ESC Отмени"));
    TfmControls strip;
    strip.BindActions(&save, &print, &edit, &cancel);
    QCOMPARE(strip.bnSave->text(), save.text());
    QCOMPARE(strip.bnCancel->text(), cancel.text());
    QVERIFY(strip.bnCancel->icon().isNull());
    QVERIFY(!strip.bnPrint->icon().isNull());
    QCOMPARE(strip.height(), 44);
    QCOMPARE(strip.bnSave->font().pointSize(), 8);
    QCOMPARE(strip.bnSave->font().families().value(0), QStringLiteral("MS Sans Serif"));

    // Tab order Save, Print, Edit, Cancel; Save and Print at the right edge.
    QCOMPARE(strip.bnSave->nextInFocusChain(), strip.bnPrint);
    QCOMPARE(strip.bnPrint->nextInFocusChain(), strip.bnEdit);
    QCOMPARE(strip.bnEdit->nextInFocusChain(), strip.bnCancel);
    strip.resize(900, 44);
    QVERIFY(ShowActive(&strip));
    // The form's widths at least, and never narrower than the caption needs.
    const std::pair<QPushButton*, int> widths[] = {
        {strip.bnEdit, 110}, {strip.bnSave, 90}, {strip.bnPrint, 90}, {strip.bnCancel, 91}};
    for (const auto& [button, formWidth] : widths) {
        QVERIFY2(button->width() >= formWidth, qPrintable(button->objectName()));
        QVERIFY2(button->width() >= button->sizeHint().width(), qPrintable(button->objectName()));
    }
    QCOMPARE(strip.bnPrint->geometry().right(), strip.width() - 1 - strip.layout()->contentsMargins().right());
    QVERIFY(strip.bnSave->geometry().right() < strip.bnPrint->geometry().left());
    QVERIFY(strip.bnEdit->geometry().left() < strip.bnCancel->geometry().left());

    QSignalSpy saved(&save, &QAction::triggered);
    strip.bnSave->click();
    QCOMPARE(saved.count(), 1);
    QSignalSpy printed(&print, &QAction::triggered);
    strip.bnPrint->setFocus();
    QTRY_VERIFY(strip.bnPrint->hasFocus());
    QTest::keyClick(strip.bnPrint, Qt::Key_Return);
    QCOMPARE(printed.count(), 1);
}

void TestPageWidgets::checkKinds_data()
{
    using K = TCheckPage::TCheckKind;
    QTest::addColumn<K>("kind");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("passes");
    QTest::newRow("text") << K::Text << "a" << true;
    QTest::newRow("text of blanks") << K::Text << " \t " << false;
    QTest::newRow("IBAN 21") << K::IBAN << "BG80BNBG9661102034567" << false;
    QTest::newRow("IBAN 22") << K::IBAN << "BG80BNBG96611020345678" << true;
    QTest::newRow("IBAN 21 and a blank") << K::IBAN << "BG80BNBG9661102034567 " << false;
    QTest::newRow("amount 0") << K::Amount << "0" << false;
    QTest::newRow("amount 0.01") << K::Amount << "0.01" << true;
    QTest::newRow("amount negative") << K::Amount << "-1" << false;
    QTest::newRow("amount empty") << K::Amount << "" << false;
    QTest::newRow("combo blank") << K::ComboText << " " << true;
    QTest::newRow("combo empty") << K::ComboText << "" << false;
    QTest::newRow("document kind blank") << K::DocKind << " " << false;
    QTest::newRow("document kind any text") << K::DocKind << "писмо" << true;
    QTest::newRow("EGN 9") << K::EGN << "123456789" << false;
    QTest::newRow("EGN 10") << K::EGN << "1234567890" << true;
    QTest::newRow("EGN empty") << K::EGN << "" << false;
    QTest::newRow("optional EGN empty") << K::EGNOrEmpty << "" << true;
    QTest::newRow("optional EGN 9") << K::EGNOrEmpty << "123456789" << false;
}

void TestPageWidgets::checkKinds()
{
    QFETCH(TCheckPage::TCheckKind, kind);
    QFETCH(QString, value);
    QFETCH(bool, passes);
    TCheckPage page;
    page.text->setText(value);
    page.amount->setText(value);
    page.combo->setEditText(value);
    page.egn->setText(value);
    QVERIFY(ShowActive(&page));
    QCOMPARE(page.Check(kind), passes);
}

void TestPageWidgets::documentNumber_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("text");
    QTest::newRow("42") << 42 << "0000000042";
    QTest::newRow("7") << 7 << "0000000007";
    QTest::newRow("unsaved") << -1 << "-0000000001";
    QTest::newRow("large") << 2147483647 << "2147483647";
}

void TestPageWidgets::documentNumber()
{
    QFETCH(int, id);
    QFETCH(QString, text);
    QCOMPARE(FormatDocNumber(id), text);
}

void TestPageWidgets::optionLists()
{
    QComboBox taksi;
    FillTaksiItems(&taksi);
    QCOMPARE(taksi.count(), 4);
    QCOMPARE(taksi.itemText(0), QStringLiteral(" "));
    QCOMPARE(taksi.itemText(2), QStringLiteral("споделена"));
    QCOMPARE(taksi.currentIndex(), -1);
    ShowTaksi(&taksi, 3);
    QCOMPARE(taksi.currentText(), QStringLiteral("за сметка на получателя"));
    ShowTaksi(&taksi, 7);
    QCOMPARE(taksi.currentIndex(), -1);

    QWidget page;
    QComboBox& kinds = *MakeDocKindCombo(&page);
    FillDocKindItems(&kinds);
    QCOMPARE(kinds.count(), 7);
    QVERIFY(kinds.currentText().isEmpty());
    ShowDocKind(&kinds, 9);
    QCOMPARE(kinds.currentText(), QStringLiteral("други"));
    QCOMPARE(DocKindCode(&kinds), 9);
    ShowDocKind(&kinds, 8);  // no such code: unchanged
    QCOMPARE(DocKindCode(&kinds), 9);
    kinds.setEditText(QStringLiteral("декларация"));
    QCOMPARE(DocKindCode(&kinds), 1);
    kinds.setEditText(QStringLiteral("писмо"));
    QCOMPARE(DocKindCode(&kinds), -1);

    QComboBox& currency = *MakeCurrencyCombo(&page, false);
    ShowComboText(&currency, QStringLiteral("USD"));
    ChooseDefaultCurrency(&currency);
    QCOMPARE(currency.currentText(), QStringLiteral("BGN"));
    ShowComboText(&currency, QStringLiteral("GBP"));  // a pure list shows nothing else
    QVERIFY(currency.currentText().isEmpty());

    QComboBox& system = *MakePlateznaSistemaCombo(&page);
    QVERIFY(system.currentText().isEmpty());
    ShowComboText(&system, QStringLiteral("SWIFT"));
    QCOMPARE(system.currentText(), QStringLiteral("SWIFT"));

    // The account count: red Arial 12 pixels high, shown whole.
    QLabel& count = *MakeAccountCountLabel(&page);
    count.setText(AccountCountText(3));
    QCOMPARE(count.text(), QStringLiteral("(3)"));
    QCOMPARE(count.font().pixelSize(), 12);
    QCOMPARE(count.font().family(), QStringLiteral("Arial"));
    QCOMPARE(count.palette().color(QPalette::WindowText), QColor(Qt::red));
    QVERIFY(count.maximumHeight() >= count.fontMetrics().height());
}

QTEST_MAIN(TestPageWidgets)
#include "tst_pagewidgets.moc"
