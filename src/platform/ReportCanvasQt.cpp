#include "ReportCanvasQt.h"

#include "CupsQueues.h"
#include "PrinterSelect.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPrinterInfo>

#include <cmath>

namespace {

const QString JobTitle = QStringLiteral("ReportPrinter Report");

// How long a job is followed on its queue before it counts as the queue's.
constexpr int JobWaitMs = 10000;

QString PrinterError(const QString& queue, const QString& reason)
{
    return QStringLiteral("Принтерът „%1“ не отпечата документа: %2.").arg(queue, reason);
}

// The paper's name for CUPS: a custom size in exact millimetres (as points
// it would lose up to a fifth of a millimetre), a known one by its key.
QByteArray CupsPaper(const QPageSize& paper)
{
    if (paper.id() != QPageSize::Custom)
        return paper.key().toUtf8();
    const QSizeF mm = paper.definitionSize();
    return QStringLiteral("Custom.%1x%2mm").arg(mm.width()).arg(mm.height()).toUtf8();
}

// Every job asks for its orientation (by both names: a queue's old landscape
// default turns the page too) and, when the form has one, its paper,
// whatever the queue's defaults. PageSize serves queues with a PPD, media
// the driverless ones. The page is laid 1:1 from the sheet's top-left
// corner: Qt's PDF page is a whole number of points, a little larger or
// smaller than the paper, and must be neither scaled nor centred. Nor may a
// queue's defaults put it two to a sheet or into a booklet, mirror it, frame
// or label it, or leave out its one page, put a banner sheet before it (one
// pre-printed form lost a job) or a second copy on its back. How many copies
// stays the queue's.
TJobOptions JobOptions(const TPrinterDevice& device)
{
    const bool landscape = device.Orientation == QPageLayout::Landscape;
    TJobOptions options{{"orientation-requested", landscape ? "4" : "3"},
                        {"landscape", landscape ? "true" : "false"},
                        {"print-scaling", "none"},
                        {"fit-to-page", "false"},
                        {"position", "top-left"},
                        {"number-up", "1"},
                        {"number-up-layout", "lrtb"},
                        {"booklet", "off"},
                        {"mirror", "false"},
                        {"page-border", "none"},
                        {"page-label", ""},
                        {"page-set", "all"},
                        {"page-ranges", "1"},
                        {"job-sheets", "none"},
                        {"sides", "one-sided"}};
    if (device.Paper) {
        const QByteArray paper = CupsPaper(*device.Paper);
        options.append({"PageSize", paper});
        options.append({"media", paper});
    }
    return options;
}

} // namespace

TQtReportCanvas::TQtReportCanvas(const QString& pdfFile)
    : m_pdfFile(pdfFile)
    , m_printer(QPrinter::HighResolution)
{
}

TQtReportCanvas::~TQtReportCanvas()
{
    if (m_painter.isActive())
        AbortDoc();
}

bool TQtReportCanvas::SelectPrinter(const QString& name)
{
    // A job starts on the printer's own paper, never on the one the job
    // before it asked for.
    RPDev().Paper.reset();
    m_asked = name;
    const QList<TPrinterEntry> printers = InstalledPrinterEntries();
    const int index = FindPrinterByName(printers, name);
    if (index < 0)
        return false;
    RPDev().PrinterName = printers[index].Name;
    return true;
}

void TQtReportCanvas::SetOrientationPortrait()
{
    RPDev().Orientation = QPageLayout::Portrait;
}

