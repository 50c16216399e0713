#pragma once

#include "uCodes.h"

#include <QString>

#include <array>

// The program's settings for the whole run: read at start-up from
// "settings.ini" and "forms.cfg" in the program folder, the first written
// back by SaveSettings. Before LoadSettings runs, texts are empty, numbers 0
// and flags false.

// Per-form values are kept in this order, which is the order of both files
// (Credit before Debit, unlike the document type codes). Pick a document
// type's entry with FormIndexOfType.
enum TFormEntry : int {
    feRazpiska = 0,   // type 1, cash withdrawal order-receipt
    feBudget = 1,     // type 2, budget payment order
    feCredit = 2,     // type 4, credit transfer order
    feDebit = 3,      // type 3, direct debit order
    feVnosna = 4,     // type 5, deposit slip
    feVnosna2 = 5,    // type 6, four-line deposit slip
};
constexpr int FormCount = 6;

// The form entry of a document type; throws
// std::invalid_argument("Invalid document type.") for any other type.
int FormIndexOfType(TReportType reportType);
// "Razpiska", "Budget", "Credit", "Debit", "Vnosna", "Vnosna2": the suffix of
// the form's keys in settings.ini.
QString FormSuffix(int formIndex);
// "FormRazpiska" ... "FormVnosnaGoljama": the form's section in forms.cfg.
QString FormSection(int formIndex);

struct TPrintOffset {
    double X = 0;   // millimetres added to the layout's origin
    double Y = 0;
};

// Six values indexed by the document type itself; any other type throws
// std::out_of_range.
template <typename T>
class TByReportType {
public:
    T& operator[](TReportType reportType) { return m_items.at(static_cast<size_t>(CodeOf(reportType) - 1)); }
    const T& operator[](TReportType reportType) const { return m_items.at(static_cast<size_t>(CodeOf(reportType) - 1)); }

private:
    std::array<T, 6> m_items{};
};

struct TFormConfig {
    QString FileName;   // background image, a name inside the "img" folder
    double Width = 0;   // printed size in millimetres
    double Height = 0;
};

extern QString LastUser;      // user name typed at the last login
extern QString PrinterName;   // main printer: used where a form has no printer of its own
extern TByReportType<TPrintOffset> PrintOffsets;          // by document type code
extern std::array<QString, FormCount> PrinterOverrides;   // by form entry; empty = main printer
extern std::array<int, FormCount> PaperWidths;            // by form entry; mm, 0 = no paper size
extern std::array<int, FormCount> PaperHeights;           // by form entry; mm, 0 = no paper size
extern std::array<bool, FormCount> PrintBackground;       // by form entry
extern std::array<TFormConfig, FormCount> FormsConfig;    // by form entry; from forms.cfg

// programDir is the folder of the program file; the files live in it.
// Reads every value from settings.ini (the file need not exist); an empty
// main printer becomes the system's default printer.
void LoadSettings(const QString& programDir);
// Reads FormsConfig from forms.cfg when that file exists; otherwise nothing changes.
void LoadFormsConfig(const QString& programDir);
// Writes every value but FormsConfig into settings.ini, all at once: a
// failure leaves the file as it was and throws EIniFileError
// ("Unable to write to <full path>").
void SaveSettings(const QString& programDir);
// The system's default printer as named in the printer list; empty when
// there is none.
QString GetDefaultPrinterName();

// How settings.ini spells values. Reals are written with the locale's
// decimal separator and read accepting "." and "," alike; integers read as
// decimal or "0x" hexadecimal, anything else giving the default.
QString RealToSetting(double value);
double SettingToReal(const QString& text);
int SettingToInt(const QString& text, int defaultValue);
