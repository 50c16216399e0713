// The document search as a real widget on a real store: what it lists, how
// the type, the change dates and the recipient narrow it, the title-click
// order, the deletion mark and what it hands back to the main window.

#include "PasteTestTools.h"
#include "RecordingBoxes.h"
#include "StoreConnection.h"
#include "StoreFailureShown.h"
#include "StoreTestTools.h"
#include "TestStore.h"
#include "WidgetTestTools.h"
#include "uDM.h"
#include "uDateEdit.h"
#include "uSearchData.h"
#include "uSearchForm.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// Writes one master row with the given type, names, change date and STATUS, then one detail row
// per reason, each with amount 10. With no reasons, the master row has no lines. That is how
// noLines is built, and the search leaves such a document out; STATUS 1 is the deletion mark.
int AddDocument(int type, const QString& issuer, const QString& receiver, const QDateTime& changed,
                const QStringList& reasons, int status = 0)
{
    const int id = DM->InsertReturningID(
        QStringLiteral("INSERT INTO MASTER_RECORDS (REPORT_TYPE, ISSUER_NAME, RECEIVER_NAME, ISSUE_DATE, STATUS) "
                       "VALUES (?, ?, ?, ?, ?)"),
        {type, issuer, receiver, DateToSql(DateTimeToDouble(changed)), status});
    for (const QString& reason : reasons)
        DM->Exec(QStringLiteral("INSERT INTO DETAIL_RECORDS (MASTER_ID, PAYMENT_REASON, AMOUNT) VALUES (?, ?, ?)"),
                 {id, reason, 10.0});
    return id;
}

// Every document falls in March 2026, so whole days can be compared; At(12, 0) is the midnight
// that ends the 11th.
QDateTime At(int day, int hour, int minute = 0, int second = 0)
{
    return QDateTime(QDate(2026, 3, day), QTime(hour, minute, second));
}

// Reads the ID of each row of qSearch in its current order, as far as rowCount reaches.
QList<int> IDs(const TfmSearch& dialog)
{
    QList<int> ids;
    for (int row = 0; row < dialog.qSearch->rowCount(); ++row)
        ids << dialog.qSearch->record(row).value(QStringLiteral("ID")).toInt();
    return ids;
}

// Gives -1 for a field that qSearch lacks; the result is used both as a grid column and as a
// header section, so the grid is taken to show qSearch's fields in their record order.
int ColumnOf(const TfmSearch& dialog, const char* field)
{
    return dialog.qSearch->record().indexOf(QLatin1String(field));
}

QString Shown(const TfmSearch& dialog, int row, const char* field)
{
    return dialog.JvDBGrid1->model()->index(row, ColumnOf(dialog, field)).data().toString();
}

// The text is typed after what the edit already holds, so steps that retype a filled edit select
// its text first.
void TypeDate(TDateEdit* edit, const QDate& date)
{
    edit->setFocus();
    TypeText(edit, date.toString(TDateEdit::Format()));
}

void ClickTitle(const TfmSearch& dialog, const char* field)
{
    QHeaderView* header = dialog.JvDBGrid1->horizontalHeader();
    const int section = ColumnOf(dialog, field);
    // sectionViewportPosition follows the sideways scroll, so the middle of the section is hit
    // even when the list is scrolled.
    const QPoint middle(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                        header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, middle);
}

// Runs check on the modal search once it is shown, the one fmSearch names.
void OnceSearchShown(std::function<void(TfmSearch&)> check)
{
    // The check runs while the modal search is up; a failing QCOMPARE leaves only this lambda.
    OnceShown<TfmSearch>([check](TfmSearch& dialog) {
        QCOMPARE(fmSearch, &dialog);
        check(dialog);
    });
}

} // namespace

class TestSearchForm : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void startsWithEveryLiveDocumentNewestFirst();
    void typeColumnText_data();
    void typeColumnText();
    void conditionsCombine_data();
    void conditionsCombine();
    void recipientEditFollowsEveryShortening();
    void pastedRecipientIsOneLine_data();
    void pastedRecipientIsOneLine();
    void dateEditsRefuseCrossedBounds();
    void titleClicksOrderTheList();
    void undatedDocumentsSortBelowEveryDate();
    void titleClickKeepsScrollAndRow_data();
    void titleClickKeepsScrollAndRow();
    void deleteMarksTheDocumentAfterConfirmation();
    void deleteInAListLongerThanOneFetch();
    void executeHandsBackTheCurrentDocument();
    void storeErrorsAreShownNotThrown();

