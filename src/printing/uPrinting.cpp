#include "uPrinting.h"

#include "ReportCanvas.h"
#include "uBusinessObjects.h"
#include "uConfig.h"
#include "uDM.h"

#include <QDate>
#include <QVariant>

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <variant>
#include <vector>

namespace {

// Fixed pitch, so each character fills one box; ChooseBoxFont sets it again after the bank name.
const QString BoxFontName = QStringLiteral("Courier New");
constexpr double BoxFontSize = 12;
const QString BankFontName = QStringLiteral("Arial");
constexpr double BankFontSize = 8;
// The bank name's row, relative to the form origin, above the first boxed row.
constexpr double BankNameY = -18;
// Payment lines of the four-line slip lie this far apart.
constexpr double LineStep = 34;
// A printer prints up to this far from the sheet's right edge.
constexpr double PrintableMargin = 5;

struct TBasePoint {
    double X;
    double Y;
};
// Each format is turned into text by TextOfItem; Words is also drawn by its own routine, which may
// condense it.
enum class TItemFormat { Text, Amount, Words, Code, Fees, DDMMYY, DDMMYYYY, MMYY };
// With DateSet the item is skipped unless its value, read as a double, is above 0, so an unset
// date leaves its boxes blank.
enum class TItemWhen { Always, DateSet };

// The value of an item: a field of the document or of the payment line.
using TSource = std::variant<QString TMasterRecord::*, double TMasterRecord::*, int TMasterRecord::*,
                             QString TDetailRecord::*, double TDetailRecord::*, int TDetailRecord::*>;

// Row before column: the tables below are written as {y, x, format, source, when}.
struct TBoxItem {
    double Y;
    double X;
    TItemFormat Format;
    TSource Source;
    TItemWhen When = TItemWhen::Always;
};

// The print layout of a document type, its row of the types' printing facts.
struct TFormLayout {
    TReportType ReportType;
    TBasePoint Base;                 // the form origin before the print offsets
    double BoxGap;                   // extra advance after each character in a box
    double NumberY;                  // the number is at x 0
    double BankNameX;                // the sender's bank name is at y -18
    std::vector<TBoxItem> Items;     // document values and line 0
    std::vector<TBoxItem> LineItems; // every payment line whose amount is above 0
    std::vector<TBoxItem> Bottom;    // after the payment lines
};

// Every alternative is a pointer to a data member; one invocable with the document record is read
// from it, any other is read from the payment line.
QVariant ValueOf(const TSource& source, const TMasterRecord& record, const TDetailRecord& line)
{
    return std::visit(
        [&](auto member) -> QVariant {
            if constexpr (std::is_invocable_v<decltype(member), const TMasterRecord&>)
                return QVariant::fromValue(std::invoke(member, record));
            else
                return QVariant::fromValue(std::invoke(member, line));
        },
        source);
}

QString TextOfItem(const TBoxItem& item, const QVariant& value)
{
    switch (item.Format) {
    case TItemFormat::Text: return value.toString();
    // For example, 15.5 becomes "1550", padded on the left with '<' to twelve boxes:
    // "<<<<<<<<1550".
    case TItemFormat::Amount: return FormatAmountForBoxes(12, value.toDouble());
    case TItemFormat::Words: return AmountToDigitWords(value.toDouble());
    case TItemFormat::Code:
        // A kind typed as free text is stored as -1; its minus sign and digit
        // would overprint the first box of the document number.
        return value.toInt() < 0 ? QString() : QString::number(value.toInt());
    // Fees take three boxes, so 5 prints as "005".
    case TItemFormat::Fees: return FormatZeroPadded(3, value.toInt());
    case TItemFormat::DDMMYY: return FormatFormDate(value.toDouble(), TDatePattern::DDMMYY);
    case TItemFormat::DDMMYYYY: return FormatFormDate(value.toDouble(), TDatePattern::DDMMYYYY);
    case TItemFormat::MMYY: return FormatFormDate(value.toDouble(), TDatePattern::MMYY);
    }
    // Reached only by a value outside the listed formats; nothing is printed for it.
    return {};
}

// One character a box from (x, y) on the sheet, gap apart; the width from x
// to the end of the last character, or only measured when draw is false.
double Boxes(TReportCanvas& report, const QString& text, double x, double y, double gap, bool draw)
{
    // The cursor starts at the absolute point, and every later position is derived from it.
    report.GotoXY(x, y);
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A character outside the basic plane is one box, not two.
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString box = text.mid(i, length);
        if (draw)
            report.Print(box);
        else
            report.SetXPos(report.GetXPos() + report.WidthOf(box));
        // Steps past the low surrogate already taken with its high one.
        i += length - 1;
        // For "AB" the width is wA + gap + wB: there is no gap after the last character.
        if (i + 1 < text.size())
            report.SetXPos(report.GetXPos() + gap);
    }
    const double width = report.GetXPos() - x;
    // The next text starts where a further box would.
    if (!text.isEmpty())
        report.SetXPos(report.GetXPos() + gap);
    return width;
}

