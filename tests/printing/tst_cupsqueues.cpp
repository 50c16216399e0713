// Printing through real CUPS queues: the tests' own cupsd (scripts/cups-server.sh,
// reached through CUPS_SERVER) with cups-pdf queues that write each printed page
// into KELVARON_CUPS_DIR/out/<queue>. The page that reaches the queue must be
// portrait, on the paper asked for, with every character where the PDF file
// of a machine without printers puts it; a queue that does not take the job
// must say so.

#include "LayoutCheck.h"
#include "PrinterSelect.h"
#include "RecordingBoxes.h"
#include "ReportCanvasQt.h"
#include "uPrintJob.h"
#include "uPrinting.h"
#include "uResources.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cups/cups.h>

#include <cmath>

#include <signal.h>

namespace {

// Characters of the queue's page may lie this far from the PDF file's.
constexpr double Tolerance = 0.2;
// The paper CUPS writes may differ from the one asked for by rounding only.
constexpr double PaperTolerance = 0.05;

const QString CupsDir = qEnvironmentVariable("KELVARON_CUPS_DIR");

QDir OutputOf(const QString& queue)
{
    return QDir(CupsDir + QStringLiteral("/out/") + queue);
}

void ClearOutputs()
{
    const QStringList queues = QDir(CupsDir + QStringLiteral("/out")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& queue : queues)
        for (const QString& file : OutputOf(queue).entryList(QDir::Files))
            OutputOf(queue).remove(file);
}

// Jobs of the queue that CUPS knows, done or not.
int JobCount(const QString& queue)
{
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.toUtf8().constData(), 0, CUPS_WHICHJOBS_ALL);
    cupsFreeJobs(count, jobs);
    return std::max(count, 0);
}

bool NoActiveJobs(const QString& queue)
{
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.toUtf8().constData(), 0, CUPS_WHICHJOBS_ACTIVE);
    cupsFreeJobs(count, jobs);
    return count <= 0;
}

// The page that the queue's cups-pdf wrote, once the queue has finished it.
QString PrintedPage(const QString& queue)
{
    QString page;
    (void)QTest::qWaitFor(
        [&] {
            const QStringList files = OutputOf(queue).entryList({QStringLiteral("*.pdf")}, QDir::Files);
            if (files.size() == 1 && NoActiveJobs(queue))
                page = OutputOf(queue).filePath(files.first());
            return !page.isEmpty();
        },
        30000);
    return page;
}

// The attributes of the queue's latest job, as cupsd recorded them, each
// with its values.
QHash<QString, QStringList> LatestJobAttributes(const QString& queue)
{
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.toUtf8().constData(), 0, CUPS_WHICHJOBS_ALL);
    int latest = 0;
    for (int i = 0; i < count; ++i)
        latest = std::max(latest, jobs[i].id);
    cupsFreeJobs(count, jobs);
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "all");
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/jobs/%d", latest);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
    ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    QHash<QString, QStringList> attributes;
    for (ipp_attribute_t* attribute = ippFirstAttribute(response); attribute; attribute = ippNextAttribute(response)) {
        const QString name = QString::fromUtf8(ippGetName(attribute));
        if (name.isEmpty() || attributes.contains(name))
            continue;
        QStringList& values = attributes[name];
        for (int i = 0; i < ippGetCount(attribute); ++i)
            values << QString::fromUtf8(ippGetString(attribute, i, nullptr));
    }
    ippDelete(response);
    return attributes;
}

bool RunLpadmin(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("lpadmin"), arguments);
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Whether the process runs; one that has ended but is not yet reaped does not.
bool Alive(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray fields = stat.readAll();
    return !fields.mid(fields.lastIndexOf(')') + 2, 1).startsWith('Z');
}