private:
    std::unique_ptr<TTestStore> m_store;
    TRecordingBoxes m_boxes;
    // Document IDs from init(). deleted carries STATUS 1 and noLines has no line, and neither may
    // ever be listed.
    int A = 0, B = 0, C = 0, D = 0, G = 0, H = 0, deleted = 0, noLines = 0;
};

void TestSearchForm::initTestCase()
{
    // One store serves every case; init() empties it before each one.
    m_store = std::make_unique<TTestStore>();
}

void TestSearchForm::init()
{
    m_store->Clear();
    m_boxes = TRecordingBoxes();
    // Change dates: G 9th 12:00, A 10th 9:00, B 11th 0:00, C 11th 23:59:59, H 12th 0:00, D 12th
    // 8:00. Newest first this gives D, H, C, B, A, G. deleted and noLines are newer than all of
    // them but stay hidden.
    A = AddDocument(4, QStringLiteral("Алфа"), QStringLiteral("Иван Петров"), At(10, 9),
                    {QStringLiteral("първо"), QStringLiteral("второ")});
    B = AddDocument(1, QStringLiteral("бета"), QStringLiteral("Мария"), At(11, 0), {QStringLiteral("заплата")});
    C = AddDocument(4, QStringLiteral("Гама"), QStringLiteral("иван иванов"), At(11, 23, 59, 59),
                    {QStringLiteral("наем")});
    D = AddDocument(6, QStringLiteral("Алфа"), QStringLiteral("100% Ltd"), At(12, 8),
                    {QStringLiteral("данък"), QStringLiteral("такса")});
    H = AddDocument(5, QStringLiteral("Ето"), QStringLiteral("Нощ"), At(12, 0), {QStringLiteral("полунощ")});
    G = AddDocument(9, QStringLiteral("Делта"), QStringLiteral("Стоян"), At(9, 12), {QStringLiteral("старо")});
    deleted = AddDocument(4, QStringLiteral("Алфа"), QStringLiteral("Иван"), At(12, 10), {QStringLiteral("изтрит")}, 1);
    noLines = AddDocument(2, QStringLiteral("Алфа"), QStringLiteral("Иван"), At(12, 11), {});
}