bool TQtReportCanvas::SetPaperSize(int paperCode, double width, double height)
{
    if (paperCode != 0 || width <= 0 || height <= 0)
        return false;
    // The driver takes whole tenths of a millimetre.
    const QSizeF size(std::round(width * 10) / 10, std::round(height * 10) / 10);
    if (m_pdfFile.isEmpty()) {
        const QPrinterInfo info = RPDev().PrinterName.isEmpty() ? QPrinterInfo::defaultPrinter()
                                                                : QPrinterInfo::printerInfo(RPDev().PrinterName);
        if (!info.isNull()) {
            // A size the printer knows by name is taken as that paper.
            const QList<QPageSize> known = info.supportedPageSizes();
            for (const QPageSize& paper : known) {
                const QSizeF mm = paper.size(QPageSize::Millimeter);
                if (std::abs(mm.width() - size.width()) < 0.5 && std::abs(mm.height() - size.height()) < 0.5) {
                    RPDev().Paper = paper;
                    return true;
                }
            }
            if (!info.supportsCustomPageSizes())
                return false;
            const QSizeF least = info.minimumPhysicalPageSize().size(QPageSize::Millimeter);
            const QSizeF most = info.maximumPhysicalPageSize().size(QPageSize::Millimeter);
            if (!least.isEmpty() && (size.width() < least.width() || size.height() < least.height()))
                return false;
            if (!most.isEmpty() && (size.width() > most.width() || size.height() > most.height()))
                return false;
        }
    }
    RPDev().Paper = QPageSize(size, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    return true;
}

bool TQtReportCanvas::BeginDoc(QString& error)
{
    const TPrinterDevice& device = RPDev();
    QPageSize paper = device.Paper.value_or(QPageSize(QPageSize::A4));
    QString file = m_pdfFile;
    if (m_pdfFile.isEmpty()) {
        // The page goes to the queue as a PDF file of its own, so that CUPS
        // can be asked about the queue before and about the job after.
        m_queue = device.PrinterName.isEmpty() ? DefaultQueue() : device.PrinterName;
        if (m_queue.isEmpty()) {
            error = QStringLiteral("Няма принтер „%1“, нито принтер по подразбиране.").arg(m_asked);
            return false;
        }
        TQueueState state;
        QString reason;
        if (!QueryQueue(m_queue, state, reason) || !(reason = QueueRefusal(state)).isEmpty()) {
            error = PrinterError(m_queue, reason);
            return false;
        }
        if (!device.Paper) {
            const QPageSize own = QPrinterInfo::printerInfo(m_queue).defaultPageSize();
            if (own.isValid())
                paper = own;
        }
        m_spool = std::make_unique<QTemporaryFile>(QDir::temp().filePath(QStringLiteral("kelvaron-XXXXXX.pdf")));
        if (!m_spool->open()) {
            error = PrinterError(m_queue, m_spool->errorString());
            return false;
        }
        file = m_spool->fileName();
    }
    m_printer.setOutputFormat(QPrinter::PdfFormat);
    m_printer.setOutputFileName(file);
    m_printer.setDocName(JobTitle);
    m_printer.setCreator(JobTitle);
    m_printer.setFullPage(true);
    m_printer.setPageOrientation(device.Orientation);
    m_printer.setPageSize(paper);
    m_printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    if (!m_painter.begin(&m_printer)) {
        error = m_pdfFile.isEmpty() ? PrinterError(m_queue, QStringLiteral("страницата не може да бъде създадена"))
                                    : QStringLiteral("Файлът %1 не може да бъде записан.").arg(m_pdfFile);
        return false;
    }
    m_painter.setPen(Qt::black);
    FontChanged();
    return true;
}

bool TQtReportCanvas::EndDoc(QString& error)
{
    const bool ended = m_painter.end();
    if (!ended || m_printer.printerState() == QPrinter::Error) {
        error = m_pdfFile.isEmpty() ? PrinterError(m_queue, QStringLiteral("страницата не може да бъде създадена"))
                                    : QStringLiteral("Файлът %1 не може да бъде записан.").arg(m_pdfFile);
        return false;
    }
    if (!m_pdfFile.isEmpty())
        return true;
    QString reason;
    const int jobId = SubmitJob(m_queue, m_spool->fileName(), JobTitle, JobOptions(RPDev()), reason);
    const TJobOutcome outcome = jobId == 0 ? TJobOutcome::Failed : AwaitJob(m_queue, jobId, JobWaitMs, reason);
    if (outcome == TJobOutcome::Unknown)
        m_fateUnknownOn = m_queue;
    if (outcome == TJobOutcome::Failed || outcome == TJobOutcome::Unknown) {
        error = PrinterError(m_queue, reason);
        return false;
    }
    if (outcome == TJobOutcome::Held)
        m_heldOn = m_queue;
    return true;
}

void TQtReportCanvas::AbortDoc()
{
    m_printer.abort();
    if (m_painter.isActive())
        m_painter.end();
    if (!m_pdfFile.isEmpty())
        QFile::remove(m_pdfFile);
}

double TQtReportCanvas::PageWidth() const
{
    return m_printer.pageLayout().fullRect(QPageLayout::Millimeter).width();
}

QPointF TQtReportCanvas::ToDevice(double x, double y) const
{
    return QPointF(x * m_printer.logicalDpiX() / 25.4, y * m_printer.logicalDpiY() / 25.4);
}

void TQtReportCanvas::DrawText(double x, double y, const QString& text)
{
    m_painter.drawText(ToDevice(x, y), text);
}

double TQtReportCanvas::TextWidth(const QString& text) const
{
    return TextWidthMM(Font(), text, &m_printer);
}

void TQtReportCanvas::DrawImage(double x1, double y1, double x2, double y2, const QImage& image)
{
    const QRectF target(ToDevice(x1, y1), ToDevice(x2, y2));
    if (target.isEmpty())
        return;
    m_painter.drawImage(target, image);
}

void TQtReportCanvas::FontChanged()
{
    if (m_painter.isActive())
        m_painter.setFont(QtFontOf(Font()));
}
