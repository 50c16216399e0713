// The print job: printer and paper, the background image, the order of its
// steps, and F12's entry point writing a PDF on a machine without printers.

#include "LayoutCheck.h"
#include "PrinterSelect.h"
#include "RecordingBoxes.h"
#include "ReportCanvasQt.h"
#include "ReportCanvasRecording.h"
#include "WidgetTestTools.h"
#include "uPrintJob.h"
#include "uPrinting.h"
#include "uResources.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Each entry is a printer name and its port. Entry 2 has an empty port. Entry 3's name "Office"
// also occurs inside entry 0's port "Office 2", which lets the data rows check which entry wins
// when a name match and a port match compete.
const QList<TPrinterEntry> Printers{
    {QStringLiteral("HP LaserJet 4"), QStringLiteral("Office 2")},
    {QStringLiteral("Brother HL"), QStringLiteral("Laser room")},
    {QStringLiteral("PDF"), QString()},
    {QStringLiteral("Office"), QStringLiteral("Hall")},
};

// Returns the kinds of the recorded calls, keeping only one of each run of equal kinds. For
// example, SelectPrinter, Portrait, PaperSize, Begin, Text, Text, Text, End gives six kinds. This
// lets a test compare the order of a job's steps with a short list, however many texts the page
// draws.
QList<TReportCallKind> KindsOf(const TRecordingCanvas& canvas)
{
    QList<TReportCallKind> kinds;
    for (const TReportCall& call : canvas.Calls)
        if (kinds.isEmpty() || kinds.last() != call.Kind)
            kinds.append(call.Kind);
    return kinds;
}

// Writes a gray 40 x 20 image into the img folder under programDir, where the job looks for form
// backgrounds. The background test checks that an Image call reports this exact 40 x 20 size. If
// saving fails, QVERIFY records the failure and returns from this helper only.
void WriteImage(const QString& programDir, const QString& name)
{
    // mkpath also succeeds when img already exists, so both background images can be written into
    // the same temporary folder one after the other.
    QDir(programDir).mkpath(QStringLiteral("img"));
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::gray);
    QVERIFY(image.save(QDir(programDir).filePath(QStringLiteral("img/") + name)));
}

// Creates a file under img whose content is not a loadable image. The job then finds a file of
// that name but cannot read it, which is the case that must end a job with the PrintImageInvalid
// text.
void WriteNotAnImage(const QString& programDir, const QString& name)
{
    QDir(programDir).mkpath(QStringLiteral("img"));
    QFile file(QDir(programDir).filePath(QStringLiteral("img/") + name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("BM this is no bitmap");
}

// The lines the label lays its text out in, as QLabel does.
QStringList ShownLines(const QLabel& label)
{
    // Repeats the label's layout in a separate document, using the label's font and no margin, so
    // the lines it breaks into can be read one by one.
    QTextDocument document;
    document.setDefaultFont(label.font());
    document.setDocumentMargin(0);
    // The label's text is taken as rich text when it is marked RichText, or when it is AutoText
    // that Qt::mightBeRichText accepts. Otherwise escapes such as &lt; would be counted as typed
    // characters and give other line breaks.
    if (label.textFormat() == Qt::RichText || (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(label.text())))
        document.setHtml(label.text());
    else
        document.setPlainText(label.text());
    // Without word wrap the document keeps no text width, so each paragraph stays one line, and
    // the width check below then marks it as cut off when it is too long.
    if (label.wordWrap())
        document.setTextWidth(label.contentsRect().width());
    // The document lays out its blocks only when asked; without this call the layouts below could
    // hold no lines and the list would come back empty.
    document.size(); // lays the text out
    QStringList lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            // As the clerk reads it: no-break blanks are blanks, zero-width
            // break marks are nothing.
            const QString text =
                block.text().mid(line.textStart(), line.textLength()).replace(QChar::Nbsp, u' ').remove(QChar(0x200B));
            // A line may be up to one pixel wider than the contents rect and still count as
            // fitting, which absorbs rounding between the fractional natural width and the integer
            // widget width. Wider lines get the "(cut off) " prefix that the path test looks for.
            if (line.naturalTextWidth() <= label.contentsRect().width() + 1)
                lines << text;
            else
                lines << QStringLiteral("(cut off) ") + text;
        }
    }
    return lines;
}