void TestSearchForm::startsWithEveryLiveDocumentNewestFirst()
{
    TfmSearch dialog(m_boxes);
    QVERIFY(dialog.InitForm());

    QCOMPARE(dialog.windowTitle(), QStringLiteral("Търсене"));
    QCOMPARE(dialog.lblNameFilter->text(), QStringLiteral("Получател:"));
    QCOMPARE(dialog.lblType->text(), QStringLiteral("Тип на формата:"));
    QCOMPARE(dialog.lblFrom->text(), QStringLiteral("От дата:"));
    QCOMPARE(dialog.lblTo->text(), QStringLiteral("До дата:"));
    QCOMPARE(dialog.bnDelete->text(), QStringLiteral("Изтрий"));
    QCOMPARE(dialog.bnCancel->text(), QStringLiteral("Отказ"));

    // A blank entry for all types, then the six names by code; none chosen.
    QCOMPARE(dialog.cbFormTypes->count(), 7);
    // Index 0 carries 10000 and stands for every type, as the "blank type entry" row below shows;
    // no entry is chosen at the start.
    QCOMPARE(dialog.cbFormTypes->currentIndex(), -1);
    QCOMPARE(dialog.cbFormTypes->itemText(0), QStringLiteral(" "));
    QCOMPARE(dialog.cbFormTypes->itemData(0).toInt(), 10000);
    const QStringList names{QStringLiteral("Нареждане - Разписка"), QStringLiteral("Нареждане - Бюджет"),
                            QStringLiteral("Нареждане - Дебит"),    QStringLiteral("Нареждане - Кредит"),
                            QStringLiteral("Вносна бележка"),       QStringLiteral("Вносна бележка - голяма")};
    for (int code = 1; code <= 6; ++code) {
        // For codes 1 to 6 the item index equals the code it carries.
        QCOMPARE(dialog.cbFormTypes->itemText(code), names[code - 1]);
        QCOMPARE(dialog.cbFormTypes->itemData(code).toInt(), code);
    }

    // Neither the deleted document nor the one without lines.
    QCOMPARE(IDs(dialog), (QList<int>{D, H, C, B, A, G}));
    QCOMPARE(ShownTitles(*dialog.JvDBGrid1),
             (QStringList{QStringLiteral("Тип на формата"), QStringLiteral("Подател"), QStringLiteral("Получател"),
                          QStringLiteral("Основание"), QStringLiteral("Дата промяна")}));
    const int a = IDs(dialog).indexOf(A);
    QCOMPARE(Shown(dialog, a, "REPORT_TYPE"), QStringLiteral("Нареждане - Кредит"));
    QCOMPARE(Shown(dialog, a, "ISSUER_NAME"), QStringLiteral("Алфа"));
    QCOMPARE(Shown(dialog, a, "RECEIVER_NAME"), QStringLiteral("Иван Петров"));
    // A has two lines but one row; its reason is the first line's.
    QCOMPARE(Shown(dialog, a, "PAYMENT_REASON"), QStringLiteral("първо")); // the first line's
    QCOMPARE(Shown(dialog, a, "ISSUE_DATE"), QStringLiteral("10.03.2026"));
    // Code 9 has no name and is shown as the bare number.
    QCOMPARE(Shown(dialog, IDs(dialog).indexOf(G), "REPORT_TYPE"), QStringLiteral("9"));

    // It stands on the newest; the sender column carries the up arrow.
    QCOMPARE(dialog.CurrentDocument()->ID, D);
    // D is of type 6, the large deposit slip.
    QCOMPARE(dialog.CurrentDocument()->ReportType, TReportType::VnosnaGoljama);
    QCOMPARE(dialog.JvDBGrid1->horizontalHeader()->sortIndicatorSection(), ColumnOf(dialog, "ISSUER_NAME"));
    // At the start the arrow sits on the sender column as descending, even though the list is
    // ordered by date.
    QCOMPARE(dialog.JvDBGrid1->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    QVERIFY(m_boxes.shown.isEmpty());
}

void TestSearchForm::typeColumnText_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");
    // An empty value gives empty text; 0, 7 and -1 lie outside 1 to 6 and show as their digits.
    QTest::newRow("empty") << QVariant() << QString();
    QTest::newRow("1") << QVariant(1) << QStringLiteral("Нареждане - Разписка");
    QTest::newRow("2") << QVariant(2) << QStringLiteral("Нареждане - Бюджет");
    QTest::newRow("3") << QVariant(3) << QStringLiteral("Нареждане - Дебит");
    QTest::newRow("6") << QVariant(6) << QStringLiteral("Вносна бележка - голяма");
    QTest::newRow("0") << QVariant(0) << QStringLiteral("0");
    QTest::newRow("7") << QVariant(7) << QStringLiteral("7");
    QTest::newRow("negative") << QVariant(-1) << QStringLiteral("-1");
}

void TestSearchForm::typeColumnText()
{
    QFETCH(QVariant, value);
    QFETCH(QString, text);
    // A static call, which needs neither a dialog nor the store.
    QCOMPARE(TfmSearch::tblMainREPORT_TYPEGetText(value), text);
}

void TestSearchForm::conditionsCombine_data()
{
    QTest::addColumn<int>("typeItem"); // -1: none chosen
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QString>("recipient");
    QTest::addColumn<QStringList>("expected"); // document names of init(), newest first
    const QDate none;
    const QDate d10(2026, 3, 10), d11(2026, 3, 11), d12(2026, 3, 12);
    // Item 4 carries code 4. The deleted document is also of type 4 but stays out.
    QTest::newRow("credit transfers") << 4 << none << none << QString() << QStringList{"C", "A"};
    QTest::newRow("blank type entry") << 0 << none << none << QString() << QStringList{"D", "H", "C", "B", "A", "G"};
    // The end date takes in the following midnight: H at 12th 00:00 counts in, next to B at 11th
    // 00:00 and C at 23:59:59.
    QTest::newRow("one day, next midnight included") << -1 << d11 << d11 << QString() << QStringList{"H", "C", "B"};
    // Through the 10th means up to 11th 00:00, so B is included and C is not.
    QTest::newRow("only an end date") << -1 << none << d10 << QString() << QStringList{"B", "A", "G"};
    QTest::newRow("only a start date") << -1 << d12 << none << QString() << QStringList{"D", "H"};
    // Matching ignores case, so "ИВАН" finds both lower- and upper-case recipients; only A and C
    // are live.
    QTest::newRow("recipient, any case") << -1 << none << none << QStringLiteral("ИВАН") << QStringList{"C", "A"};
    // "%" is matched as a plain character; as a LIKE wildcard it would have let every document
    // through.
    QTest::newRow("recipient, percent is a letter") << -1 << none << none << QStringLiteral("%") << QStringList{"D"};
    // A name of blanks only does not narrow the list; the type still does.
    QTest::newRow("recipient blanks, type applies")
        << 4 << none << none << QStringLiteral("   ") << QStringList{"C", "A"};
    // C has the type and lies in the dates, but its recipient lacks the text.
    QTest::newRow("all at once") << 4 << d10 << d11 << QStringLiteral("петров") << QStringList{"A"};
    // No document of code 3 exists.
    QTest::newRow("nothing") << 3 << none << none << QString() << QStringList{};
}

