#include "RecordDates.h"
#include "WidgetTestTools.h"

#include "uAmountEdit.h"
#include "uDateEdit.h"
#include "uKeyFilters.h"
#include "uLabeledEdit.h"

#include <QCalendarWidget>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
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
    QTest::newRow("third decimal refused") << "12.345"
                                           << "12.34" << 12.34;
    QTest::newRow("second separator refused") << "1.2.3"
                                              << "1.23" << 1.23;
    QTest::newRow("letters refused") << "1a2b"
                                     << "12" << 12.0;
    QTest::newRow("minus first") << "-5"
                                 << "-5" << -5.0;
    QTest::newRow("plus first") << "+5"
                                << "+5" << 5.0;
    QTest::newRow("sign later refused") << "5-"
                                        << "5" << 5.0;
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
    TAmountEdit edit;
    QTest::keyClicks(&edit, typed);
    QCOMPARE(edit.text(), text);
    QCOMPARE(edit.Value(), value);
}

void TestWidgets::amountShowsLocaleSeparators()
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

void TestWidgets::amountSeparators_data()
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

void TestWidgets::amountSeparators()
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

void TestWidgets::dateEmptyReadsAsToday()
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

void TestWidgets::dateRoundTrip_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("shown");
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

void TestWidgets::upperCaseOnlyWhatIsTyped()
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
    TDigitsOnlyFilter::Install(&edit);
    TypeText(&edit, typed);
    QCOMPARE(edit.text(), text);
}

void TestWidgets::digitsOnlyKeepsEditingKeys()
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
    QTest::keyClick(first, Qt::Key_Return);
    QVERIFY(combo->hasFocus());
    QTest::keyClick(combo, Qt::Key_Enter, Qt::KeypadModifier);
    QVERIFY(last->hasFocus()); // the disabled edit is passed over, as Tab does
    QTest::keyClick(last, Qt::Key_Return);
    QVERIFY(button->hasFocus());
    QCOMPARE(clicked.count(), 0);
    QTest::keyClick(button, Qt::Key_Return);
    QCOMPARE(clicked.count(), 1);
    QVERIFY(button->hasFocus());
}

QTEST_MAIN(TestWidgets)
#include "tst_widgets.moc"
