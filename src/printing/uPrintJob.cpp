#include "uPrintJob.h"

#include "CupsQueues.h"
#include "MessageBoxes.h"
#include "PrinterSelect.h"
#include "ReportCanvasQt.h"
#include "SafeFile.h"
#include "uBusinessObjects.h"
#include "uConfig.h"
#include "uPrinting.h"
#include "uResources.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <memory>
#include <stdexcept>

namespace {

// Keeps the print action disabled while the job runs, however it ends.
class TActionDisabled {
public:
    explicit TActionDisabled(QAction* action)
        : m_action(action)
    {
        if (m_action)
            m_action->setEnabled(false);
    }
    ~TActionDisabled()
    {
        if (m_action)
            m_action->setEnabled(true);
    }
    TActionDisabled(const TActionDisabled&) = delete;
    TActionDisabled& operator=(const TActionDisabled&) = delete;

private:
    QPointer<QAction> m_action;
};

// The small window that shows while the page is made and sent.
class TReportStatus {
public:
    explicit TReportStatus(QWidget* parent)
    {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            return;
        m_window = std::make_unique<QWidget>(parent, Qt::Dialog);
        m_window->setWindowTitle(QStringLiteral("Report Status"));
        auto* layout = new QVBoxLayout(m_window.get());
        layout->addWidget(
            new QLabel(QStringLiteral("Printing page %p").replace(QLatin1String("%p"), QLatin1String("1"))));
        m_window->setWindowModality(Qt::ApplicationModal);
        m_window->show();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

private:
    std::unique_ptr<QWidget> m_window;
};

// A path on a line of its own in a box: whole, and where the box is too
// narrow for it, broken only after a folder separator, never at a blank.
QString PathForBox(const QString& path)
{
    QString shown = QDir::toNativeSeparators(path).toHtmlEscaped();
    shown.replace(u' ', QChar::Nbsp);
    shown.replace(QDir::separator(), QString(QDir::separator()) + QChar(0x200B)); // zero-width break mark
    return shown;
}

// Why the page went into a PDF file, and where. Without the print service
// no queue is seen: the printers are not missing, the service is.
QString PdfWrittenText(TReportType reportType, const QString& pdfFile)
{
    const QString printer = PrinterOfForm(reportType);
    TRes text = TRes::PrintPdfNoPrinter;
    if (!PrintServiceAnswers())
        text = printer.isEmpty() ? TRes::PrintPdfNoService : TRes::PrintPdfNoServiceForPrinter;
    return ResStr(text)
        .replace(QLatin1String("%printer%"), printer.toHtmlEscaped())
        .replace(QLatin1String("%file%"), PathForBox(pdfFile));
}

} // namespace

QString PrinterOfForm(TReportType reportType)
{
    if (IsFormType(reportType) && !FormSettings(reportType).PrinterOverride.isEmpty())
        return FormSettings(reportType).PrinterOverride;
    return PrinterName;
}

void SetUpPrinter(TReportCanvas& report, TReportType reportType)
{
    int width = 0;
    int height = 0;
    if (IsFormType(reportType)) {
        width = FormSettings(reportType).PaperWidth;
        height = FormSettings(reportType).PaperHeight;
    }
    // Without a match the printer of the previous job (or the default) stays.
    report.SelectPrinter(PrinterOfForm(reportType));
    report.SetOrientationPortrait();
    report.SetPaperSize(0, width, height);
}

void DrawPage(TReportCanvas& report, TReportType reportType, const QString& programDir)
{
    if (!IsFormType(reportType))
        return;
    const TFormSettings& form = FormSettings(reportType);
    if (form.PrintBackground) {
        const TFormConfig& config = form.FormConfig;
        const QString path = QDir(programDir).filePath(QStringLiteral("img/") + config.FileName);
        if (!config.FileName.isEmpty() && QFileInfo(path).isFile()) {
            QImage image;
            if (!image.load(path))
                throw std::runtime_error(
                    ResStr(TRes::PrintImageInvalid).arg(QDir::toNativeSeparators(path)).toStdString());
            // The image lies on the sheet itself: the offsets do not move it.
            report.PrintBitmapRect(10, 10, 10 + config.Width, 10 + config.Height, image);
        }
    }
    PrintDocument(report, reportType);
}

bool RunPrintJob(TReportCanvas& report, TReportType reportType, const QString& programDir, QString& error)
{
    SetUpPrinter(report, reportType);
    if (!report.BeginDoc(error))
        return false;
    try {
        DrawPage(report, reportType, programDir);
    } catch (const std::exception& e) {
        report.AbortDoc();
        error = QString::fromStdString(e.what());
        return false;
    }
    return report.EndDoc(error);
}

QString PdfPathOfJob(const QString& programDir)
{
    const int id = CurrentRecord ? CurrentRecord->ID : -1;
    return QDir(programDir).filePath(QStringLiteral("print/%1.pdf").arg(FormatDocumentNumber(id)));
}

bool PrintForm(TReportType reportType, const QString& programDir, TMessageBoxes& boxes, QWidget* parent,
               QAction* printAction)
{
    const TActionDisabled disabled(printAction);
    if (!IsFormType(reportType) || !CurrentRecord)
        return false;

    // A machine without printers still gets its page, as a PDF file.
    QString pdfFile;
    if (InstalledPrinterEntries().isEmpty()) {
        pdfFile = PdfPathOfJob(programDir);
        const QString folder = QFileInfo(pdfFile).absolutePath();
        // Through a link, or into another account's folder, the payments
        // would be someone else's to read.
        if (IsForeignEntry(folder)) {
            boxes.ShowError(parent, ResStr(TRes::PrintFolderNotOwn).arg(QDir::toNativeSeparators(folder)));
            return false;
        }
        // The payments' names, IBANs and amounts are the owner's only, like the store.
        if (!MakePrivateFolder(folder)) {
            boxes.ShowError(
                parent, QStringLiteral("Папката %1 не може да бъде създадена.").arg(QDir::toNativeSeparators(folder)));
            return false;
        }
        if (!MakePrivateForWriting(pdfFile)) {
            boxes.ShowError(
                parent, QStringLiteral("Файлът %1 не може да бъде записан.").arg(QDir::toNativeSeparators(pdfFile)));
            return false;
        }
    }

    QString error;
    bool printed = false;
    QString heldOn;
    QString fateUnknownOn;
    {
        const TReportStatus status(parent);
        TQtReportCanvas canvas(pdfFile);
        try {
            printed = RunPrintJob(canvas, reportType, programDir, error);
        } catch (const std::exception& e) {
            error = QString::fromStdString(e.what());
        }
        heldOn = canvas.HeldOn();
        fateUnknownOn = canvas.FateUnknownOn();
    }
    // The server's own words ("Bad file descriptor") would tell the clerk
    // that it failed, and a second sending would print it twice.
    if (!fateUnknownOn.isEmpty())
        error = ResStr(TRes::PrintJobFateUnknown).replace(QLatin1String("%queue%"), fateUnknownOn);
    if (!printed) {
        boxes.ShowError(parent, error);
        return false;
    }
    // Sent once and kept by the queue: the clerk must not send it again.
    if (!heldOn.isEmpty())
        boxes.ShowInfo(parent, ResStr(TRes::PrintJobHeld).replace(QLatin1String("%queue%"), heldOn));
    if (!pdfFile.isEmpty())
        boxes.ShowInfo(parent, PdfWrittenText(reportType, pdfFile));
    return true;
}