void TestSearchForm::conditionsCombine()
{
    QFETCH(int, typeItem);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QString, recipient);
    QFETCH(QStringList, expected);
    const QHash<QString, int> byName{{"A", A}, {"B", B}, {"C", C}, {"D", D}, {"G", G}, {"H", H}};
    QList<int> ids;
    for (const QString& name : expected)
        ids << byName.value(name);

    TfmSearch dialog(m_boxes);
    QVERIFY(dialog.InitForm());
    dialog.show();
    if (typeItem >= 0)
        dialog.cbFormTypes->setCurrentIndex(typeItem);
    if (from.isValid())
        TypeDate(dialog.edDateFrom, from);
    if (to.isValid())
        TypeDate(dialog.edDateTo, to);
    if (!recipient.isEmpty()) {
        dialog.edNameFilter->setFocus();
        TypeText(dialog.edNameFilter, recipient);
    }
    // The list follows each change at once, with no search button.
    QCOMPARE(IDs(dialog), ids);
    // An empty list has no current document.
    if (ids.isEmpty())
        QVERIFY(!dialog.CurrentDocument());
    else
        QCOMPARE(dialog.CurrentDocument()->ID, ids.first());
    QVERIFY(m_boxes.shown.isEmpty());
}

void TestSearchForm::recipientEditFollowsEveryShortening()
{
    TfmSearch dialog(m_boxes);
    QVERIFY(dialog.InitForm());
    dialog.show();
    // The blank entry keeps every type in the list.
    dialog.cbFormTypes->setCurrentIndex(0);
    dialog.edNameFilter->setFocus();
    TypeText(dialog.edNameFilter, QStringLiteral("иван п"));
    // "иван п" matches only A's recipient; the deleted document's recipient has no " п".
    QCOMPARE(IDs(dialog), QList<int>{A});

    // What the list holds after each Backspace, by the text left.
    const QHash<QString, QList<int>> expected{{QStringLiteral("иван "), {C, A}}, {QStringLiteral("иван"), {C, A}},
                                              {QStringLiteral("ива"), {C, A}},   {QStringLiteral("ив"), {C, A}},
                                              {QStringLiteral("и"), {C, B, A}},  {QString(), {D, H, C, B, A, G}}};
    // Each Backspace filters again. At "и", B enters because its recipient contains that letter.
    while (!dialog.edNameFilter->text().isEmpty()) {
        QTest::keyClick(dialog.edNameFilter, Qt::Key_Backspace);
        const QString left = dialog.edNameFilter->text();
        // Any text left that is not in the table fails here and is printed.
        QVERIFY2(expected.contains(left), qPrintable(left));
        QCOMPARE(IDs(dialog), expected.value(left));
    }
}

void TestSearchForm::pastedRecipientIsOneLine_data()
{
    AddPasteWayRows();
}

void TestSearchForm::pastedRecipientIsOneLine()
{
    QFETCH(int, way);
    // Only the middle-click way depends on the platform.
    if (!PlatformPastes(TPasteWay(way)))
        QSKIP("the platform has no selection clipboard for a middle click to paste");
    const int firm =
        AddDocument(4, QStringLiteral("Алфа"), QStringLiteral("Фирма Алфа ООД"), At(12, 9), {QStringLiteral("услуга")});
    TfmSearch dialog(m_boxes);
    QVERIFY(dialog.InitForm());
    QVERIFY(ShowActive(&dialog));
    QVERIFY(FocusOn(dialog.edNameFilter));
    // A tab and a newline in the pasted text each become a space, so the single line matches only
    // the new document.
    QVERIFY(PasteInto(dialog.edNameFilter, QStringLiteral("Фирма\tАлфа\nООД"), TPasteWay(way)));
    QCOMPARE(dialog.edNameFilter->text(), QStringLiteral("Фирма Алфа ООД"));
    QCOMPARE(IDs(dialog), QList<int>{firm});
    QVERIFY(m_boxes.shown.isEmpty());
}

