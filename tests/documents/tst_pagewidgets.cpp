// The shared controls of the document pages, driven as real widgets.
#include "PageTestTools.h"

#include "frmControls.h"
#include "uActionButton.h"
#include "uAmountEdit.h"
#include "uBaseFrame.h"
#include "uDM.h"
#include "uPageLists.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QSignalSpy>

// A page with one field of each kind of check.
class TCheckPage : public TBaseFrame {
public:
    // All four fields are children of the page and are destroyed with it.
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
        // Picks the field the kind is read from. Amount uses the amount edit, ComboText and
        // DocKind use the combo, both EGN kinds use egn, and every other kind uses text.
        QWidget* control = kind == TCheckKind::Amount                      ? static_cast<QWidget*>(amount)
            : kind == TCheckKind::ComboText || kind == TCheckKind::DocKind ? static_cast<QWidget*>(combo)
            : kind == TCheckKind::EGN || kind == TCheckKind::EGNOrEmpty    ? egn
                                                                           : text;
        // RunChecks gets a single control and kind pair, so its result is that one check's
        // verdict.
        return RunChecks({{control, kind}});
    }
    // These overrides do nothing. The tests only use Check.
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
// Lets the check kind be a column type in checkKinds_data.
Q_DECLARE_METATYPE(TCheckPage::TCheckKind)

class TestPageWidgets : public QObject {
    Q_OBJECT
private slots:
    // Sets the default locale to C after every slot.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void actionButtonFollowsAction();
    void controlStrip();

    void checkKinds_data();
    void checkKinds();

    void documentNumber_data();
    void documentNumber();
    void optionLists();
};

void TestPageWidgets::actionButtonFollowsAction()
{
    QAction action(QStringLiteral("F7 Подател"));
    action.setShortcut(Qt::Key_F7);
    // The spy counts triggers, showing that a click on the button triggers the bound action.
    QSignalSpy triggered(&action, &QAction::triggered);
    TActionButton button;
    button.SetAction(&action);
    QCOMPARE(button.text(), QStringLiteral("F7 Подател"));
    button.click();
    QCOMPARE(triggered.count(), 1);

    // Changing the action's enabled state and text afterwards must carry over to the button.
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
    // The actions are bound in the order save, print, edit, cancel.
    strip.BindActions(&save, &print, &edit, &cancel);
    QCOMPARE(strip.bnSave->text(), save.text());
    QCOMPARE(strip.bnCancel->text(), cancel.text());
    // Cancel has no icon while Print has one.
    QVERIFY(strip.bnCancel->icon().isNull());
    QVERIFY(!strip.bnPrint->icon().isNull());
    QCOMPARE(strip.height(), 44);
    QCOMPARE(strip.bnSave->font().pointSize(), 8);
    QCOMPARE(strip.bnSave->font().families().value(0), QStringLiteral("MS Sans Serif"));

    // Tab order Save, Print, Edit, Cancel; Save and Print at the right edge.
    QCOMPARE(strip.bnSave->nextInFocusChain(), strip.bnPrint);
    QCOMPARE(strip.bnPrint->nextInFocusChain(), strip.bnEdit);
    QCOMPARE(strip.bnEdit->nextInFocusChain(), strip.bnCancel);
    // The strip is given 900 pixels of width and shown, so the buttons are laid out before their
    // geometry is measured.
    strip.resize(900, 44);
    QVERIFY(ShowActive(&strip));
    // The form's widths at least, and never narrower than the caption needs.
    const std::pair<QPushButton*, int> widths[] = {{strip.bnEdit, 110},
                                                   {strip.bnSave, 90},
                                                   {strip.bnPrint, 90},
                                                   {strip.bnCancel, 91}};
    for (const auto& [button, formWidth] : widths) {
        QVERIFY2(button->width() >= formWidth, qPrintable(button->objectName()));
        QVERIFY2(button->width() >= button->sizeHint().width(), qPrintable(button->objectName()));
    }
    // geometry().right() is inclusive, so Print's right edge must equal the strip's width minus 1
    // minus the layout's right margin.
    QCOMPARE(strip.bnPrint->geometry().right(), strip.width() - 1 - strip.layout()->contentsMargins().right());
    QVERIFY(strip.bnSave->geometry().right() < strip.bnPrint->geometry().left());
    QVERIFY(strip.bnEdit->geometry().left() < strip.bnCancel->geometry().left());

    // A click on Save and Return on a focused Print each trigger their action once.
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
    // A 21-character IBAN fails and a 22-character one passes. A trailing blank does not let the
    // 21-character value pass.
    QTest::newRow("IBAN 21") << K::IBAN << "BG80BNBG9661102034567" << false;
    QTest::newRow("IBAN 22") << K::IBAN << "BG80BNBG96611020345678" << true;
    QTest::newRow("IBAN 21 and a blank") << K::IBAN << "BG80BNBG9661102034567 " << false;
    // An amount passes only above 0: 0, -1 and empty fail, 0.01 passes.
    QTest::newRow("amount 0") << K::Amount << "0" << false;
    QTest::newRow("amount 0.01") << K::Amount << "0.01" << true;
    QTest::newRow("amount negative") << K::Amount << "-1" << false;
    QTest::newRow("amount empty") << K::Amount << "" << false;
    // A single blank passes for a plain combo text but fails for a document kind, which accepts
    // any other text.
    QTest::newRow("combo blank") << K::ComboText << " " << true;
    QTest::newRow("combo empty") << K::ComboText << "" << false;
    QTest::newRow("document kind blank") << K::DocKind << " " << false;
    QTest::newRow("document kind any text") << K::DocKind << "писмо" << true;
    QTest::newRow("EGN 9") << K::EGN << "123456789" << false;
    QTest::newRow("EGN 10") << K::EGN << "1234567890" << true;
    QTest::newRow("EGN empty") << K::EGN << "" << false;
    // An optional EGN may be empty, but if filled it still needs 10 digits.
    QTest::newRow("optional EGN empty") << K::EGNOrEmpty << "" << true;
    QTest::newRow("optional EGN 9") << K::EGNOrEmpty << "123456789" << false;
}

