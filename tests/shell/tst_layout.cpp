// Every page in the real main window at its fixed size, and every dialog at
// the size it opens with: each control stands inside the window, and each
// caption, combo item and whole value a field must show fits the room the
// control has. Run on a real X server and offscreen, under the desktop's
// locale (bg_BG.UTF-8 and C.UTF-8).

#include "RecordingBoxes.h"
#include "StoreTestTools.h"
#include "TestStore.h"
#include "WidgetTestTools.h"
#include "uAgentsFrame.h"
#include "uAmountEdit.h"
#include "uBankAccountsForm.h"
#include "uBaseFrame.h"
#include "uBusinessObjects.h"
#include "uDM.h"
#include "uDateEdit.h"
#include "uLabeledEdit.h"
#include "uLoginDlg.h"
#include "uMain.h"
#include "uSearchForm.h"
#include "uSelectAgent.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
#include <QStyleOptionToolButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

const QString LongName = QStringLiteral("Община Стара Загора - дирекция Ж145826 Приходи");

int AddAccount(int agentID, const QString& iban, const QString& bic, const QString& bank)
{
    return DM->InsertReturningID(QStringLiteral(
                                     "INSERT INTO BANK_ACCOUNTS (AGENT_ID, IBAN, BANK_CODE, BANK_NAME, STATUS) "
                                     "VALUES (?, ?, ?, ?, 0)"),
                                 {agentID, iban, bic, bank});
}

// The view of a scroll box, which may hold more rows than it shows.
bool ScrollView(const QWidget* widget)
{
    const auto* box = qobject_cast<const QAbstractScrollArea*>(widget->parentWidget());
    return box && box->viewport() == widget;
}

// Where on the edit a text can stand: its contents without frame, text
// margins, the two-pixel margins and any button inside.
int TextRoom(const QLineEdit* edit)
{
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->rect();
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    const QRect contents =
        edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit).marginsRemoved(edit->textMargins());
    int right = contents.right() - 2;
    for (const QToolButton* button : edit->findChildren<QToolButton*>())
        if (button->isVisible())
            right = std::min(right, button->geometry().left() - 1);
    return right - (contents.left() + 2) + 1;
}

int TextRoom(const QComboBox* combo)
{
    if (combo->isEditable())
        return TextRoom(combo->lineEdit());
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.rect = combo->rect();
    option.frame = combo->hasFrame();
    const QRect field =
        combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    return field.width() - 2; // the label stands a pixel in on either side
}

// Whole values that a field of a document page must show: a full IBAN or
// BIC, codes, digits up to the limit, names as the directory holds them, a
// date, the largest amount.
QStringList TypicalValues(const QLineEdit* edit)
{
    if (qobject_cast<const TAmountEdit*>(edit))
        return {QLocale().toString(9999999999.99, 'f', 2)};
    if (qobject_cast<const TDateEdit*>(edit))
        return {QDate(2028, 12, 28).toString(TDateEdit::Format())};
    const auto* labeled = qobject_cast<const TLabeledEdit*>(edit);
    const int limit = edit->maxLength(); // on a new page: the typing limit
    if (labeled && labeled->UpperCase())
        return {QStringLiteral("BG80BNBG96611020345678UNCRBGSF").left(limit)};
    const QString digits = QStringLiteral("8001015678901234567890").left(limit);
    if (!labeled || labeled->objectName().contains(QStringLiteral("EGN")))
        return {digits};
    return {LongName.left(limit), QStringLiteral("РАЙФАЙЗЕНБАНК (БЪЛГАРИЯ) ЕАД - клон Витоша").left(limit),
            QStringLiteral("ЦЕНТРАЛНА КООПЕРАТИВНА БАНКА АД").left(limit)};
}

QString Name(const QWidget* widget)
{
    return widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                          : widget->objectName();
}

QString Needs(const QWidget* widget, const QString& text, int need, int room)
{
    return QStringLiteral("%1: \"%2\" needs %3, has %4").arg(Name(widget), text).arg(need).arg(room);
}