void TestSearchForm::dateEditsRefuseCrossedBounds()
{
    TfmSearch dialog(m_boxes);
    QVERIFY(dialog.InitForm());
    dialog.show();
    dialog.activateWindow();
    // The edits react on losing focus, which needs the window to be active.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    const QDate d10(2026, 3, 10), d11(2026, 3, 11);

    // An end date, then a later start date: the start date is not taken, and
    // leaving its edit brings back what it held before.
    TypeDate(dialog.edDateTo, d10);
    const QList<int> upToTenth{B, A, G};
    QCOMPARE(IDs(dialog), upToTenth);
    // 11th after an end of 10th: the list keeps the end date alone.
    TypeDate(dialog.edDateFrom, d11);
    QCOMPARE(IDs(dialog), upToTenth);
    dialog.edNameFilter->setFocus();
    // Leaving the edit brings back its empty text and beeps once.
    QVERIFY(dialog.edDateFrom->text().isEmpty());
    QCOMPARE(m_boxes.beeps, 1);
    QCOMPARE(IDs(dialog), upToTenth);

    // The same day is within both bounds.
    TypeDate(dialog.edDateFrom, d10);
    dialog.edNameFilter->setFocus();
    QCOMPARE(dialog.edDateFrom->Date(), d10);
    QCOMPARE(IDs(dialog), (QList<int>{B, A}));

    // An end date before the start date: while it is typed the list goes
    // without an end date; leaving the edit brings its last one back.
    dialog.edDateTo->setFocus();
    dialog.edDateTo->selectAll();
    // An end of 9th before the start of 10th: while it is typed, only the start bound applies, so
    // everything from the 10th is listed.
    TypeText(dialog.edDateTo, QDate(2026, 3, 9).toString(TDateEdit::Format()));
    QCOMPARE(IDs(dialog), (QList<int>{D, H, C, B, A}));
    dialog.edNameFilter->setFocus();
    // Leaving restores the 10th with a second beep.
    QCOMPARE(dialog.edDateTo->Date(), d10);
    QCOMPARE(m_boxes.beeps, 2);
    QCOMPARE(IDs(dialog), (QList<int>{B, A}));

    // Emptied, a bound no longer holds the other back.
    dialog.edDateTo->setFocus();
    // With the end emptied, a start of 11th is accepted without a beep.
    dialog.edDateTo->clear();
    dialog.edDateFrom->setFocus();
    dialog.edDateFrom->selectAll();
    TypeText(dialog.edDateFrom, d11.toString(TDateEdit::Format()));
    dialog.edNameFilter->setFocus();
    QCOMPARE(dialog.edDateFrom->Date(), d11);
    QCOMPARE(IDs(dialog), (QList<int>{D, H, C, B}));
    QCOMPARE(m_boxes.beeps, 2);
}

void TestSearchForm::titleClicksOrderTheList()
{
    TfmSearch dialog(m_boxes);
    QVERIFY(dialog.InitForm());
    dialog.show();
    QHeaderView* header = dialog.JvDBGrid1->horizontalHeader();
    struct TStep {
        const char* title;
        QList<int> ids;
        const char* arrowOn; // nullptr: no arrow
        // sortIndicatorOrder as read from the header.
        Qt::SortOrder arrow; // descending: the up arrow
    };
    const QList<TStep> steps{
        {"ISSUER_NAME", {A, D, B, C, G, H}, "ISSUER_NAME", Qt::AscendingOrder},
        {"ISSUER_NAME", {H, G, C, B, D, A}, "ISSUER_NAME", Qt::DescendingOrder},
        {"RECEIVER_NAME", {G, H, B, A, C, D}, "RECEIVER_NAME", Qt::DescendingOrder},
        {"REPORT_TYPE", {G, H, B, A, C, D}, nullptr, Qt::DescendingOrder},
        {"ISSUE_DATE", {D, H, C, B, A, G}, "ISSUE_DATE", Qt::DescendingOrder},
        {"ISSUE_DATE", {G, A, B, C, H, D}, "ISSUE_DATE", Qt::AscendingOrder},
        {"PAYMENT_REASON", {G, A, B, C, H, D}, nullptr, Qt::AscendingOrder},
        {"RECEIVER_NAME", {G, H, B, A, C, D}, "RECEIVER_NAME", Qt::DescendingOrder},
        {"RECEIVER_NAME", {D, C, A, B, H, G}, "RECEIVER_NAME", Qt::AscendingOrder},
    };
    for (const TStep& step : steps) {
        ClickTitle(dialog, step.title);
        QCOMPARE(IDs(dialog), step.ids);
        QCOMPARE(header->sortIndicatorSection(), step.arrowOn ? ColumnOf(dialog, step.arrowOn) : -1);
        if (step.arrowOn)
            QCOMPARE(header->sortIndicatorOrder(), step.arrow);
    }
    // A filter keeps the order chosen.
    dialog.edNameFilter->setFocus();
    TypeText(dialog.edNameFilter, QStringLiteral("иван"));
    // The receiver order chosen last still holds; the current document moves to the first row, C.
    QCOMPARE(IDs(dialog), (QList<int>{C, A}));
    QCOMPARE(dialog.CurrentDocument()->ID, C);
}

