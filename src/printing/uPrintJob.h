#pragma once

#include "uCodes.h"

#include <QString>

class QAction;
class QWidget;
class TMessageBoxes;
class TReportCanvas;

// One print job: the document in CurrentRecord on the bank form of
// reportType, with printer, paper, offsets and background image taken from the
// settings. When no printer is installed at all, the page goes into the PDF
// file "print/<document number>.pdf" beside the program and the user is told
// where. printAction, when given, stays disabled until the job has ended,
// however it ended. Errors are shown through boxes; returns whether the page
// was printed (or written).
bool PrintForm(TReportType reportType, const QString& programDir, TMessageBoxes& boxes, QWidget* parent,
               QAction* printAction = nullptr);

// The printer a job of the form asks for: the form's own, else the one of
// all forms; empty when neither is set.
QString PrinterOfForm(TReportType reportType);

// The three steps of a job, on any canvas (printer, PDF file or a recorder).
// Printer, orientation and paper of the form.
void SetUpPrinter(TReportCanvas& report, TReportType reportType);
// The page: the background image when the form asks for one, then the
// document. Throws std::runtime_error when the image file is not an image.
void DrawPage(TReportCanvas& report, TReportType reportType, const QString& programDir);

// The printer set-up, the page and the sending of it, in this order. A failure of
// the page drops it (nothing is sent); false with the reason in error.
bool RunPrintJob(TReportCanvas& report, TReportType reportType, const QString& programDir, QString& error);

// Where a job without printers writes its page: "print/<number>.pdf" in programDir.
QString PdfPathOfJob(const QString& programDir);