// The narrowest the amount in words is condensed to, in percent: below it
// the words would be a strip of ink.
constexpr int LegibleStretch = 50;

// The amount in words runs from the row's start with no box limit: a long
// one that would pass the printable edge of the sheet is drawn condensed,
// glyphs and gaps alike, so that it ends there; where that would take it
// below half its width, it keeps half and runs on past the edge.
void PrintWordsInBoxes(TReportCanvas& report, TReportType reportType, const QString& text, double x, double y)
{
    // These are absolute sheet coordinates, because Boxes takes them as they are.
    const double left = FormOriginX(reportType) + x;
    const double top = FormOriginY(reportType) + y;
    // This is the space from the row's start to the printable edge.
    const double room = report.PageWidth() - PrintableMargin - left;
    const double gap = BoxGap(reportType);
    // The row is measured at full width first; one that fits is printed normally, with no stretch
    // set.
    const double width = Boxes(report, text, left, top, gap, false);
    if (width <= room) {
        PrintInBoxes(report, reportType, text, x, y);
        return;
    }
    // Whole percents, rounded down, until the measured row fits.
    int stretch = std::clamp(static_cast<int>(std::floor(room / width * 100)), LegibleStretch, 99);
    for (;; --stretch) {
        // The stretch is set before measuring, as WidthOf measures in the current font, and the
        // gap shrinks by the same percentage.
        report.SetFontStretch(stretch);
        if (stretch == LegibleStretch || Boxes(report, text, left, top, gap * stretch / 100, false) <= room)
            break;
    }
    // Drawn through Boxes at the absolute point, not through PrintInBoxes, because PrintInBoxes
    // would use the unscaled gap.
    Boxes(report, text, left, top, gap * stretch / 100, true);
    // Restored so that the items after it print at normal width.
    report.SetFontStretch(100);
}

void PrintItems(TReportCanvas& report, TReportType reportType, const std::vector<TBoxItem>& items,
                const TMasterRecord& record, const TDetailRecord& line, double shiftY)
{
    for (const TBoxItem& item : items) {
        const QVariant value = ValueOf(item.Source, record, line);
        if (item.When == TItemWhen::DateSet && !(value.toDouble() > 0))
            continue;
        const QString text = TextOfItem(item, value);
        if (item.Format == TItemFormat::Words)
            PrintWordsInBoxes(report, reportType, text, item.X, item.Y + shiftY);
        else
            PrintInBoxes(report, reportType, text, item.X, item.Y + shiftY);
    }
}

void ChooseBoxFont(TReportCanvas& report)
{
    report.SetFont(BoxFontName, BoxFontSize);
    report.SetFontPitch(TFontPitch::Fixed);
    report.SetFontCharset(CyrillicCharset);
}

const TMasterRecord& RecordToPrint()
{
    if (!CurrentRecord || !CurrentRecord->GetDetail(0))
        throw std::logic_error("There is no document to print.");
    return *CurrentRecord;
}

void PrintLayout(TReportCanvas& report, const TFormLayout& layout)
{
    // It throws before anything is drawn, so a missing document leaves an empty page, which the
    // caller's catch then drops.
    const TMasterRecord& record = RecordToPrint();
    const double ox = FormOriginX(layout.ReportType);
    const double oy = FormOriginY(layout.ReportType);

    ChooseBoxFont(report);
    // The number sits at the origin's x, NumberY above the first row.
    report.PrintXY(ox, oy + layout.NumberY, FormatDocumentNumber(record.ID));
    // With no bank name the font is left alone and nothing goes at BankNameX.
    if (!record.IssuerBankName.isEmpty()) {
        report.SetFont(BankFontName, BankFontSize);
        report.SetFontCharset(CyrillicCharset);
        report.SetFontPitch(TFontPitch::Variable);
        report.PrintXY(ox + layout.BankNameX, oy + BankNameY, record.IssuerBankName);
    }
    ChooseBoxFont(report);

    PrintItems(report, layout.ReportType, layout.Items, record, *record.GetDetail(0), 0);
    if (!layout.LineItems.empty()) {
        for (int i = 0; i < 4; ++i) {
            const std::shared_ptr<TDetailRecord> line = record.GetDetail(i);
            if (line && line->Amount > 0)
                PrintItems(report, layout.ReportType, layout.LineItems, record, *line, LineStep * i);
        }
    }
    // The bottom rows are fixed on the sheet and do not move with the number of lines.
    PrintItems(report, layout.ReportType, layout.Bottom, record, *record.GetDetail(0), 0);
}