// A document stored without a date stands last newest first, first oldest
// first, on both engines, with an empty date.
void TestSearchForm::undatedDocumentsSortBelowEveryDate()
{
    const int undated =
        AddDocument(3, QStringLiteral("Без дата"), QStringLiteral("Никой"), At(1, 0), {QStringLiteral("без дата")});
    // The date is cleared after the insert, so the At(1, 0) given there plays no part.
    DM->Write(QStringLiteral("UPDATE MASTER_RECORDS SET ISSUE_DATE = NULL WHERE ID = ?"), {undated});
    TfmSearch dialog(m_boxes);
    QVERIFY(dialog.InitForm());
    dialog.show();
    QCOMPARE(IDs(dialog), (QList<int>{D, H, C, B, A, G, undated}));
    QCOMPARE(Shown(dialog, 6, "ISSUE_DATE"), QString());
    QCOMPARE(dialog.CurrentDocument()->ID, D);
    ClickTitle(dialog, "ISSUE_DATE");
    // The arrow started on the sender column, so the first click here is descending and the second
    // ascending.
    ClickTitle(dialog, "ISSUE_DATE");
    QCOMPARE(dialog.JvDBGrid1->horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
    QCOMPARE(IDs(dialog), (QList<int>{undated, G, A, B, C, H, D}));
    QVERIFY(m_boxes.shown.isEmpty());
}

void TestSearchForm::titleClickKeepsScrollAndRow_data()
{
    QTest::addColumn<QByteArray>("title");
    QTest::newRow("recipient") << QByteArray("RECEIVER_NAME");
    QTest::newRow("date") << QByteArray("ISSUE_DATE");
    QTest::newRow("reason, which does not sort") << QByteArray("PAYMENT_REASON");
}

void TestSearchForm::titleClickKeepsScrollAndRow()
{
    // The columns are wider than the list: it scrolls sideways, and a click
    // on a title keeps it where it stands and on the document it was on.
    QFETCH(QByteArray, title);
    TfmSearch dialog(m_boxes);
    QVERIFY(dialog.InitForm());
    QVERIFY(ShowActive(&dialog));
    QTableView* grid = dialog.JvDBGrid1;
    QScrollBar* sideways = grid->horizontalScrollBar();
    // Needs the columns to be wider than the view; if they are not, the sideways check means
    // nothing.
    QVERIFY(sideways->maximum() > 0);
    sideways->setValue(sideways->maximum());
    // C is picked on the date column, a column that is scrolled out of view.
    grid->setCurrentIndex(grid->model()->index(IDs(dialog).indexOf(C), ColumnOf(dialog, "ISSUE_DATE")));
    QCOMPARE(dialog.CurrentDocument()->ID, C);
    const int scrolled = sideways->value();
    QHeaderView* header = grid->horizontalHeader();
    QList<int> widths;
    for (int c = 0; c < header->count(); ++c)
        widths << header->sectionSize(c);

    const int section = ColumnOf(dialog, title.constData());
    const QPoint at(header->sectionViewportPosition(section) + header->sectionSize(section) / 2, header->height() / 2);
    // Two clicks cover both a first sort and its reverse on a sorting column.
    for (int click = 0; click < 2; ++click) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QCOMPARE(sideways->value(), scrolled);
        QCOMPARE(dialog.CurrentDocument()->ID, C);
        // The second click, in the same place, lands on the same column.
        QCOMPARE(header->logicalIndexAt(at), section);
        QList<int> now;
        for (int c = 0; c < header->count(); ++c)
            now << header->sectionSize(c);
        QCOMPARE(now, widths);
    }
    // Reason does not sort, so no arrow is checked for it.
    if (title != "PAYMENT_REASON")
        QCOMPARE(header->sortIndicatorSection(), section);
}

