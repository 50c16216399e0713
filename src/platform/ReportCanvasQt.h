#pragma once

#include "ReportCanvas.h"

#include <QPainter>
#include <QPrinter>

// The report canvas on a Qt printer: the printer current in the process
// (see RPDev), or a PDF file. The page is drawn 1:1 from the sheet's top-left
// corner, without margins; fonts are sized in points at the device's
// resolution.
class TQtReportCanvas : public TReportCanvas {
public:
    // An empty pdfFile prints on the current printer.
    explicit TQtReportCanvas(const QString& pdfFile = {});
    ~TQtReportCanvas() override;

    bool SelectPrinter(const QString& name) override;
    void SetOrientationPortrait() override;
    bool SetPaperSize(int paperCode, double width, double height) override;

    bool BeginDoc(QString& error) override;
    bool EndDoc(QString& error) override;
    void AbortDoc() override;

protected:
    void DrawText(double x, double y, const QString& text) override;
    double TextWidth(const QString& text) const override;
    void DrawImage(double x1, double y1, double x2, double y2, const QImage& image) override;
    void FontChanged() override;

private:
    QPointF ToDevice(double x, double y) const;

    QString m_pdfFile;
    QPrinter m_printer;
    QPainter m_painter;
};
