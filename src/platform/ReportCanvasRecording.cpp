/*
 * A canvas that draws nothing and instead appends to Calls a record of printer, orientation,
 * paper, document, font, text and image calls, so the sequence a report produces can be inspected
 * through CallsOf and Texts. Printers are matched against the list given to it rather than the
 * system's. Text widths are measured on a 1×1 image set to 1200 dots per inch, so they do not
 * depend on a real printer. BeginDoc and EndDoc always succeed.
 */
#include "ReportCanvasRecording.h"

#include "PrinterSelect.h"

#include <cmath>

namespace {
// Widths are measured as on a printer of this resolution.
constexpr int MetricsDpi = 1200;

TReportCall CallOf(TReportCallKind kind)
{
    TReportCall call;
    call.Kind = kind;
    return call;
}
}

TRecordingCanvas::TRecordingCanvas(const QList<TPrinterEntry>& printers)
    : m_printers(printers)
    , m_metricsDevice(1, 1, QImage::Format_RGB32)
{
    // QImage keeps its resolution per metre: 1200 dots per inch divided by 0.0254 metres per inch
    // is about 47244 dots per metre.
    const int dotsPerMeter = static_cast<int>(std::lround(MetricsDpi / 0.0254));
    m_metricsDevice.setDotsPerMeterX(dotsPerMeter);
    m_metricsDevice.setDotsPerMeterY(dotsPerMeter);
}

bool TRecordingCanvas::SelectPrinter(const QString& name)
{
    // The request is recorded before matching, so a name that no printer matches still appears in
    // Calls.
    TReportCall call = CallOf(TReportCallKind::SelectPrinter);
    call.Text = name;
    Calls.append(call);
    const int index = FindPrinterByName(m_printers, name);
    if (index < 0)
        return false;
    CurrentPrinter = m_printers[index].Name;
    return true;
}

void TRecordingCanvas::SetOrientationPortrait()
{
    Calls.append(CallOf(TReportCallKind::Portrait));
}

bool TRecordingCanvas::SetPaperSize(int paperCode, double width, double height)
{
    if (paperCode != 0 || width <= 0 || height <= 0)
        return false;
    TReportCall call = CallOf(TReportCallKind::PaperSize);
    // Only accepted sizes are recorded, in whole tenths of a millimetre: 210.04 mm becomes 2100.
    call.Width = static_cast<int>(std::lround(width * 10));
    call.Height = static_cast<int>(std::lround(height * 10));
    Calls.append(call);
    return true;
}

bool TRecordingCanvas::BeginDoc(QString&)
{
    Calls.append(CallOf(TReportCallKind::Begin));
    return true;
}

bool TRecordingCanvas::EndDoc(QString&)
{
    Calls.append(CallOf(TReportCallKind::End));
    return true;
}

void TRecordingCanvas::AbortDoc()
{
    Calls.append(CallOf(TReportCallKind::Abort));
}

double TRecordingCanvas::PageWidth() const
{
    // The width is that of the latest recorded paper size, searched from the end; with none
    // recorded, it is the 210 mm of a portrait A4 sheet.
    for (auto call = Calls.crbegin(); call != Calls.crend(); ++call)
        if (call->Kind == TReportCallKind::PaperSize)
            return call->Width / 10.0;
    return 210;
}

QList<TReportCall> TRecordingCanvas::CallsOf(TReportCallKind kind) const
{
    QList<TReportCall> result;
    for (const TReportCall& call : Calls)
        if (call.Kind == kind)
            result.append(call);
    return result;
}

QStringList TRecordingCanvas::Texts() const
{
    QStringList result;
    for (const TReportCall& call : Calls)
        if (call.Kind == TReportCallKind::Text)
            result.append(call.Text);
    return result;
}

void TRecordingCanvas::DrawText(double x, double y, const QString& text)
{
    TReportCall call = CallOf(TReportCallKind::Text);
    call.X = x;
    call.Y = y;
    call.Text = text;
    call.CurrentFont = Font();
    Calls.append(call);
}

double TRecordingCanvas::TextWidth(const QString& text) const
{
    return TextWidthMM(Font(), text, &m_metricsDevice);
}

void TRecordingCanvas::DrawImage(double x1, double y1, double x2, double y2, const QImage& image)
{
    TReportCall call = CallOf(TReportCallKind::Image);
    call.X = x1;
    call.Y = y1;
    call.X2 = x2;
    call.Y2 = y2;
    call.ImageSize = image.size();
    Calls.append(call);
}

void TRecordingCanvas::FontChanged()
{
    TReportCall call = CallOf(TReportCallKind::Font);
    call.CurrentFont = Font();
    Calls.append(call);
}