void TestSearchForm::deleteMarksTheDocumentAfterConfirmation()
{
    TfmSearch dialog(m_boxes);
    QVERIFY(dialog.InitForm());
    dialog.show();
    // Sorting does not move the current document, which is still D, the newest.
    ClickTitle(dialog, "ISSUER_NAME"); // sender ascending
    QCOMPARE(IDs(dialog), (QList<int>{A, D, B, C, G, H}));
    // The list stays on the newest document, where it stood.
    QCOMPARE(dialog.CurrentDocument()->ID, D);

    // Cancel in the confirmation changes nothing.
    m_boxes.confirmAnswer = false;
    dialog.bnDelete->click();
    // Cancel: the box is recorded with its "confirm: " prefix, and nothing is marked.
    QCOMPARE(m_boxes.shown, QStringList{QStringLiteral("confirm: Сигурни ли сте, че искате да изтриете този запис?")});
    QCOMPARE(IDs(dialog), (QList<int>{A, D, B, C, G, H}));
    QCOMPARE(dialog.CurrentDocument()->ID, D);

    // OK: gone at once; the list is back in its own order on its first row,
    // while the arrow stays where it was.
    m_boxes.confirmAnswer = true;
    dialog.bnDelete->click();
    QCOMPARE(m_boxes.shown.size(), 2);
    // After the mark the list returns to newest first and stands on its first row, H.
    QCOMPARE(IDs(dialog), (QList<int>{H, C, B, A, G}));
    QCOMPARE(dialog.CurrentDocument()->ID, H);
    QCOMPARE(dialog.JvDBGrid1->horizontalHeader()->sortIndicatorSection(), ColumnOf(dialog, "ISSUER_NAME"));
    QCOMPARE(dialog.JvDBGrid1->horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);

    // Stored with STATUS 1, its lines kept; a later search leaves it out.
    QSqlQuery q = DM->Exec(QStringLiteral("SELECT STATUS, (SELECT COUNT(*) FROM DETAIL_RECORDS WHERE MASTER_ID = ?) "
                                          "FROM MASTER_RECORDS WHERE ID = ?"),
                           {D, D});
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 1);
    // D's two lines remain; only STATUS is set.
    QCOMPARE(q.value(1).toInt(), 2);
    TfmSearch later(m_boxes);
    QVERIFY(later.InitForm());
    QVERIFY(!IDs(later).contains(D));

    // On an empty list Delete asks nothing.
    dialog.cbFormTypes->setCurrentIndex(3);
    QCOMPARE(IDs(dialog), QList<int>{});
    dialog.bnDelete->click();
    QCOMPARE(m_boxes.shown.size(), 2);
}

