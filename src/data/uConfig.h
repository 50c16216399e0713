#pragma once

#include "uCodes.h"

#include <QString>

// The program's settings for the whole run: read at start-up from
// "settings.ini" and "forms.cfg" in the program folder, the first written
// back by SaveSettings. Before LoadSettings runs, texts are empty, numbers 0
// and flags false.

struct TPrintOffset {
    double X = 0; // millimetres added to the layout's origin
    double Y = 0;
};

struct TFormConfig {
    QString FileName; // background image, a name inside the "img" folder
    double Width = 0; // printed size in millimetres
    double Height = 0;
};

// The settings of one bank form. settings.ini and forms.cfg name a form and
// order the forms as the document types' table says (uDocumentTypes); every
// reader picks a form by its type.
struct TFormSettings {
    TPrintOffset PrintOffset;
    QString PrinterOverride;      // empty = main printer
    int PaperWidth = 0;           // mm, 0 = no paper size
    int PaperHeight = 0;          // mm, 0 = no paper size
    bool PrintBackground = false; // the scanned blank form under the fields
    TFormConfig FormConfig;       // from forms.cfg
};

extern QString LastUser;    // user name typed at the last login
extern QString PrinterName; // main printer: used where a form has no printer of its own

// The settings of the form of a document type; throws
// std::invalid_argument("Invalid document type.") for any other type.
TFormSettings& FormSettings(TReportType reportType);

// programDir is the folder of the program file; the files live in it.
// Reads every value from settings.ini (the file need not exist); an empty
// main printer becomes the system's default printer.
void LoadSettings(const QString& programDir);
// Reads each form's FormConfig from forms.cfg when that file exists;
// otherwise nothing changes.
void LoadFormsConfig(const QString& programDir);
// Writes every value but the FormConfig into settings.ini, all at once: a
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
