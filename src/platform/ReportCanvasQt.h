#pragma once

#include "ReportCanvas.h"

#include <QPainter>
#include <QPrinter>
#include <QTemporaryFile>

#include <memory>

// The report canvas on the printer current in the process (see RPDev), or
// on a PDF file. The page is drawn 1:1 from the sheet's top-left corner,
// without margins; fonts are sized in points at the device's resolution.
// A printer's page is made as a PDF file and sent to its CUPS queue, which
// is asked whether it takes jobs before the page is made and what became of
// the job after it was sent.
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
    double PageWidth() const override;

    // The queue that holds the sent page until someone releases it there;
    // empty when none does.
    const QString& HeldOn() const { return m_heldOn; }
    // The queue whose server stopped answering while it had the page, so
    // that the page may still print; empty when none did.
    const QString& FateUnknownOn() const { return m_fateUnknownOn; }

protected:
    void DrawText(double x, double y, const QString& text) override;
    double TextWidth(const QString& text) const override;
    void DrawImage(double x1, double y1, double x2, double y2, const QImage& image) override;
    void FontChanged() override;

private:
    QPointF ToDevice(double x, double y) const;

    QString m_pdfFile;
    QString m_asked; // the printer name the job asked for
    QString m_queue;
    QString m_heldOn;
    QString m_fateUnknownOn;
    std::unique_ptr<QTemporaryFile> m_spool;
    QPrinter m_printer;
    QPainter m_painter;
};