using M = TMasterRecord;
using D = TDetailRecord;
using enum TItemFormat;
// Shorthand for the tables' last field; other items use the default Always.
constexpr TItemWhen DateSet = TItemWhen::DateSet;

// clang-format off
const TFormLayout RazpiskaLayout{TReportType::Razpiska, {16.75, 35.55}, 1.41, -23, 7.5, {
    {0, 0, Text, &M::IssuerName},
    {8.5, 0, Text, &M::IssuerIBAN},
    {17, 0, Text, &M::IssuerBankName},
    {25.5, 43.96, Text, &D::Currency},
    {25.5, 55.43, Amount, &D::Amount},
    {34, 0, Words, &D::Amount},
    {42.5, 0, Text, &M::ReceiverName},
    {51, 0, Text, &M::ReceiverPassport},
    {51, 35.48, Text, &M::ReceiverEGN},
}, {}, {}};

// Each table gives the type, base point, box gap, the number's y and the bank name's x, then the
// head items, the line items and the bottom items.
const TFormLayout BudgetLayout{TReportType::Budget, {16.55, 36.5}, 1.41, -27, 7.5, {
    {0, 0, Text, &M::ReceiverName},
    {8.5, 0, Text, &M::ReceiverIBAN},
    {17, 0, Text, &M::ReceiverBankName},
    {17, 106.65, Text, &M::ReceiverPayType},
    {25.5, 70.87, Text, &D::Currency},
    {25.5, 82.86, Amount, &D::Amount},
    {34, 0, Text, &D::PaymentReason},
    {34, 82.86, Text, &D::Paragraf},
    {42.5, 11.79, MMYY, &D::VnosnaDocFrom, DateSet},
    {42.5, 27.52, MMYY, &D::VnosnaDocTo, DateSet},
    {42.5, 59.08, Code, &D::VnosnaDocType},
    {42.5, 63.21, Text, &D::VnosnaDocNum},
    {42.5, 106.65, DDMMYY, &D::VnosnaDocDate, DateSet},
    {51, 0, Text, &M::IssuerName},
    {51, 114.31, Text, &M::KodDejnost},
    {59.5, 0, DDMMYY, &M::ActionDate},
    {59.5, 27.52, Text, &M::KodRazporeditel},
    {59.5, 106.65, Text, &M::VidSebra},
}, {}, {}};

const TFormLayout DebitLayout{TReportType::Debit, {16.2, 30.5}, 1.41, -23, 7.5, {
    {0, 0, Text, &M::IssuerName},
    {8.5, 0, Text, &M::IssuerIBAN},
    {8.8, 98.59, Text, &M::IssuerBankBIC},
    {17, 0, Text, &M::IssuerBankName},
    {25.5, 71.07, Text, &D::Currency},
    {25.5, 82.87, Amount, &D::Amount},
    {34, 0, Text, &D::PaymentReason},
    {42.5, 0, Text, &D::AdditionalInfo},
    {51, 0, Text, &M::ReceiverName},
    {59.5, 0, Text, &M::ReceiverIBAN},
    {59.8, 98.59, Text, &M::ReceiverBankBIC},
    {68, 0, Text, &M::PlateznaSistema},
    {68, 75.00, Fees, &M::Taksi},
    {68, 106.55, DDMMYY, &M::ActionDate, DateSet},
}, {}, {}};

const TFormLayout CreditLayout{TReportType::Credit, {16.2, 30.5}, 1.41, -23, 7.5, {
    {0, 0, Text, &M::ReceiverName},
    {8.5, 0, Text, &M::ReceiverIBAN},
    {8.8, 87.00, Text, &M::ReceiverBankBIC},
    {17, 0, Text, &M::ReceiverBankName},
    {25.5, 71.07, Text, &D::Currency},
    {25.5, 82.87, Amount, &D::Amount},
    {34, 0, Text, &D::PaymentReason},
    {42.5, 0, Text, &D::AdditionalInfo},
    {51, 0, Text, &M::IssuerName},
    {59.5, 0, Text, &M::IssuerIBAN},
    {59.8, 98.59, Text, &M::IssuerBankBIC},
    {68, 0, Text, &M::PlateznaSistema},
    {68, 75.00, Fees, &M::Taksi},
    {68, 106.55, DDMMYY, &M::ActionDate, DateSet},
}, {}, {}};

