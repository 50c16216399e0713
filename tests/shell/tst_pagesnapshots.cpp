// Each of the six document pages in the real main window, held to what a
// clerk sees and gets on paper: every control's name, place, size and shown
// text, the tab order, and the form printed from what the page saves, for one
// document with every field filled. The expected snapshots are files under
// tests/shell/snapshots/; after a change that is meant to show, run this test
// with KELVARON_WRITE_SNAPSHOTS=1 to write them anew and read the difference.

#include "../printing/PrintFixture.h"
#include "RecordingBoxes.h"
#include "ReportCanvasRecording.h"
#include "TestStore.h"
#include "WidgetTestTools.h"
#include "uBaseFrame.h"
#include "uMain.h"
#include "uPrinting.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

const char* const SnapshotDir = KELVARON_SOURCE_DIR "/tests/shell/snapshots/";

// The fixture document with its parties' objects agreeing with the record's
// flat fields, as a document read from the store has them.
std::shared_ptr<TMasterRecord> ShownRecord(int type)
{
    auto record = FixtureRecord(type);
    TPaymentAgent& issuer = *record->Issuer;
    issuer.Name = record->IssuerName;
    issuer.BankAccount->IBAN = record->IssuerIBAN;
    issuer.BankAccount->BankName = record->IssuerBankName;
    issuer.BankAccount->BankCode = record->IssuerBankBIC;
    TPaymentAgent& receiver = *record->Receiver;
    receiver.Name = record->ReceiverName;
    receiver.EGN = record->ReceiverEGN;
    receiver.Passport = record->ReceiverPassport;
    receiver.BankAccount->IBAN = record->ReceiverIBAN;
    receiver.BankAccount->BankName = record->ReceiverBankName;
    receiver.BankAccount->BankCode = record->ReceiverBankBIC;
    return record;
}

QString NameOf(const QWidget* widget)
{
    if (!widget->objectName().isEmpty())
        return widget->objectName();
    // A caption without a name of its own is known by its text.
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return QStringLiteral("QLabel \"%1\"").arg(label->text());
    return QString::fromLatin1(widget->metaObject()->className());
}

QString ShownText(const QWidget* widget)
{
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget))
        return edit->text();
    if (const auto* combo = qobject_cast<const QComboBox*>(widget))
        return combo->currentText();
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    return {};
}

// Every visible control of the page: name, place and size in the window, the
// text it shows; then the page's part of the focus chain.
QStringList LayoutLines(QWidget* page)
{
    QWidget* window = page->window();
    QStringList controls;
    for (QWidget* widget : page->findChildren<QWidget*>()) {
        if (!widget->isVisible() || PartOfControl(widget))
            continue;
        const QRect place(widget->mapTo(window, QPoint(0, 0)), widget->size());
        controls << QStringLiteral("%1 %2,%3 %4x%5 \"%6\"")
                        .arg(NameOf(widget))
                        .arg(place.x())
                        .arg(place.y())
                        .arg(place.width())
                        .arg(place.height())
                        .arg(ShownText(widget));
    }
    // Where controls are made is no part of what is seen.
    std::sort(controls.begin(), controls.end());

    QStringList lines = controls;
    lines << QStringLiteral("tab order:");
    QWidget* start = page->nextInFocusChain();
    for (QWidget* widget = start; widget != page; widget = widget->nextInFocusChain()) {
        if (page->isAncestorOf(widget) && !PartOfControl(widget) && (widget->focusPolicy() & Qt::TabFocus))
            lines << NameOf(widget);
        if (widget->nextInFocusChain() == start)
            break;
    }
    return lines;
}

QStringList PrintLines(const TRecordingCanvas& canvas)
{
    QStringList lines;
    for (const TReportCall& call : canvas.Calls) {
        if (call.Kind != TReportCallKind::Text)
            continue;
        lines << QStringLiteral("%1 %2 %3 %4 %5 \"%6\"")
                     .arg(call.X, 0, 'f', 3)
                     .arg(call.Y, 0, 'f', 3)
                     .arg(call.CurrentFont.Name)
                     .arg(call.CurrentFont.Size)
                     .arg(int(call.CurrentFont.Pitch))
                     .arg(call.Text);
    }
    return lines;
}

