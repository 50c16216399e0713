#pragma once

#include "uCodes.h"

#include <QString>

class TReportCanvas;

// Box printing onto the banks' pre-printed forms and the six form layouts.
// Positions are millimetres from the form origin of a document type; a text's
// y is its baseline. The drawing routines print CurrentRecord and keep
// nothing between calls.

// Base point of the type's form plus its print offsets; 0 for any other type.
double FormOriginX(TReportType reportType);
double FormOriginY(TReportType reportType);
// Extra advance after each character printed into a box.
double BoxGap(TReportType reportType);

// Text one character per box from the form origin plus (x, y), in the font
// that is current. Knows nothing of the number of boxes: a longer text runs on.
void PrintInBoxes(TReportCanvas& report, TReportType reportType, const QString& text, double x, double y);

// The amount in cents (a half going to the even neighbour) with "<" in front
// up to width characters. Throws std::out_of_range past 64 bits of cents.
QString FormatAmountForBoxes(int width, double amount);
// The number with "0" in front up to width characters.
QString FormatZeroPadded(int width, int value);
// The document number: at least ten digits with leading zeros.
QString FormatDocumentNumber(int id);

enum class TDatePattern { DDMMYY, DDMMYYYY, MMYY };
// A record date (days since 30 Dec 1899) written with the pattern.
QString FormatFormDate(double date, TDatePattern pattern);

// The drawing routines of the six forms.
void PrintRazpiska(TReportCanvas& report);      // 1, cash withdrawal order-receipt
void PrintBudget(TReportCanvas& report);        // 2, budget payment order
void PrintDebit(TReportCanvas& report);         // 3, direct debit order
void PrintCredit(TReportCanvas& report);        // 4, credit transfer order
void PrintVnosna(TReportCanvas& report);        // 5, deposit slip
void PrintVnosnaGoljama(TReportCanvas& report); // 6, four-line deposit slip

// The drawing routine of a document type; nothing for any other type.
void PrintDocument(TReportCanvas& report, TReportType reportType);