void TestPageWidgets::checkKinds()
{
    QFETCH(TCheckPage::TCheckKind, kind);
    QFETCH(QString, value);
    QFETCH(bool, passes);
    TCheckPage page;
    // All four fields get the same value, and Check reads only the one its kind selects.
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
    // IDs are padded with zeros to ten digits. A negative ID puts the minus in front of the
    // padding, and the largest int already has ten digits.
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
    // Four fee items with a blank first and none chosen. Code 3 shows its text, and code 7, with
    // no item, clears the choice to -1.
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
    ShowDocKind(&kinds, 8); // no such code: unchanged
    QCOMPARE(DocKindCode(&kinds), 9);
    // The code is found from the edit text. "декларация" gives 1 and text that matches no item
    // gives -1.
    kinds.setEditText(QStringLiteral("декларация"));
    QCOMPARE(DocKindCode(&kinds), 1);
    kinds.setEditText(QStringLiteral("писмо"));
    QCOMPARE(DocKindCode(&kinds), -1);

    QComboBox& currency = *MakeCurrencyCombo(&page, false);
    ShowComboText(&currency, QStringLiteral("USD"));
    // The default currency is BGN, whatever was shown before.
    ChooseDefaultCurrency(&currency);
    QCOMPARE(currency.currentText(), QStringLiteral("BGN"));
    ShowComboText(&currency, QStringLiteral("GBP")); // a pure list shows nothing else
    QVERIFY(currency.currentText().isEmpty());

    // The payment system starts with nothing chosen and shows "SWIFT" when given it.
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
    // The label may be at least as tall as the font's line height, so the count is not clipped.
    QVERIFY(count.maximumHeight() >= count.fontMetrics().height());
}

QTEST_MAIN(TestPageWidgets)
#include "tst_pagewidgets.moc"