// Runs the tests' cupsd script with the action on the tests' server.
bool RunCupsServer(const QString& action)
{
    QProcess process;
    process.start(QStringLiteral("bash"),
                  {QStringLiteral(KELVARON_SOURCE_DIR "/scripts/cups-server.sh"), action, CupsDir});
    return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

QString DeviceOf(const QString& queue)
{
    QProcess process;
    process.start(QStringLiteral("lpstat"), {QStringLiteral("-v"), queue});
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput()).section(QStringLiteral(": "), 1).trimmed();
}

// The page of the document as the PDF file of a machine without printers
// has it, on the same paper.
QString FallbackPage(int type, const QString& folder)
{
    const QString file = QDir(folder).filePath(QStringLiteral("fallback-%1.pdf").arg(type));
    const TPrinterDevice device = RPDev();
    TQtReportCanvas canvas(file);
    QString error;
    if (!RunPrintJob(canvas, ReportTypeOfCode(type), folder, error))
        qWarning("%s", qPrintable(error));
    RPDev() = device;
    return file;
}

// Every glyph of the fallback page has one on the queue's page within the
// tolerance, and the queue's page has no others. Empty when so. The queue's
// fonts are re-encoded, so glyphs compare by their places only; a place
// holds one character, the next one lies more than a millimetre away.
QString CompareGlyphPlaces(const QList<TPdfChar>& printed, const QList<TPdfChar>& fallback)
{
    QList<bool> used(printed.size(), false);
    for (const TPdfChar& wanted : fallback) {
        if (wanted.Ch.isSpace())
            continue; // Ghostscript draws no blanks
        qsizetype found = -1;
        for (qsizetype i = 0; i < printed.size() && found < 0; ++i)
            if (!used[i] && std::abs(printed[i].X - wanted.X) <= Tolerance
                && std::abs(printed[i].Y - wanted.Y) <= Tolerance)
                found = i;
        if (found < 0) {
            const auto nearest = std::min_element(printed.cbegin(), printed.cend(), [&](const auto& a, const auto& b) {
                return std::hypot(a.X - wanted.X, a.Y - wanted.Y) < std::hypot(b.X - wanted.X, b.Y - wanted.Y);
            });
            return QStringLiteral("\"%1\" at (%2, %3) is not on the printed page; the nearest glyph is at (%4, %5)")
                .arg(wanted.Ch)
                .arg(wanted.X, 0, 'f', 2)
                .arg(wanted.Y, 0, 'f', 2)
                .arg(nearest == printed.cend() ? 0 : nearest->X, 0, 'f', 2)
                .arg(nearest == printed.cend() ? 0 : nearest->Y, 0, 'f', 2);
        }
        used[found] = true;
    }
    // Ghostscript draws some glyphs of the small font twice, a few
    // hundredths of a millimetre apart: one place.
    for (qsizetype i = 0; i < printed.size(); ++i)
        for (qsizetype j = 0; j < printed.size() && !used[i]; ++j)
            if (used[j] && std::abs(printed[i].X - printed[j].X) < 0.1 && std::abs(printed[i].Y - printed[j].Y) < 0.1)
                used[i] = true;
    for (qsizetype i = 0; i < printed.size(); ++i)
        if (!used[i])
            return QStringLiteral("a glyph at (%1, %2) is printed but not on the PDF page")
                .arg(printed[i].X, 0, 'f', 2)
                .arg(printed[i].Y, 0, 'f', 2);
    return {};
}

// One error box, naming the queue and the reason.
void CheckErrorBox(const TRecordingBoxes& boxes, const QString& queue, const QString& reason)
{
    QCOMPARE(boxes.shown.size(), 1);
    const QString& shown = boxes.shown.first();
    QVERIFY2(shown.startsWith(QStringLiteral("error: ")) && shown.contains(queue) && shown.contains(reason),
             qPrintable(shown));
}

QString DescribeSize(const QSizeF& size)
{
    return QStringLiteral("%1 x %2 mm").arg(size.width(), 0, 'f', 2).arg(size.height(), 0, 'f', 2);
}