// The list reads its rows in batches, so its query can still be open when
// the mark is written; the mark must be stored for everybody all the same.
void TestSearchForm::deleteInAListLongerThanOneFetch()
{
    // All 600 are dated 1 March, older than every document from init(), so D stays first and is
    // the one deleted.
    for (int i = 0; i < 600; ++i)
        AddDocument(4, QStringLiteral("Масов"), QStringLiteral("Получател %1").arg(i), At(1, 0, 0, i % 60),
                    {QStringLiteral("x")});
    TfmSearch dialog(m_boxes);
    QVERIFY(dialog.InitForm());
    QVERIFY(dialog.qSearch->canFetchMore() || dialog.qSearch->rowCount() > 600);
    // With the boxes as init() leaves them, the confirmation lets the delete through, as the check
    // on D shows.
    dialog.bnDelete->click();
    QCOMPARE(m_boxes.shown.size(), 1); // the confirmation only
    QVERIFY(!IDs(dialog).contains(D));

    // Another connection, as another clerk's program would have.
    const TDataLink link = m_store->Link();
    {
        // The block closes the query and the handle before removeDatabase, which Qt wants with no
        // copy of the connection still open.
        QSqlDatabase other = OpenStore(link, QStringLiteral("other-clerk"));
        QSqlQuery q(other);
        QVERIFY(q.prepare(QStringLiteral("SELECT STATUS FROM MASTER_RECORDS WHERE ID = ?")));
        q.addBindValue(D);
        QVERIFY(q.exec() && q.next());
        QCOMPARE(q.value(0).toInt(), 1);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other-clerk"));
}

void TestSearchForm::executeHandsBackTheCurrentDocument()
{
    // Keyboard: down one row and Enter.
    OnceSearchShown([](TfmSearch& dialog) {
        dialog.JvDBGrid1->setFocus();
        // Down moves from D to H, the second row newest first.
        QTest::keyClick(dialog.JvDBGrid1, Qt::Key_Down);
        QTest::keyClick(dialog.JvDBGrid1, Qt::Key_Return);
    });
    std::optional<TSearchChoice> choice = TfmSearch::Execute(m_boxes);
    QVERIFY(choice);
    QCOMPARE(choice->ID, H);
    // H is of code 5.
    QCOMPARE(choice->ReportType, TReportType::Vnosna);
    // Once Execute returns, fmSearch no longer names a dialog.
    QCOMPARE(fmSearch, nullptr);

    // A double click on a row opens that row, an unknown type as it is stored.
    OnceSearchShown([](TfmSearch& dialog) {
        QTableView* grid = dialog.JvDBGrid1;
        // Row 5 newest first is G, scrolled into view before it is clicked.
        const QModelIndex index = grid->model()->index(5, ColumnOf(dialog, "RECEIVER_NAME"));
        grid->scrollTo(index);
        const QPoint cell = grid->visualRect(index).center();
        // The press comes first, as from a real mouse.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
    });
    choice = TfmSearch::Execute(m_boxes);
    QVERIFY(choice);
    QCOMPARE(choice->ID, G);
    QCOMPARE(choice->ReportType, ReportTypeOfCode(9));

    // Escape closes without a choice.
    OnceSearchShown([](TfmSearch& dialog) { QTest::keyClick(dialog.JvDBGrid1, Qt::Key_Escape); });
    QVERIFY(!TfmSearch::Execute(m_boxes));

    // OK on an empty list opens nothing.
    OnceSearchShown([](TfmSearch& dialog) {
        // Code 3 empties the list, so OK hands back nothing.
        dialog.cbFormTypes->setCurrentIndex(3);
        dialog.bnOK->click();
    });
    QVERIFY(!TfmSearch::Execute(m_boxes));
    QCOMPARE(fmSearch, nullptr);
    QVERIFY(m_boxes.shown.isEmpty());
}

// Runs last: it drops a table, and builds a fresh store afterwards.
void TestSearchForm::storeErrorsAreShownNotThrown()
{
    {
        TfmSearch dialog(m_boxes);
        QVERIFY(dialog.InitForm());
        dialog.show();
        // The table goes while the list stands, so the next refilter fails.
        QVERIFY(ExecUnprepared(QStringLiteral("DROP TABLE MASTER_RECORDS")));
        dialog.edNameFilter->setFocus();
        TypeText(dialog.edNameFilter, QStringLiteral("и"));
        QCOMPARE(m_boxes.shown.size(), 1);
        // The box names the operation and the missing table; the test goes on without an
        // exception.
        QVERIFY2(ShowsStoreFailure(m_boxes.shown.first(), TRes::OpSearchingDocuments, QStringLiteral("MASTER_RECORDS")),
                 qPrintable(m_boxes.shown.first()));

        dialog.bnDelete->click(); // confirmed, then the mark fails
        // The confirmation and then the failure of the mark.
        QCOMPARE(m_boxes.shown.size(), 3);
        QVERIFY2(ShowsStoreFailure(m_boxes.shown.last(), TRes::OpDeletingDocument, QStringLiteral("MASTER_RECORDS")),
                 qPrintable(m_boxes.shown.last()));

        // Nothing is shown modally: it returns at once.
        QVERIFY(!TfmSearch::Execute(m_boxes));
        QCOMPARE(m_boxes.shown.size(), 4);
    }
    // The broken store is destroyed before the new one is made, since reset() runs first.
    m_store.reset();
    m_store = std::make_unique<TTestStore>();
}

QTEST_MAIN(TestSearchForm)
#include "tst_db_searchform.moc"
