#pragma once

#include "PrinterSelect.h"
#include "ReportCanvas.h"

#include <QImage>
#include <QList>
#include <QSize>
#include <QStringList>

// One call that reached a recording canvas.
enum class TReportCallKind { SelectPrinter, Portrait, PaperSize, Begin, End, Abort, Font, Text, Image };

struct TReportCall {
    TReportCallKind Kind = TReportCallKind::Text;
    double X = 0;  // Text: start; Image: first corner
    double Y = 0;  // Text: baseline
    double X2 = 0; // Image: second corner
    double Y2 = 0;
    int Width = 0; // PaperSize: tenths of a millimetre
    int Height = 0;
    QString Text; // Text: what was printed; SelectPrinter: the name asked for
    TReportFont CurrentFont;
    QSize ImageSize;
};

// A canvas that draws nothing and keeps every call, for tests. Its printers
// are a list given by the test; printed widths are those of the real fonts.
class TRecordingCanvas : public TReportCanvas {
public:
    explicit TRecordingCanvas(const QList<TPrinterEntry>& printers = {});

    bool SelectPrinter(const QString& name) override;
    void SetOrientationPortrait() override;
    bool SetPaperSize(int paperCode, double width, double height) override;
    bool BeginDoc(QString& error) override;
    bool EndDoc(QString& error) override;
    void AbortDoc() override;
    // The width of the paper asked for last; A4's before any.
    double PageWidth() const override;

    QList<TReportCall> Calls;
    QString CurrentPrinter; // name of the printer selected last

    // Only the calls of one kind.
    QList<TReportCall> CallsOf(TReportCallKind kind) const;
    // The printed texts in order.
    QStringList Texts() const;

protected:
    void DrawText(double x, double y, const QString& text) override;
    double TextWidth(const QString& text) const override;
    void DrawImage(double x1, double y1, double x2, double y2, const QImage& image) override;
    void FontChanged() override;

private:
    QList<TPrinterEntry> m_printers;
    QImage m_metricsDevice;
};