// The page size of the first page of a PDF file in millimetres.
QSizeF PdfPageSize(const QString& pdf)
{
    // The words are read only so that ReadPdfWords fills in the page size. On a read error the
    // error is logged as a warning, and page is returned as ReadPdfWords left it, starting from a
    // default QSizeF, so the caller's size comparison fails instead.
    QList<TPdfWord> words;
    QSizeF page;
    QString error;
    if (!ReadPdfWords(pdf, words, page, error))
        qWarning("%s", qPrintable(error));
    return page;
}

} // namespace

// QTest calls init before each test function and before each data row. Print settings and the
// current record are therefore reset every time, and form settings one slot changes never reach
// the next.
class TestPrintJob : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        ResetPrintSettings();
        // Every slot starts on fixture record 4. Slots that print another form, such as background
        // or eachJobStartsOnThePrintersOwnPaper, switch to that form's record themselves.
        CurrentRecord = FixtureRecord(4);
    }

    // Each row gives a searched text and the entry index FindPrinterByName must return, or -1 for
    // no match. The rows show that the match ignores case, finds parts of names and ports, and
    // also matches across a name and its port joined by " on ".
    void findPrinterByName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("index");
        QTest::newRow("part of the first name") << "laser" << 0;
        QTest::newRow("any case, in the port") << "LASER ROOM" << 1;
        // Entry 0's name ends in "4" and its port begins with "Office", so "4 on off" can match
        // only the joined text "name on port".
        QTest::newRow("across \" on \"") << "4 on off" << 0;
        // Entry 2's port is empty, so its joined text ends in " on ", which "pdf on " matches.
        QTest::newRow("name on an empty port") << "pdf on " << 2;
        QTest::newRow("a name itself before a port that contains it") << "OFFICE" << 3;
        QTest::newRow("no such printer") << "Kyocera" << -1;
        // An empty name gives -1, although an empty text is contained in every entry.
        QTest::newRow("empty name") << "" << -1;
    }
    void findPrinterByName()
    {
        QFETCH(QString, name);
        QFETCH(int, index);
        QCOMPARE(FindPrinterByName(Printers, name), index);
    }

    // formCode is the form printed. settingsOf is the form whose settings get the printer override
    // and paper. asked is the printer SetUpPrinter must select. paper is the expected PaperSize
    // call in tenths of a millimetre (210 x 99 mm gives 2100 x 990), or an invalid QSize when no
    // paper call may be made.
    void beforePrint_data()
    {
        QTest::addColumn<int>("formCode");
        QTest::addColumn<int>("settingsOf"); // the type whose settings are set
        QTest::addColumn<QString>("override");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QSize>("paper");
        QTest::newRow("main printer, custom paper") << 4 << 4 << "" << 210 << 99 << "Main" << QSize(2100, 990);
        // With an override, the form's own printer is asked for. Zero width and height send no
        // paper size, so the printer keeps its own paper.
        QTest::newRow("form's own printer") << 4 << 4 << "laser" << 0 << 0 << "laser" << QSize();
        // The settings belong to code 4 but code 3 is printed, so neither that override nor that
        // paper may be used; the main printer is asked for and no paper is set.
        QTest::newRow("another form's printer and paper") << 3 << 4 << "laser" << 210 << 99 << "Main" << QSize();
        QTest::newRow("direct debit's own entry")
            << 3 << 3 << "brother" << 100 << 150 << "brother" << QSize(1000, 1500);
        // A width without a height sends no paper size at all.
        QTest::newRow("no height") << 6 << 6 << "" << 210 << 0 << "Main" << QSize();
    }
    // Sets the global PrinterName and one form's settings, then runs SetUpPrinter on a recording
    // canvas. It checks the order of the calls: SelectPrinter first, Portrait second, and at most
    // one PaperSize.
    void beforePrint()
    {
        QFETCH(int, formCode);
        QFETCH(int, settingsOf);
        QFETCH(QString, override);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QString, asked);
        QFETCH(QSize, paper);
        PrinterName = QStringLiteral("Main");
        TFormSettings& entry = FormSettings(ReportTypeOfCode(settingsOf));
        entry.PrinterOverride = override;
        entry.PaperWidth = width;
        entry.PaperHeight = height;

        TRecordingCanvas canvas(Printers);
        SetUpPrinter(canvas, ReportTypeOfCode(formCode));
        QCOMPARE(canvas.Calls.first().Kind, TReportCallKind::SelectPrinter);
        QCOMPARE(canvas.Calls.first().Text, asked);
        QCOMPARE(canvas.Calls.at(1).Kind, TReportCallKind::Portrait);
        const QList<TReportCall> papers = canvas.CallsOf(TReportCallKind::PaperSize);
        // The number of PaperSize calls is checked before their size, so an extra or missing call
        // fails here and not on a wrong size.
        QCOMPARE(papers.size(), paper.isValid() ? 1 : 0);
        if (paper.isValid())
            QCOMPARE(QSize(papers.first().Width, papers.first().Height), paper);
    }

    // First a name that matches, then one that matches nothing, then an empty name. The canvas
    // keeps the printer the first name found, and the Qt canvas leaves the process's printer
    // device as it was.
    void unmatchedPrinterKeepsTheCurrentOne()
    {
        TRecordingCanvas canvas(Printers);
        PrinterName = QStringLiteral("laser");
        SetUpPrinter(canvas, TReportType::Credit);
        // The canvas records the full name of the entry that "laser" matched, not the searched
        // text.
        QCOMPARE(canvas.CurrentPrinter, QStringLiteral("HP LaserJet 4"));
        PrinterName = QStringLiteral("Kyocera");
        SetUpPrinter(canvas, TReportType::Credit);
        PrinterName.clear();
        SetUpPrinter(canvas, TReportType::Credit);
        QCOMPARE(canvas.CurrentPrinter, QStringLiteral("HP LaserJet 4"));

        // The process's printer device likewise stays when nothing matches.
        RPDev().PrinterName = QStringLiteral("kept");
        TQtReportCanvas qtCanvas;
        // A miss is reported by SelectPrinter returning false, and the device's PrinterName set
        // just above must still be there afterwards.
        QVERIFY(!qtCanvas.SelectPrinter(QStringLiteral("no printer has this name")));
        QCOMPARE(RPDev().PrinterName, QStringLiteral("kept"));
        // The name is cleared so the value set for this check does not stay on the device for the
        // test functions that follow.
        RPDev().PrinterName.clear();
    }

    // Runs a whole job on the recording canvas with 210 x 297 paper. After merging repeated kinds,
    // the job must open with SelectPrinter, Portrait, PaperSize and Begin, end with End, and draw
    // at least one text in between.
    void jobSteps()
    {
        FormSettings(TReportType::Credit).PaperWidth = 210;
        FormSettings(TReportType::Credit).PaperHeight = 297;
        TRecordingCanvas canvas(Printers);
        QString error;
        QVERIFY(RunPrintJob(canvas, TReportType::Credit, QDir::tempPath(), error));
        const QList<TReportCallKind> kinds = KindsOf(canvas);
        const QList<TReportCallKind> start{TReportCallKind::SelectPrinter, TReportCallKind::Portrait,
                                           TReportCallKind::PaperSize, TReportCallKind::Begin};
        QCOMPARE(kinds.mid(0, 4), start);
        QCOMPARE(kinds.last(), TReportCallKind::End);
        QVERIFY(!canvas.CallsOf(TReportCallKind::Text).isEmpty());
    }

    // flag is the form's PrintBackground. fileName is the image under img named in FormConfig.
    // drawn says whether exactly one Image call is expected. Both images are written for every
    // row, so the "no such file" and empty-name rows test the lookup itself, not a missing folder.
    void background_data()
    {
        QTest::addColumn<int>("formCode");
        QTest::addColumn<bool>("flag");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<bool>("drawn");
        QTest::newRow("flag on, image present") << 4 << true << "credit.png" << true;
        QTest::newRow("flag off") << 4 << false << "credit.png" << false;
        QTest::newRow("no such file") << 4 << true << "missing.bmp" << false;
        QTest::newRow("no file name") << 4 << true << "" << false;
        QTest::newRow("direct debit's own entry") << 3 << true << "debit.png" << true;
    }
    void background()
    {
        QFETCH(int, formCode);
        QFETCH(bool, flag);
        QFETCH(QString, fileName);
        QFETCH(bool, drawn);
        QTemporaryDir dir;
        WriteImage(dir.path(), QStringLiteral("credit.png"));
        WriteImage(dir.path(), QStringLiteral("debit.png"));
        TFormSettings& entry = FormSettings(ReportTypeOfCode(formCode));
        entry.PrintBackground = flag;
        // FormConfig holds the image file name and the width 190 and height 100 that the expected
        // rectangle below uses from (10, 10).
        entry.FormConfig = {fileName, 190, 100};
        // The other form of the same base point has an image of its own.
        FormSettings(formCode == CodeOf(TReportType::Credit) ? TReportType::Debit : TReportType::Credit).FormConfig = {
            QStringLiteral("other.png"), 50, 50};
        // The offset of 3 and 2 is set to show that the text moves with it and the image does not:
        // the first text's X is the layout's 16.2 plus 3.
        FormSettings(ReportTypeOfCode(formCode)).PrintOffset = {3, 2};
        // The record must match the printed form, because init always sets record 4 and the direct
        // debit row prints code 3.
        CurrentRecord = FixtureRecord(formCode);

        TRecordingCanvas canvas;
        // DrawPage is called directly rather than RunPrintJob, so no printer, paper or Begin calls
        // are recorded, and the image can be the very first call.
        DrawPage(canvas, ReportTypeOfCode(formCode), dir.path());
        const QList<TReportCall> images = canvas.CallsOf(TReportCallKind::Image);
        QCOMPARE(images.size(), drawn ? 1 : 0);
        if (drawn) {
            // At (10, 10) on the sheet whatever the offsets, under the text.
            QCOMPARE(QRectF(QPointF(images[0].X, images[0].Y), QPointF(images[0].X2, images[0].Y2)),
                     QRectF(10, 10, 190, 100));
            QCOMPARE(images[0].ImageSize, QSize(40, 20));
            // The image must come before every text call so that the text is drawn over it.
            QCOMPARE(canvas.Calls.first().Kind, TReportCallKind::Image);
        }
        const QList<TReportCall> texts = canvas.CallsOf(TReportCallKind::Text);
        QCOMPARE(texts.first().Text, QStringLiteral("0000000042"));
        QCOMPARE(texts.first().X, 16.2 + 3);
    }

    // A background of width and height zero is still drawn, as an empty rectangle whose far corner
    // X2, Y2 equals its origin (10, 10). A zero size does not count as "no background".
    void backgroundOfSizeZero()
    {
        QTemporaryDir dir;
        WriteImage(dir.path(), QStringLiteral("credit.png"));
        FormSettings(TReportType::Credit).PrintBackground = true;
        FormSettings(TReportType::Credit).FormConfig = {QStringLiteral("credit.png"), 0, 0};
        TRecordingCanvas canvas;
        DrawPage(canvas, TReportType::Credit, dir.path());
        const QList<TReportCall> images = canvas.CallsOf(TReportCallKind::Image);
        QCOMPARE(images.size(), 1);
        QCOMPARE(QPointF(images[0].X2, images[0].Y2), QPointF(10, 10));
    }

    // An image file that exists but cannot be loaded makes RunPrintJob return false. The error is
    // PrintImageInvalid filled with the file's full path under img, and the job must be aborted
    // before any text is drawn.
    void invalidImageEndsTheJob()
    {
        QTemporaryDir dir;
        WriteNotAnImage(dir.path(), QStringLiteral("credit.bmp"));
        FormSettings(TReportType::Credit).PrintBackground = true;
        FormSettings(TReportType::Credit).FormConfig = {QStringLiteral("credit.bmp"), 190, 100};
        TRecordingCanvas canvas;
        QString error;
        QVERIFY(!RunPrintJob(canvas, TReportType::Credit, dir.path(), error));
        QCOMPARE(error, ResStr(TRes::PrintImageInvalid).arg(dir.filePath(QStringLiteral("img/credit.bmp"))));
        // Nothing of the document is drawn and the page is dropped, not sent.
        QVERIFY(canvas.CallsOf(TReportCallKind::Text).isEmpty());
        // The job ends with Abort and never with End, so a page that has been started is dropped
        // instead of being finished.
        QCOMPARE(KindsOf(canvas).last(), TReportCallKind::Abort);
        QVERIFY(canvas.CallsOf(TReportCallKind::End).isEmpty());
    }

    // Code 10 gives a report type with no document. DrawPage then records nothing, not even a
    // background image.
    void noDocumentTypeDrawsNothing()
    {
        TRecordingCanvas canvas;
        DrawPage(canvas, ReportTypeOfCode(10), QDir::tempPath());
        QVERIFY(canvas.Calls.isEmpty());
    }

    // With no printers installed, PrintForm writes print/0000000042.pdf under the program folder
    // and tells the path in one info box. It disables the action for the job's length, shows a
    // "Report Status" window, and the PDF's words must stand where the credit transfer layout puts
    // them.
    void printFormWritesPdfWithoutPrinters()
    {
        if (!InstalledPrinterEntries().isEmpty())
            QSKIP("This machine has printers; the job would print on one.");
        QTemporaryDir dir;
        FormSettings(TReportType::Credit).PaperWidth = 210;
        FormSettings(TReportType::Credit).PaperHeight = 297;
        TRecordingBoxes boxes;
        QAction action;
        QList<bool> states;
        // Every change of the action appends its enabled state. {false, true} therefore means
        // exactly one switch off and then one switch back on, in that order.
        connect(&action, &QAction::changed, this, [&] { states << action.isEnabled(); });
        QString status;
        // The timer fires only when events are processed. The expected status text therefore
        // relies on PrintForm letting events run while its "Report Status" window is visible; the
        // first label found in that window is read.
        QTimer::singleShot(0, this, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && w->windowTitle() == QStringLiteral("Report Status"))
                    if (auto* label = w->findChild<QLabel*>())
                        status = label->text();
        });

        QVERIFY(PrintForm(TReportType::Credit, dir.path(), boxes, nullptr, &action));

        // The file is named after the fixture record's number, 0000000042, in a print folder under
        // the program folder.
        const QString pdf = dir.filePath(QStringLiteral("print/0000000042.pdf"));
        QVERIFY(QFile::exists(pdf));
        QCOMPARE(boxes.shown.size(), 1);
        QVERIFY(boxes.shown.first().startsWith(QStringLiteral("info: ")));
        // The path as the clerk reads it, without the box's zero-width break marks.
        const QString told = QString(boxes.shown.first()).remove(QChar(0x200B));
        // The box shows the path with the platform's separators, so it is compared after
        // toNativeSeparators.
        QVERIFY2(told.contains(QDir::toNativeSeparators(pdf)), qPrintable(told));
        QCOMPARE(states, (QList<bool>{false, true}));
        QCOMPARE(status, QStringLiteral("Printing page 1"));

        QList<TPdfWord> words;
        QSizeF page;
        QString error;
        QVERIFY2(ReadPdfWords(pdf, words, page, error), qPrintable(error));
        // Every item of the credit transfer form where its layout puts it.
        const QString difference = ComparePdfWithLayout(words, 4, ExpectedLayout(4));
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // The print service does not answer (no cupsd at the tests' socket): the
    // clerk is told so, with the printer set for the form, and where the PDF
    // file went; not that no printer is installed.
    void pdfWhenThePrintServiceDoesNotAnswer_data()
    {
        // mainPrinter is the global PrinterName and formPrinter the credit form's override. text
        // is the resource key the box must use. named is the printer as the box shows it, escaped
        // as rich text so that "<" and ">" appear as &lt; and &gt;.
        QTest::addColumn<QString>("mainPrinter");
        QTest::addColumn<QString>("formPrinter");
        QTest::addColumn<int>("text");
        QTest::addColumn<QString>("named");
        QTest::newRow("the printer of all forms") << "Slow"
                                                  << "" << int(TRes::PrintPdfNoServiceForPrinter) << "Slow";
        // The form's override wins over the main printer, and its name is escaped before it goes
        // into the message.
        QTest::newRow("the form's own printer")
            << "Slow"
            << "Каса <2>" << int(TRes::PrintPdfNoServiceForPrinter) << "Каса &lt;2&gt;";
        // With no printer set at all, the text without a printer name is used.
        QTest::newRow("no printer set") << ""
                                        << "" << int(TRes::PrintPdfNoService) << "";
    }
    void pdfWhenThePrintServiceDoesNotAnswer()
    {
        QFETCH(QString, mainPrinter);
        QFETCH(QString, formPrinter);
        QFETCH(int, text);
        QFETCH(QString, named);
        if (!InstalledPrinterEntries().isEmpty())
            QSKIP("This machine has printers; the job would print on one.");
        QTemporaryDir dir;
        PrinterName = mainPrinter;
        FormSettings(TReportType::Credit).PrinterOverride = formPrinter;
        TRecordingBoxes boxes;

        QVERIFY(PrintForm(TReportType::Credit, dir.path(), boxes, nullptr));

        const QString pdf = dir.filePath(QStringLiteral("print/0000000042.pdf"));
        QVERIFY(QFileInfo(pdf).size() > 0);
        QCOMPARE(boxes.shown.size(), 1);
        // Zero-width break marks are removed and no-break spaces become plain blanks, so the text
        // can be compared with the resource text.
        const QString told = QString(boxes.shown.first()).remove(QChar(0x200B)).replace(QChar::Nbsp, u' ');
        // Takes the resource text up to its first %file%. For a text like "A %printer% B %file% C"
        // this gives "A %printer% B ", and then %printer% is filled with the expected name. The
        // path itself is checked separately as a substring.
        const QString before = ResStr(static_cast<TRes>(text)).section(QStringLiteral("%file%"), 0, 0);
        QVERIFY2(told.startsWith(QStringLiteral("info: ") + QString(before).replace(QLatin1String("%printer%"), named)),
                 qPrintable(told));
        QVERIFY2(told.contains(QDir::toNativeSeparators(pdf)), qPrintable(told));
    }

    void pdfFileIsItsOwnersOnly_data()
    {
        QTest::addColumn<int>("folderBefore"); // mode of an existing print/ folder; 0: none yet
        QTest::addColumn<int>("folderAfter");
        // A new folder must come out 0700, although the umask of 022 set below would let 0755
        // through.
        QTest::newRow("new folder") << 0 << 0700;
        // An owner who opened his folder keeps his choice; the payments in it stay his.
        QTest::newRow("existing open folder, earlier file of the number") << 0755 << 0755;
    }

    // Every payment's names, IBANs and amounts: readable by the owner only,
    // like the store, whatever the umask lets through.
    void pdfFileIsItsOwnersOnly()
    {
        QFETCH(int, folderBefore);
        QFETCH(int, folderAfter);
        if (!InstalledPrinterEntries().isEmpty())
            QSKIP("This machine has printers; the job would print on one.");
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("print"));
        const QString pdf = dir.filePath(QStringLiteral("print/0000000042.pdf"));
        // With umask 022 a file created with default permissions would be 0644, so the 0600
        // expected below shows the job sets the mode itself. The scope guard restores the old
        // umask on every way out of this function, QVERIFY returns included.
        const mode_t umask = ::umask(022);
        auto restore = qScopeGuard([&] { ::umask(umask); });
        // For an existing folder, an earlier 0644 file with the same number is placed there first,
        // so the job must also tighten a file it overwrites, not only one it creates.
        if (folderBefore) {
            QVERIFY(QDir().mkdir(folder));
            QVERIFY(::chmod(QFile::encodeName(folder).constData(), mode_t(folderBefore)) == 0);
            QFile old(pdf);
            QVERIFY(old.open(QIODevice::WriteOnly));
            QVERIFY(::chmod(QFile::encodeName(pdf).constData(), 0644) == 0);
        }
        TRecordingBoxes boxes;

        QVERIFY(PrintForm(TReportType::Credit, dir.path(), boxes, nullptr, nullptr));

        // Returns the permission bits in octal text, for example mode 0600 gives "600", or
        // "missing" when stat fails.
        auto modeOf = [](const QString& path) {
            struct stat st {};
            return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? QString::number(st.st_mode & 07777, 8)
                                                                         : QStringLiteral("missing");
        };
        // QString::number(0700, 8) gives "700", the same form that modeOf returns.
        QCOMPARE(modeOf(folder), QString::number(folderAfter, 8));
        QCOMPARE(modeOf(pdf), QStringLiteral("600"));
        QVERIFY(QFileInfo(pdf).size() > 0);
    }

    // A print/ folder that is a symbolic link, or another account's, is not
    // written into: the payments would land in someone else's folder.
    void pdfFolderThatIsNotTheClerks_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a link to another folder") << "link";
        QTest::newRow("a link to nowhere") << "dangling";
        QTest::newRow("another account's folder") << "foreign";
    }
    // Puts something other than the clerk's own folder at print/. PrintForm must then return
    // false, show one error box naming the folder, enable the action again, and write nothing into
    // the link's target or the other account's folder.
    void pdfFolderThatIsNotTheClerks()
    {
        QFETCH(QString, kind);
        if (!InstalledPrinterEntries().isEmpty())
            QSKIP("This machine has printers; the job would print on one.");
        QTemporaryDir dir;
        QTemporaryDir elsewhere;
        const QString folder = dir.filePath(QStringLiteral("print"));
        const QByteArray name = QFile::encodeName(folder);
        if (kind == QLatin1String("link")) {
            // print becomes a symbolic link to the second temporary folder, whose emptiness is
            // checked at the end.
            QVERIFY(QFile::link(elsewhere.path(), folder));
        } else if (kind == QLatin1String("dangling")) {
            // The link points to a path that does not exist; the entry check at the end shows that
            // no "none" entry was created there either.
            QVERIFY(QFile::link(elsewhere.filePath(QStringLiteral("none")), folder));
        } else {
            // Only root can give a folder to another account.
            if (::geteuid() != 0)
                QSKIP("giving the folder to another account needs root");
            QVERIFY(QDir().mkdir(folder));
            // Gives the folder to user and group 65534, which is not root, the account this branch
            // runs under.
            QVERIFY(::chown(name.constData(), 65534, 65534) == 0);
        }
        TRecordingBoxes boxes;
        QAction action;

        QVERIFY(!PrintForm(TReportType::Credit, dir.path(), boxes, nullptr, &action));

        QCOMPARE(boxes.shown,
                 QStringList{QStringLiteral("error: ")
                             + ResStr(TRes::PrintFolderNotOwn).arg(QDir::toNativeSeparators(folder))});
        QVERIFY(action.isEnabled());
        // For both link cases this shows that the link was not followed. For the foreign case the
        // folder under print is checked as well, just below.
        QCOMPARE(QDir(elsewhere.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
        if (kind == QLatin1String("foreign"))
            QCOMPARE(QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    }

    // A job's paper is its own form's, or else the printer's own: never the
    // paper the job before it asked for.
    void eachJobStartsOnThePrintersOwnPaper()
    {
        // First a credit job with 210 x 99 mm paper is written to credit.pdf. Then the slip form's
        // job is written to slip.pdf on record 5. The second page must be A4 within half a
        // millimetre, and the first page must have the height of 99 mm it asked for.
        QTemporaryDir dir;
        FormSettings(TReportType::Credit).PaperWidth = 210;
        FormSettings(TReportType::Credit).PaperHeight = 99;
        CurrentRecord = FixtureRecord(4);
        const QString first = dir.filePath(QStringLiteral("credit.pdf"));
        QString error;
        {
            // Each canvas lives in its own block, so it is destroyed before the next job starts
            // and before either file is read.
            TQtReportCanvas canvas(first);
            QVERIFY2(RunPrintJob(canvas, TReportType::Credit, dir.path(), error), qPrintable(error));
        }
        CurrentRecord = FixtureRecord(5);
        const QString second = dir.filePath(QStringLiteral("slip.pdf"));
        {
            TQtReportCanvas canvas(second);
            QVERIFY2(RunPrintJob(canvas, TReportType::Vnosna, dir.path(), error), qPrintable(error));
        }
        const QSizeF a4 = QPageSize(QPageSize::A4).size(QPageSize::Millimeter);
        const QSizeF page = PdfPageSize(second);
        // A tolerance of 0.5 mm absorbs the rounding between the PDF's page units and whole
        // millimetres.
        QVERIFY2(std::abs(page.width() - a4.width()) < 0.5 && std::abs(page.height() - a4.height()) < 0.5,
                 qPrintable(QStringLiteral("%1 x %2 mm").arg(page.width()).arg(page.height())));
        QVERIFY(std::abs(PdfPageSize(first).height() - 99) < 0.5);
    }

    // The box telling where the page went shows the file's path whole: on one
    // line where it fits, else broken only after a folder separator, never at
    // a blank, and no line wider than the box.
    void pdfMessageShowsThePathWhole_data()
    {
        // Both folders give long paths: one with blanks where a break would be tempting, and one
        // deep enough to need several lines.
        QTest::addColumn<QString>("folder");
        QTest::newRow("blanks") << "Счетоводство на фирмата/Платежни документи 2024";
        QTest::newRow("deep") << "Счетоводство на фирмата/Платежни документи/2026 година/Декември/Каса в централата/"
                                 "Нареждания за кредитен превод";
    }

    // Uses the real Qt message boxes. The handler given to OnceShown shows the box, reads the
    // lines of its text label and accepts it, so PrintForm can go on.
    void pdfMessageShowsThePathWhole()
    {
        QFETCH(QString, folder);
        if (!InstalledPrinterEntries().isEmpty())
            QSKIP("This machine has printers; the job would print on one.");
        QTemporaryDir dir;
        const QString programDir = dir.filePath(folder);
        QVERIFY(QDir().mkpath(programDir));
        TQtMessageBoxes boxes;
        QStringList lines;
        OnceShown<QMessageBox>([&](QMessageBox& box) {
            box.show();
            // qt_msgbox_label is the object name QMessageBox gives its text label. If it is not
            // found, lines stays empty and the search for the path below fails.
            auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            if (label)
                lines = ShownLines(*label);
            box.accept();
        });

        QVERIFY(PrintForm(TReportType::Credit, programDir, boxes, nullptr));

        const QString path = QDir::toNativeSeparators(PdfPathOfJob(programDir));
        const QString shown = lines.join(QLatin1Char('|'));
        QVERIFY2(!shown.contains(QLatin1String("(cut off)")), qPrintable(shown));
        // The lines from the one where the path begins give the path, each
        // but the last ending at a separator.
        const qsizetype first = std::find_if(lines.cbegin(), lines.cend(),
                                             [&](const QString& line) { return line.startsWith(path.left(8)); })
            - lines.cbegin();
        QVERIFY2(first < lines.size(), qPrintable(shown));
        QString joined;
        // Joins lines from the path's first line until the joined text is as long as the path.
        // Before each further line the text so far must end with a separator, so "/a/b/" followed
        // by "c.pdf" passes, while a break at a blank fails.
        for (qsizetype i = first; i < lines.size() && joined.size() < path.size(); ++i) {
            if (!joined.isEmpty())
                QVERIFY2(joined.endsWith(QDir::separator()), qPrintable(shown));
            joined += lines[i];
        }
        QCOMPARE(joined, path);
    }

    // The unreadable background again, now through PrintForm. It must return false, show exactly
    // one error box with the image's path, enable the action again, and leave no PDF behind.
    void printFormReportsAFailedJob()
    {
        if (!InstalledPrinterEntries().isEmpty())
            QSKIP("This machine has printers; the job would print on one.");
        QTemporaryDir dir;
        WriteNotAnImage(dir.path(), QStringLiteral("credit.bmp"));
        FormSettings(TReportType::Credit).PrintBackground = true;
        FormSettings(TReportType::Credit).FormConfig = {QStringLiteral("credit.bmp"), 190, 100};
        TRecordingBoxes boxes;
        QAction action;

        QVERIFY(!PrintForm(TReportType::Credit, dir.path(), boxes, nullptr, &action));

        QCOMPARE(boxes.shown.size(), 1);
        QCOMPARE(boxes.shown.first(),
                 QStringLiteral("error: ")
                     + ResStr(TRes::PrintImageInvalid).arg(dir.filePath(QStringLiteral("img/credit.bmp"))));
        QVERIFY(action.isEnabled());
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("print/0000000042.pdf"))));
    }
};

QTEST_MAIN(TestPrintJob)
#include "tst_printjob.moc"