const TFormLayout VnosnaLayout{TReportType::Vnosna, {16.2, 31.2}, 1.43, -23, 7.5, {
    {0, 0, Text, &M::ReceiverName},
    {8.5, 0, Text, &M::ReceiverIBAN},
    {8.8, 99.11, Text, &M::ReceiverBankBIC},
    {17, 0, Text, &M::ReceiverBankName},
    {17, 107.11, Text, &M::ReceiverPayType},
    {25.5, 71.45, Text, &D::Currency},
    {25.5, 83.31, Amount, &D::Amount},
    {34, 0, Words, &D::Amount},
    {42.5, 0, Text, &D::PaymentReason},
    {51, 0, Text, &D::AdditionalInfo},
    {59.5, 0, Code, &D::VnosnaDocType},
    {59.5, 3.95, Text, &D::VnosnaDocNum},
    {59.5, 99.11, DDMMYYYY, &D::VnosnaDocDate, DateSet},
    {68, 67.4, DDMMYYYY, &D::VnosnaDocFrom, DateSet},
    {68, 99.11, DDMMYYYY, &D::VnosnaDocTo, DateSet},
    {76.5, 0, Text, &M::ZadName},
    {85, 0, Text, &M::ZadBulstat},
    {85, 51.46, Text, &M::ZadEGN},
    {85, 91.21, Text, &M::ZadLNC},
    {93.5, 0, Text, &M::IssuerName},
    {102, 0, Text, &M::IssuerIBAN},
    {102.3, 99.11, Text, &M::IssuerBankBIC},
    {110.5, 0, Text, &M::PlateznaSistema},
    {110.5, 59.2, Fees, &M::Taksi},
    {110.5, 71.15, DDMMYY, &M::ActionDate, DateSet},
    {110.5, 107.11, Text, &M::IssuerPayType},
}, {}, {}};

const TFormLayout VnosnaGoljamaLayout{TReportType::VnosnaGoljama, {5.0, 43.5}, 1.41, -26, 7, {
    {0, 0, Text, &M::ReceiverName},
    {8.5, 0, Text, &M::ReceiverIBAN},
    {8.5, 98.99, Text, &M::ReceiverBankBIC},
    {17, 0, Text, &M::ReceiverBankName},
    {17, 106.65, Text, &M::ReceiverPayType},
    {25.5, 71.27, Text, &M::VidValuta},
    {25.5, 82.97, Amount, &M::TotalAmount},
    {34, 0, Words, &M::TotalAmount},
}, {
    {42.5, 59.48, Text, &D::VidPlashtane},
    {42.5, 83.07, Amount, &D::Amount},
    {51, 0, Text, &D::PaymentReason},
    {59.5, 0, Text, &D::AdditionalInfo},
    {68, 0, Code, &D::VnosnaDocType},
    {68, 3.93, Text, &D::VnosnaDocNum},
    {68, 47.37, DDMMYY, &D::VnosnaDocDate, DateSet},
    {68, 83.07, DDMMYY, &D::VnosnaDocFrom, DateSet},
    {68, 106.85, DDMMYY, &D::VnosnaDocTo, DateSet},
}, {
    {178.5, 0, Text, &M::ZadName},
    {187, 0, Text, &M::ZadBulstat},
    {187, 51.2, Text, &M::ZadEGN},
    {187, 90.73, Text, &M::ZadLNC},
    {195.5, 0, Text, &M::IssuerName},
    {204, 0, Text, &M::IssuerIBAN},
    {204, 98.79, Text, &M::IssuerBankBIC},
    {212.5, 0, Text, &M::PlateznaSistema},
    {212.5, 58.88, Fees, &M::Taksi},
    {212.5, 70.77, DDMMYY, &M::ActionDate, DateSet},
    {212.5, 106.65, Text, &M::IssuerPayType},
}};
// clang-format on

const TFormLayout* const Layouts[] = {&RazpiskaLayout, &BudgetLayout, &DebitLayout,
                                      &CreditLayout,   &VnosnaLayout, &VnosnaGoljamaLayout};