// The snapshot file's lines, or they are written anew when asked to.
QStringList Expected(const QString& name, const QStringList& actual)
{
    const QString path = QString::fromUtf8(SnapshotDir) + name;
    QFile file(path);
    if (qEnvironmentVariableIsSet("KELVARON_WRITE_SNAPSHOTS")) {
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("cannot write %s", qPrintable(path));
        file.write((actual.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
        return actual;
    }
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("no snapshot file %1").arg(path)};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The first line where the two differ, for the message.
QString FirstDifference(const QStringList& expected, const QStringList& actual)
{
    for (qsizetype i = 0; i < std::max(expected.size(), actual.size()); ++i) {
        const QString want = i < expected.size() ? expected[i] : QStringLiteral("(nothing)");
        const QString got = i < actual.size() ? actual[i] : QStringLiteral("(nothing)");
        if (want != got)
            return QStringLiteral("line %1: expected %2, got %3").arg(i + 1).arg(want, got);
    }
    return {};
}

} // namespace

class TestPageSnapshots : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { m_store = std::make_unique<TTestStore>(); }
    void init()
    {
        m_store->Clear();
        m_dir = std::make_unique<QTemporaryDir>();
        ResetPrintSettings();
        CurrentUserID = 1;
        CurrentUserName = QStringLiteral("ivan");
        IsAdmin = false;
    }
    void cleanup()
    {
        m_fm.reset();
        m_dir.reset();
        CurrentRecord.reset();
    }

    void pageAsShownAndPrinted_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("type");
        QTest::newRow("order-receipt") << "acBuildFormRazpiska" << 1;
        QTest::newRow("budget order") << "acBuildBudgetForm" << 2;
        QTest::newRow("direct debit") << "acBuildFormDebit" << 3;
        QTest::newRow("credit transfer") << "acBuildFormCredit" << 4;
        QTest::newRow("deposit slip") << "acBuildVnosnaMalkaForm" << 5;
        QTest::newRow("four-line deposit slip") << "acBuildVnosnaGoljamaForm" << 6;
    }
    void pageAsShownAndPrinted()
    {
        QFETCH(QString, entry);
        QFETCH(int, type);
        m_fm = std::make_unique<TfmMain>(m_boxes, m_dir->path());
        m_fm->show();
        if (!QTest::qWaitForWindowExposed(m_fm.get()))
            qWarning("the main window was not shown");
        auto* action = m_fm->findChild<QAction*>(entry);
        QVERIFY(action);
        action->trigger();
        TBaseFrame* page = m_fm->DocumentPage();
        QVERIFY(page);

        CurrentRecord = ShownRecord(type);
        page->Updating = true;
        page->ShowRecord();
        page->Updating = false;
        // Until every layout has taken the shown texts in.
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QApplication::processEvents();
        }
        QVERIFY(m_boxes.shown.isEmpty());

        const QString name = QString::number(type);
        const QStringList layout = LayoutLines(page);
        const QStringList expectedLayout = Expected(name + QStringLiteral(".layout"), layout);
        QVERIFY2(layout == expectedLayout, qPrintable(FirstDifference(expectedLayout, layout)));

        // What the page saves, printed.
        page->FormToRecord();
        TRecordingCanvas canvas;
        PrintDocument(canvas, ReportTypeOfCode(type));
        const QStringList printed = PrintLines(canvas);
        QVERIFY(!printed.isEmpty());
        const QStringList expectedPrint = Expected(name + QStringLiteral(".print"), printed);
        QVERIFY2(printed == expectedPrint, qPrintable(FirstDifference(expectedPrint, printed)));
    }

private:
    std::unique_ptr<TTestStore> m_store;
    std::unique_ptr<QTemporaryDir> m_dir;
    TRecordingBoxes m_boxes;
    std::unique_ptr<TfmMain> m_fm;
};

QTEST_MAIN(TestPageSnapshots)
#include "tst_pagesnapshots.moc"
