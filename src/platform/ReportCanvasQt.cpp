#include "ReportCanvasQt.h"

#include "PrinterSelect.h"

#include <QFile>
#include <QImage>
#include <QPrinterInfo>

#include <cmath>

namespace {
const QString JobTitle = QStringLiteral("ReportPrinter Report");
}

TQtReportCanvas::TQtReportCanvas(const QString& pdfFile)
    : m_pdfFile(pdfFile), m_printer(QPrinter::HighResolution)
{
}

TQtReportCanvas::~TQtReportCanvas()
{
    if (m_painter.isActive())
        AbortDoc();
}

bool TQtReportCanvas::SelectPrinter(const QString& name)
{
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
        const QPrinterInfo info = RPDev().PrinterName.isEmpty()
            ? QPrinterInfo::defaultPrinter()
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
    if (m_pdfFile.isEmpty()) {
        if (!device.PrinterName.isEmpty())
            m_printer.setPrinterName(device.PrinterName);
    } else {
        m_printer.setOutputFormat(QPrinter::PdfFormat);
        m_printer.setOutputFileName(m_pdfFile);
    }
    m_printer.setDocName(JobTitle);
    m_printer.setCreator(JobTitle);
    m_printer.setFullPage(true);
    m_printer.setPageOrientation(device.Orientation);
    if (device.Paper)
        m_printer.setPageSize(*device.Paper);   // refused: the printer keeps its paper
    m_printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    if (!m_painter.begin(&m_printer)) {
        error = m_pdfFile.isEmpty()
            ? QStringLiteral("The printer \"%1\" cannot start the job.").arg(m_printer.printerName())
            : QStringLiteral("Cannot write the file %1.").arg(m_pdfFile);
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
        error = m_pdfFile.isEmpty()
            ? QStringLiteral("The printer \"%1\" did not take the job.").arg(m_printer.printerName())
            : QStringLiteral("Cannot write the file %1.").arg(m_pdfFile);
        return false;
    }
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