// The layout of a document type; none for any other type.
const TFormLayout* LayoutOf(TReportType reportType)
{
    // Searched by each layout's ReportType; the six tables have distinct types, so at most one
    // matches.
    const auto layout = std::ranges::find(Layouts, reportType, &TFormLayout::ReportType);
    return layout == std::end(Layouts) ? nullptr : *layout;
}

} // namespace

// For any type without a layout the origin is 0 and the offset setting is not read.
double FormOriginX(TReportType reportType)
{
    const TFormLayout* layout = LayoutOf(reportType);
    return layout ? layout->Base.X + FormSettings(reportType).PrintOffset.X : 0;
}

double FormOriginY(TReportType reportType)
{
    const TFormLayout* layout = LayoutOf(reportType);
    return layout ? layout->Base.Y + FormSettings(reportType).PrintOffset.Y : 0;
}

double BoxGap(TReportType reportType)
{
    const TFormLayout* layout = LayoutOf(reportType);
    // For any type without a layout this falls back to 1.41, the gap most layouts use.
    return layout ? layout->BoxGap : 1.41;
}

void PrintInBoxes(TReportCanvas& report, TReportType reportType, const QString& text, double x, double y)
{
    Boxes(report, text, FormOriginX(reportType) + x, FormOriginY(reportType) + y, BoxGap(reportType), true);
}

QString FormatAmountForBoxes(int width, double amount)
{
    // Cents in 64 bits: large amounts print exactly instead of wrapping.
    const int oldRounding = std::fegetround();
    // nearbyintl rounds in the current mode, so nearest is set for the call and the caller's mode
    // is put back afterwards.
    std::fesetround(FE_TONEAREST);
    const long double cents = std::nearbyintl(static_cast<long double>(amount) * 100.0L);
    std::fesetround(oldRounding);
    // Just below the largest qint64 (about 9.22e18); a NaN fails this check too.
    if (!(std::fabs(cents) < 9.2e18L))
        throw std::out_of_range("The amount is too large to print.");
    QString text = QString::number(static_cast<qint64>(cents));
    // Text longer than width is kept whole, not cut.
    if (text.size() < width)
        text.prepend(QString(width - text.size(), QLatin1Char('<')));
    return text;
}

QString FormatZeroPadded(int width, int value)
{
    QString text = QString::number(value);
    // Text longer than width is kept whole; only shorter text gets leading zeros.
    if (text.size() < width)
        text.prepend(QString(width - text.size(), QLatin1Char('0')));
    return text;
}

QString FormatDocumentNumber(int id)
{
    // Taking abs in 64 bits keeps the lowest int from overflowing. For example, 42 gives
    // "0000000042" and -1 gives "-0000000001", the name PdfPathOfJob uses when there is no record.
    const QString digits = QString::number(std::abs(static_cast<qint64>(id))).rightJustified(10, QLatin1Char('0'));
    return id < 0 ? QLatin1Char('-') + digits : digits;
}

QString FormatFormDate(double date, TDatePattern pattern)
{
    // Only the calendar day is kept; the time of day never shows.
    const QDate day = DoubleToDateTime(date).date();
    switch (pattern) {
    case TDatePattern::DDMMYY: return day.toString(QStringLiteral("ddMMyy"));
    case TDatePattern::DDMMYYYY: return day.toString(QStringLiteral("ddMMyyyy"));
    case TDatePattern::MMYY: return day.toString(QStringLiteral("MMyy"));
    }
    return {};
}

// Each of these prints its one fixed layout, whatever the form settings' type.
void PrintRazpiska(TReportCanvas& report)
{
    PrintLayout(report, RazpiskaLayout);
}
void PrintBudget(TReportCanvas& report)
{
    PrintLayout(report, BudgetLayout);
}
void PrintDebit(TReportCanvas& report)
{
    PrintLayout(report, DebitLayout);
}
void PrintCredit(TReportCanvas& report)
{
    PrintLayout(report, CreditLayout);
}
void PrintVnosna(TReportCanvas& report)
{
    PrintLayout(report, VnosnaLayout);
}
void PrintVnosnaGoljama(TReportCanvas& report)
{
    PrintLayout(report, VnosnaGoljamaLayout);
}

void PrintDocument(TReportCanvas& report, TReportType reportType)
{
    // A type without a layout prints nothing and raises no error, not even for a missing document.
    if (const TFormLayout* layout = LayoutOf(reportType))
        PrintLayout(report, *layout);
}