// How much of a caption does not fit: empty when all of it does.
QString CaptionCut(const QWidget* widget)
{
    const QFontMetrics fm = widget->fontMetrics();
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        if (label->text().isEmpty())
            return {};
        const QRect room = label->contentsRect().marginsRemoved(
            QMargins(label->margin(), label->margin(), label->margin(), label->margin()));
        if (label->wordWrap()) {
            const int need = label->heightForWidth(label->width());
            return need > label->height() ? Needs(label, label->text(), need, label->height()) + " (height)"
                                          : QString();
        }
        const QSize need = fm.size(Qt::TextShowMnemonic, label->text());
        if (need.width() > room.width())
            return Needs(label, label->text(), need.width(), room.width());
        if (need.height() > room.height())
            return Needs(label, label->text(), need.height(), room.height()) + " (height)";
        return {};
    }
    if (const auto* box = qobject_cast<const QGroupBox*>(widget)) {
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.rect = box->rect();
        option.text = box->title();
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        const QRect label = box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
        return label.left() < 0 || label.right() >= box->width()
            ? Needs(box, box->title(), label.width(), box->width() - std::max(0, label.left()))
            : QString();
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        if (button->text().isEmpty())
            return {};
        const int need = fm.size(Qt::TextShowMnemonic, button->text()).width();
        QStyleOptionButton option;
        option.initFrom(button);
        option.rect = button->rect();
        option.text = button->text();
        QStyle::SubElement contents;
        if (qobject_cast<const QCheckBox*>(button))
            contents = QStyle::SE_CheckBoxContents;
        else if (qobject_cast<const QRadioButton*>(button))
            contents = QStyle::SE_RadioButtonContents;
        else if (qobject_cast<const QPushButton*>(button))
            contents = QStyle::SE_PushButtonContents;
        else {
            // A tool button: the room its style (sheet) leaves inside padding and border.
            QStyleOptionToolButton tool;
            tool.initFrom(button);
            tool.rect = button->rect();
            tool.text = button->text();
            tool.subControls = QStyle::SC_ToolButton;
            const int room =
                button->style()->subControlRect(QStyle::CC_ToolButton, &tool, QStyle::SC_ToolButton, button).width();
            return need > room ? Needs(button, button->text(), need, room) : QString();
        }
        const int room = button->style()->subElementRect(contents, &option, button).width();
        return need > room ? Needs(button, button->text(), need, room) : QString();
    }
    return {};
}

// Every control of the window that is shown: where it stands outside what
// holds it (a scroll box's view may hold more rows than it shows), a caption
// or a list's column title that does not fit, a combo item that does not
// fit, and, on a document page, a whole value that an edit cannot show.
QStringList CutControls(QWidget* window)
{
    QStringList cut;
    for (QWidget* control : window->findChildren<QWidget*>()) {
        if (!control->isVisible() || PartOfControl(control))
            continue;
        for (const QWidget* holder = control->parentWidget(); holder; holder = holder->parentWidget()) {
            const QRect area(control->mapTo(holder, QPoint(0, 0)), control->size());
            const bool across = area.left() >= 0 && area.right() < holder->width();
            const bool down = area.top() >= 0 && area.bottom() < holder->height();
            if (!across || (!down && !ScrollView(holder))) {
                cut << QStringLiteral("%1 stands outside %2").arg(Name(control), Name(holder));
                break;
            }
            // The view itself is checked as a control of its own.
            if (holder == window || ScrollView(holder))
                break;
        }
        // Squeezed below the smallest height that shows its text.
        const bool field = qobject_cast<const QLineEdit*>(control) || qobject_cast<const QComboBox*>(control)
            || qobject_cast<const QAbstractButton*>(control);
        if (field && control->height() < control->minimumSizeHint().height())
            cut << QStringLiteral("%1 is %2 high, needs %3")
                       .arg(Name(control))
                       .arg(control->height())
                       .arg(control->minimumSizeHint().height());
        const QString caption = CaptionCut(control);
        if (!caption.isEmpty())
            cut << caption;
        if (const auto* view = qobject_cast<const QTableView*>(control)) {
            // A list's column titles are captions too.
            const QHeaderView* header = view->horizontalHeader();
            const int margins = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
            for (int c = 0; c < header->count(); ++c) {
                const QString title = view->model()->headerData(c, Qt::Horizontal).toString();
                const int need = header->fontMetrics().horizontalAdvance(title);
                if (!header->isSectionHidden(c) && need > header->sectionSize(c) - margins)
                    cut << Needs(view, title, need, header->sectionSize(c) - margins);
            }
        }
        if (const auto* combo = qobject_cast<const QComboBox*>(control)) {
            const int room = TextRoom(combo);
            for (int i = 0; i < combo->count(); ++i) {
                const int need = combo->fontMetrics().horizontalAdvance(combo->itemText(i));
                if (need > room)
                    cut << Needs(combo, combo->itemText(i), need, room);
            }
        }
        const auto* edit = qobject_cast<const QLineEdit*>(control);
        if (edit && qobject_cast<const TBaseFrame*>(edit->parentWidget())) {
            const int room = TextRoom(edit);
            for (const QString& value : TypicalValues(edit)) {
                const int need = edit->fontMetrics().horizontalAdvance(value);
                if (need > room)
                    cut << Needs(edit, value, need, room);
            }
        }
    }
    return cut;
}