// A4 as cups-pdf's PPD has it, in whole points.
const QSizeF A4 = QSizeF(595, 842) * pdfwords::PtToMM;
const QSizeF Letter = QPageSize(QPageSize::Letter).size(QPageSize::Millimeter);

} // namespace

class TestCupsQueues : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // Prints the document of the type on the printer set as the one for all
    // forms, as F12 does; checks the page the queue wrote against the PDF file.
    void PrintAndCompare(int type, const QString& printer, const QString& queue, int width, int height,
                         const QSizeF& paper)
    {
        ClearOutputs();
        PrinterName = printer;
        TFormSettings& form = FormSettings(ReportTypeOfCode(type));
        form.PaperWidth = width;
        form.PaperHeight = height;
        CurrentRecord = FixtureRecord(type);
        TRecordingBoxes boxes;
        QAction action;

        QVERIFY(PrintForm(ReportTypeOfCode(type), m_dir.path(), boxes, nullptr, &action));

        QVERIFY2(boxes.shown.isEmpty(), qPrintable(boxes.shown.join(QLatin1Char('\n'))));
        QVERIFY(action.isEnabled());
        const QString page = PrintedPage(queue);
        QVERIFY2(!page.isEmpty(), qPrintable(QStringLiteral("no page from the queue ") + queue));

        QList<TPdfChar> printed;
        QList<TPdfChar> fallback;
        QSizeF printedSize;
        QSizeF fallbackSize;
        QString error;
        QVERIFY2(ReadPdfChars(page, printed, printedSize, error), qPrintable(error));
        QVERIFY2(ReadPdfChars(FallbackPage(type, m_dir.path()), fallback, fallbackSize, error), qPrintable(error));
        // Portrait on the paper asked for: not turned, sides not swapped.
        QVERIFY2(std::abs(printedSize.width() - paper.width()) < PaperTolerance
                     && std::abs(printedSize.height() - paper.height()) < PaperTolerance,
                 qPrintable(DescribeSize(printedSize) + QStringLiteral(" printed, asked for ") + DescribeSize(paper)));
        QVERIFY(fallback.size() > 30);
        const QString difference = CompareGlyphPlaces(printed, fallback);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        // Nothing drawn besides the text: no frame around the form.
        int paths = -1;
        QVERIFY2(CountPdfPaths(page, paths, error), qPrintable(error));
        QCOMPARE(paths, 0);
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!CupsDir.isEmpty(), "KELVARON_CUPS_DIR is not set: run through ctest");
        QFile unavailable(CupsDir + QStringLiteral("/unavailable"));
        if (unavailable.open(QIODevice::ReadOnly)) {
            const QByteArray reason = "no cupsd for the tests: " + unavailable.readAll().trimmed();
            if (qEnvironmentVariable("CI") == QLatin1String("true"))
                QFAIL(reason.constData());
            QSKIP(reason.constData());
        }
        QVERIFY2(QFile::exists(qEnvironmentVariable("CUPS_SERVER")), "the tests' cupsd is not running");
        QVERIFY(m_dir.isValid());
    }

    void init()
    {
        ClearOutputs();
        ResetPrintSettings();
        RPDev() = TPrinterDevice{};
    }

    void eachTypeOnTheQueues_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("printer");
        QTest::addColumn<QString>("queue");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QSizeF>("paper");
        QTest::newRow("order-receipt, plain queue") << 1 << "kelvaron-plain"
                                                    << "Kelvaron-Plain" << 0 << 0 << A4;
        QTest::newRow("budget order, by the location, queue's own paper") << 2 << "desk on счетоводство"
                                                                          << "Kelvaron-Desk" << 0 << 0 << Letter;
        QTest::newRow("direct debit, landscape by default") << 3 << "LANDSCAPE"
                                                            << "Kelvaron-Landscape" << 0 << 0 << A4;
        QTest::newRow("credit transfer, custom paper, landscape by default")
            << 4 << "landscape"
            << "Kelvaron-Landscape" << 210 << 99 << QSizeF(210, 99);
        QTest::newRow("deposit slip, custom paper, by the location")
            << 5 << "стая 2"
            << "Kelvaron-Desk" << 148 << 160 << QSizeF(148, 160);
        QTest::newRow("four-line deposit slip, landscape by default") << 6 << "kelvaron-landscape on"
                                                                      << "Kelvaron-Landscape" << 0 << 0 << A4;
    }
    void eachTypeOnTheQueues()
    {
        QFETCH(int, type);
        QFETCH(QString, printer);
        QFETCH(QString, queue);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QSizeF, paper);
        PrintAndCompare(type, printer, queue, width, height, paper);
    }

    // Queue defaults that would turn, shrink, mirror, frame, label or skip the
    // page: the job asks for one page 1:1 on one sheet, whatever they say.
    void queueDefaultsLeaveTheSheet_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("queue");
        QTest::newRow("two pages a sheet") << 1 << "Kelvaron-TwoUp";
        QTest::newRow("mirrored") << 2 << "Kelvaron-Mirror";
        QTest::newRow("even pages only") << 3 << "Kelvaron-EvenPages";
        QTest::newRow("from page two") << 4 << "Kelvaron-PageTwo";
        QTest::newRow("booklet") << 5 << "Kelvaron-Booklet";
        QTest::newRow("border around each page") << 6 << "Kelvaron-Border";
        QTest::newRow("page label") << 1 << "Kelvaron-Label";
        QTest::newRow("fit to the page, centred") << 4 << "Kelvaron-Fitting";
        QTest::newRow("scaled, landscape, reverse order") << 5 << "Kelvaron-Scaling";
        QTest::newRow("banner sheet before each job") << 6 << "Kelvaron-Banner";
        QTest::newRow("two-sided") << 4 << "Kelvaron-Duplex";
    }
    void queueDefaultsLeaveTheSheet()
    {
        QFETCH(int, type);
        QFETCH(QString, queue);
        PrintAndCompare(type, queue, queue, 0, 0, A4);
        // No banner sheet uses up a form, and a second copy is not printed on
        // the back of the first; the copies stay the queue's.
        const QHash<QString, QStringList> job = LatestJobAttributes(queue);
        const QStringList sheets = job.value(QStringLiteral("job-sheets"));
        QVERIFY2(!sheets.isEmpty() && sheets.count(QStringLiteral("none")) == sheets.size(),
                 qPrintable(sheets.join(QLatin1Char(','))));
        // (cupsd records no sides for a queue whose printer has only one)
        const QStringList sides = job.value(QStringLiteral("sides"));
        QVERIFY2(sides.isEmpty() || sides == QStringList{"one-sided"}, qPrintable(sides.join(QLatin1Char(','))));
        QCOMPARE(job.value(QStringLiteral("copies")), QStringList());
    }

    // The queue named as the form's printer prints, though one listed before
    // it has that name in its location; a name that only a location holds
    // still chooses by the location.
    void queueOfTheNamedPrinter_data()
    {
        QTest::addColumn<QString>("printer");
        QTest::addColumn<QString>("queue");
        QTest::addColumn<QString>("other");
        QTest::newRow("the queue's own name") << "Reception"
                                              << "Reception"
                                              << "OfficeLaser";
        QTest::newRow("the name in another case") << "reception"
                                                  << "Reception"
                                                  << "OfficeLaser";
        QTest::newRow("part of a location") << "reception desk"
                                            << "OfficeLaser"
                                            << "Reception";
    }
    void queueOfTheNamedPrinter()
    {
        QFETCH(QString, printer);
        QFETCH(QString, queue);
        QFETCH(QString, other);
        FormSettings(TReportType::Budget).PrinterOverride = printer;
        PrintAndCompare(2, QStringLiteral("kelvaron-plain"), queue, 0, 0, A4);
        QVERIFY(OutputOf(other).entryList(QDir::Files).isEmpty());
    }

    // The largest amount's words run far past the width of the row: they are
    // printed whole, every glyph inside the sheet.
    void largestAmountInWords_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("order-receipt") << 1;
        QTest::newRow("deposit slip") << 5;
        QTest::newRow("four-line deposit slip, its total") << 6;
    }
    void largestAmountInWords()
    {
        QFETCH(int, type);
        const QString queue = QStringLiteral("Kelvaron-Plain");
        PrinterName = queue;
        constexpr double Largest = 9999999999.99;
        CurrentRecord = FixtureRecordWithAmount(type, Largest);
        TRecordingBoxes boxes;
        QVERIFY(PrintForm(ReportTypeOfCode(type), m_dir.path(), boxes, nullptr));
        QVERIFY2(boxes.shown.isEmpty(), qPrintable(boxes.shown.join(QLatin1Char('\n'))));
        const QString page = PrintedPage(queue);
        QVERIFY2(!page.isEmpty(), "no page from the queue");

        QList<TPdfWord> words;
        QSizeF size;
        QString error;
        QVERIFY2(ReadPdfWords(page, words, size, error), qPrintable(error));
        QString row;
        const double baseline = Origin(type).y() + 34;
        for (const TPdfWord& word : words) {
            QVERIFY2(word.XMin >= 0 && word.XMax <= size.width() && word.YMin >= 0 && word.YMax <= size.height(),
                     qPrintable(QStringLiteral("\"%1\" reaches past the sheet: %2 to %3 mm of %4")
                                    .arg(word.Text)
                                    .arg(word.XMin)
                                    .arg(word.XMax)
                                    .arg(size.width())));
            if (word.YMin < baseline && word.YMax > baseline)
                row += word.Text;
        }
        // The queue's fonts are re-encoded: each character stands as a code
        // of its own, the same one wherever it recurs.
        const QString text = AmountToDigitWords(Largest).remove(QLatin1Char(' '));
        QCOMPARE(row.size(), text.size());
        QHash<QChar, QChar> codeOf;
        QHash<QChar, QChar> charOf;
        for (qsizetype i = 0; i < text.size(); ++i) {
            QVERIFY2(codeOf.value(text[i], row[i]) == row[i] && charOf.value(row[i], text[i]) == text[i],
                     qPrintable(QStringLiteral("character %1 of the words differs").arg(i)));
            codeOf.insert(text[i], row[i]);
            charOf.insert(row[i], text[i]);
        }
    }

    // A custom paper of one form stays with that form: the next job, on
    // another printer without a paper of its own, gets that printer's paper.
    void paperOfTheChosenPrinter()
    {
        FormSettings(TReportType::Credit).PrinterOverride = QStringLiteral("plain");
        FormSettings(TReportType::Credit).PaperWidth = 210;
        FormSettings(TReportType::Credit).PaperHeight = 99;
        CurrentRecord = FixtureRecord(4);
        TRecordingBoxes boxes;
        QVERIFY(PrintForm(TReportType::Credit, m_dir.path(), boxes, nullptr));
        QVERIFY(!PrintedPage(QStringLiteral("Kelvaron-Plain")).isEmpty());

        PrintAndCompare(5, QStringLiteral("desk"), QStringLiteral("Kelvaron-Desk"), 0, 0, Letter);
    }

    void refusedJob_data()
    {
        QTest::addColumn<QString>("printer");
        QTest::addColumn<QString>("queue");
        QTest::addColumn<QString>("reason");
        QTest::newRow("queue rejects jobs") << "refusing"
                                            << "Kelvaron-Refusing"
                                            << "опашката не приема задания (Няма хартия)";
        QTest::newRow("queue stopped") << "stopped"
                                       << "Kelvaron-Stopped"
                                       << "опашката е спряна (Капакът е отворен)";
    }
    void refusedJob()
    {
        QFETCH(QString, printer);
        QFETCH(QString, queue);
        QFETCH(QString, reason);
        PrinterName = printer;
        const int jobs = JobCount(queue);
        TRecordingBoxes boxes;
        QAction action;

        QVERIFY(!PrintForm(TReportType::Credit, m_dir.path(), boxes, nullptr, &action));

        CheckErrorBox(boxes, queue, reason);
        QVERIFY(action.isEnabled());
        QCOMPARE(JobCount(queue), jobs);
        QVERIFY(OutputOf(queue).entryList(QDir::Files).isEmpty());
    }

    // The queue took the job but its printer failed: the job is aborted, or
    // the queue stops and the job would wait there unseen; either way the
    // clerk is told and no job stays behind to print later.
    void failedJob_data()
    {
        QTest::addColumn<QString>("printer");
        QTest::addColumn<QString>("queue");
        QTest::addColumn<QString>("reason");
        QTest::newRow("queue aborts the job") << "failing"
                                              << "Kelvaron-Failing"
                                              << "заданието е прекъснато";
        QTest::newRow("queue stops") << "halting"
                                     << "Kelvaron-Halting"
                                     << "опашката е спряна";
    }
    void failedJob()
    {
        QFETCH(QString, printer);
        QFETCH(QString, queue);
        QFETCH(QString, reason);
        PrinterName = printer;
        TRecordingBoxes boxes;
        QAction action;

        QVERIFY(!PrintForm(TReportType::Credit, m_dir.path(), boxes, nullptr, &action));

        CheckErrorBox(boxes, queue, reason);
        QVERIFY2(boxes.shown.first().contains(QStringLiteral("Няма връзка с принтера")),
                 qPrintable(boxes.shown.first()));
        QVERIFY(action.isEnabled());
        QVERIFY(NoActiveJobs(queue));
    }

    // The queue holds the job until someone releases it: the clerk is told
    // where it waits, not that it failed, and it prints once when released.
    void heldJob()
    {
        const QString queue = QStringLiteral("Kelvaron-Holding");
        PrinterName = queue;
        CurrentRecord = FixtureRecord(3);
        TRecordingBoxes boxes;
        QAction action;

        QVERIFY(PrintForm(TReportType::Debit, m_dir.path(), boxes, nullptr, &action));

        QCOMPARE(boxes.shown.size(), 1);
        const QString& shown = boxes.shown.first();
        QVERIFY2(shown.startsWith(QStringLiteral("info: ")) && shown.contains(queue)
                     && shown.contains(QStringLiteral("освободен")),
                 qPrintable(shown));
        QVERIFY(action.isEnabled());
        cups_job_t* jobs = nullptr;
        const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.toUtf8().constData(), 0, CUPS_WHICHJOBS_ACTIVE);
        const int held = count == 1 && jobs[0].state == IPP_JSTATE_HELD ? jobs[0].id : 0;
        cupsFreeJobs(count, jobs);
        QVERIFY2(held > 0, "the job does not wait held on the queue");
        QVERIFY(OutputOf(queue).entryList(QDir::Files).isEmpty());

        QProcess release;
        release.start(QStringLiteral("lp"),
                      {QStringLiteral("-i"), QString::number(held), QStringLiteral("-H"), QStringLiteral("resume")});
        QVERIFY(release.waitForFinished(10000) && release.exitCode() == 0);
        QVERIFY(!PrintedPage(queue).isEmpty());
    }

    // The print server stops while its printer prints the job: the job stays
    // in the server's spool and prints when the server is back, so the clerk
    // is told that its fate is unknown, not that it failed.
    void serverStopsDuringTheJob()
    {
        const QString queue = QStringLiteral("Kelvaron-Slow");
        const QString cupsd = CupsDir + QStringLiteral("/cupsd.pid");
        auto restart = qScopeGuard([] { RunCupsServer(QStringLiteral("restart")); });
        PrinterName = queue;
        CurrentRecord = FixtureRecord(4);
        TRecordingBoxes boxes;
        QAction action;
        cupsCancelJob2(CUPS_HTTP_DEFAULT, queue.toUtf8().constData(), CUPS_JOBID_ALL, 0);
        QDir tmp(CupsDir + QStringLiteral("/tmp"));
        for (const QString& file : tmp.entryList({QStringLiteral("slow-*")}, QDir::Files))
            tmp.remove(file);
        // Once the printer has begun the job, the server ends.
        QTimer stopper;
        connect(&stopper, &QTimer::timeout, this, [&] {
            if (tmp.entryList({QStringLiteral("slow-*")}, QDir::Files).isEmpty())
                return;
            stopper.stop();
            QFile pidFile(cupsd);
            QVERIFY(pidFile.open(QIODevice::ReadOnly));
            const pid_t pid = pidFile.readAll().trimmed().toInt();
            QVERIFY(pid > 0 && ::kill(pid, SIGTERM) == 0);
            QVERIFY(QTest::qWaitFor([&] { return !Alive(pid); }, 10000));
        });
        stopper.start(20);

        QVERIFY(!PrintForm(TReportType::Credit, m_dir.path(), boxes, nullptr, &action));

        QVERIFY2(!stopper.isActive(), "the job ended before the server was stopped");
        QCOMPARE(boxes.shown,
                 QStringList{QStringLiteral("error: ")
                             + ResStr(TRes::PrintJobFateUnknown).replace(QLatin1String("%queue%"), queue)});
        QVERIFY(action.isEnabled());
        // Back again, the server still has the job.
        restart.dismiss();
        QVERIFY(RunCupsServer(QStringLiteral("restart")));
        QVERIFY(!NoActiveJobs(queue));
        cupsCancelJob2(CUPS_HTTP_DEFAULT, queue.toUtf8().constData(), CUPS_JOBID_ALL, 0);
    }

    // The queue of the previous job is gone: its name stays the current
    // printer, and the job says the queue is no more.
    void vanishedQueue()
    {
        const QString queue = QStringLiteral("Kelvaron-Vanishing");
        QVERIFY(RunLpadmin({QStringLiteral("-p"), queue, QStringLiteral("-E"), QStringLiteral("-v"),
                            DeviceOf(QStringLiteral("Kelvaron-Plain")), QStringLiteral("-P"),
                            QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd")}));
        PrinterName = QStringLiteral("vanishing");
        CurrentRecord = FixtureRecord(4);
        TRecordingBoxes boxes;
        QAction action;
        QVERIFY2(PrintForm(TReportType::Credit, m_dir.path(), boxes, nullptr, &action),
                 qPrintable(boxes.shown.join(QLatin1Char('\n'))));
        QVERIFY(RunLpadmin({QStringLiteral("-x"), queue}));
        ClearOutputs();

        QVERIFY(!PrintForm(TReportType::Credit, m_dir.path(), boxes, nullptr, &action));

        CheckErrorBox(boxes, queue, QStringLiteral("няма такава опашка"));
        QVERIFY(action.isEnabled());
        QVERIFY(OutputOf(QStringLiteral("Kelvaron-Plain")).entryList(QDir::Files).isEmpty());
    }

    // No printer matches and the system has no default: the clerk is told.
    void noPrinterToPrintOn()
    {
        PrinterName = QStringLiteral("no queue has this name");
        TRecordingBoxes boxes;
        QAction action;
        QVERIFY(!PrintForm(TReportType::Credit, m_dir.path(), boxes, nullptr, &action));
        CheckErrorBox(boxes, QStringLiteral("no queue has this name"), QStringLiteral("принтер по подразбиране"));
        QVERIFY(action.isEnabled());
    }
};

QTEST_MAIN(TestCupsQueues)
#include "tst_cupsqueues.moc"