// Lets the layouts settle after a page or a dialog has come up.
void Settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// What CutControls finds on the modal dialog that open brings up, once it is
// shown at the size it opens with.
template <class TDialog>
QStringList CutWhenShown(const std::function<void()>& open)
{
    QStringList cut = {QStringLiteral("the dialog was not shown")};
    OnceShown<TDialog>([&cut](TDialog& dialog) {
        Settle();
        cut = CutControls(&dialog);
    });
    open();
    return cut;
}

} // namespace

class TestLayout : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void pagesWholeInTheWindow_data();
    void pagesWholeInTheWindow();
    void loginDialogWhole();
    void searchDialogWhole();
    void partySelectionWhole();
    void bankAccountsWhole();

private:
    TfmMain& Window();

    std::unique_ptr<TTestStore> m_store;
    std::unique_ptr<QTemporaryDir> m_dir;
    TRecordingBoxes m_boxes;
    std::unique_ptr<TfmMain> m_fm;
};

void TestLayout::initTestCase()
{
    m_store = std::make_unique<TTestStore>();
    // The program follows the desktop's locale: make sure the run has it.
    const QByteArray locale = qgetenv("LC_ALL");
    if (locale.startsWith("bg_BG"))
        QCOMPARE(QLocale().decimalPoint(), QStringLiteral(","));
    qInfo("platform %s, locale %s", qPrintable(QApplication::platformName()), qPrintable(QLocale().name()));
}

void TestLayout::init()
{
    m_store->Clear();
    m_dir = std::make_unique<QTemporaryDir>();
    m_boxes = TRecordingBoxes();
    CurrentUserID = 1;
    CurrentUserName = QStringLiteral("ivan");
    IsAdmin = false;
}

void TestLayout::cleanup()
{
    m_fm.reset();
    m_dir.reset();
    IsAdmin = false;
}

TfmMain& TestLayout::Window()
{
    m_fm = std::make_unique<TfmMain>(m_boxes, m_dir->path());
    m_fm->show();
    // Without a window manager an X server activates no window; shown is enough here.
    if (!QTest::qWaitForWindowExposed(m_fm.get()))
        qWarning("the main window was not shown");
    return *m_fm;
}

void TestLayout::pagesWholeInTheWindow_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("admin");
    for (const char* entry :
         {"acBuildFormRazpiska", "acBuildFormDebit", "acBuildFormCredit", "acBuildBudgetForm", "acBuildVnosnaMalkaForm",
          "acBuildVnosnaGoljamaForm", "acBuildAgentsForm", "acBuildOptionsForm"})
        QTest::newRow(entry) << entry << false;
    QTest::newRow("users, administrator") << "acBuildUsersForm" << true;
    QTest::newRow("users, password change") << "acBuildUsersForm" << false;
}

void TestLayout::pagesWholeInTheWindow()
{
    QFETCH(QString, entry);
    QFETCH(bool, admin);
    IsAdmin = admin;
    TfmMain& fm = Window();
    auto* action = fm.findChild<QAction*>(entry);
    QVERIFY(action);
    action->trigger();
    Settle();
    QVERIFY(m_boxes.shown.isEmpty());
    QCOMPARE(fm.size(), QSize(777, 640));
    QVERIFY(fm.PageControl->currentWidget() != fm.tsInitial);
    const QStringList cut = CutControls(&fm);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
}

void TestLayout::loginDialogWhole()
{
    TfmLoginDlg dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    Settle();
    const QStringList cut = CutControls(&dialog);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
}

void TestLayout::searchDialogWhole()
{
    TfmMain& fm = Window();
    const QStringList cut = CutWhenShown<TfmSearch>([&fm] { fm.acSearch->trigger(); });
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
}

void TestLayout::partySelectionWhole()
{
    AddParty(1, LongName);
    TfmMain& fm = Window();
    fm.acBuildFormCredit->trigger();
    const QStringList cut = CutWhenShown<TfmSelectAgent>([&fm] { fm.acChooseIssuer->trigger(); });
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
}

void TestLayout::bankAccountsWhole()
{
    // Opened from the parties page on a party with an account, as the clerk does.
    const int party = AddParty(1, LongName);
    AddAccount(party, QStringLiteral("BG80BNBG96611020345678"), QStringLiteral("RZBBBGSF"),
               QStringLiteral("РАЙФАЙЗЕНБАНК (БЪЛГАРИЯ) ЕАД"));
    TfmMain& fm = Window();
    fm.acBuildAgentsForm->trigger();
    Settle();
    auto* agents = fm.tsOthers->findChild<TfrmAgents*>();
    QVERIFY(agents);
    const QStringList cut = CutWhenShown<TfmBankAccounts>([agents] { agents->bnAccounts->click(); });
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
}

QTEST_MAIN(TestLayout)
#include "tst_layout.moc"
