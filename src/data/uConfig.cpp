/*
 * Keeps the run's settings in two globals and a per-form array, reads them from settings.ini and
 * forms.cfg in the program folder, and writes settings.ini back. LoadSettings fills the globals
 * and each form's offsets, printer override, paper size and background flag. LoadFormsConfig then
 * fills each form's FormConfig, but only when forms.cfg exists. SaveSettings writes everything
 * except FormConfig. Every reader and writer reaches a form through FormSettings. Reals go through
 * RealToSetting and SettingToReal, which write fixed notation with the locale's separator and read
 * either separator back.
 */
#include "uConfig.h"

#include "IniFile.h"
#include "Printers.h"
#include "uDocumentTypes.h"
#include "uResources.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>

QString LastUser;
QString PrinterName;

namespace {

// By document type code.
std::array<TFormSettings, AllReportTypes.size()> Forms;

const QString SettingsFile = QStringLiteral("settings.ini");
const QString FormsFile = QStringLiteral("forms.cfg");

const QString General = QStringLiteral("General");
const QString Offsets = QStringLiteral("Offsets");
const QString PrinterOverride = QStringLiteral("PrinterOverride");
const QString Background = QStringLiteral("Background");

// Builds the offset key from the axis letter and the type's code; for example 'X' with code 3
// gives "X3".
QString OffsetKey(char axis, TReportType reportType)
{
    return QLatin1Char(axis) + QString::number(CodeOf(reportType));
}

QString FormKey(const char* prefix, const TDocumentType& form)
{
    return QLatin1String(prefix) + QLatin1String(form.SettingsName);
}

QChar DecimalSeparator()
{
    const QString d = QLocale().decimalPoint();
    // Falls back to '.' when the locale gives no decimal point, so the writer and the reader
    // always have a separator.
    return d.isEmpty() ? QLatin1Char('.') : d.front();
}

QChar ThousandSeparator()
{
    const QString t = QLocale().groupSeparator();
    // A null QChar means "no thousands separator", and SettingToReal then skips its
    // separator-exchange tests.
    return t.isEmpty() ? QChar() : t.front();
}

double ReadReal(const TIniFile& file, const QString& section, const QString& key)
{
    // A missing key reads as "0", so its value becomes 0.
    return SettingToReal(file.ReadString(section, key, QStringLiteral("0")));
}

int ReadInt(const TIniFile& file, const QString& section, const QString& key)
{
    // A missing key gives empty text, which SettingToInt rejects, so the result is 0.
    return SettingToInt(file.ReadString(section, key, QString()), 0);
}

bool IsHexDigits(const QString& text)
{
    static const QLatin1String hex("0123456789abcdefABCDEF");
    for (const QChar c : text) {
        if (!hex.contains(c))
            return false;
    }
    // Only plain hex digits pass, with no sign or blank.
    return !text.isEmpty();
}

} // namespace

TFormSettings& FormSettings(TReportType reportType)
{
    // Type codes start at 1, so code 1 selects Forms[0]; an invalid type throws in
    // CheckedReportType before the array is touched.
    return Forms[CodeOf(CheckedReportType(reportType)) - 1];
}

QString RealToSetting(double value)
{
    // Fixed notation with up to 15 significant digits: an exponent would not
    // survive the tolerant reading (its letter is dropped), so none is written.
    if (!std::isfinite(value) || value == 0)
        return QStringLiteral("0");
    // Trace for 1234.5: "1.23450000000000e+03" gives digits "12345" once the zeros are trimmed,
    // and whole = 4, so the result is "1234", the separator, then "5". For 0.05 the exponent is
    // -2, so whole = -1 and the result is "0", the separator, "0" and "5".
    const QString scientific = QString::number(std::fabs(value), 'e', 14); // "d.ddd...e+XX"
    const qsizetype e = scientific.indexOf(QLatin1Char('e'));
    QString digits = scientific.left(e).remove(QLatin1Char('.'));
    while (digits.size() > 1 && digits.endsWith(QLatin1Char('0')))
        digits.chop(1);
    const int whole = scientific.mid(e + 1).toInt() + 1; // digits before the separator
    QString text;
    if (whole <= 0)
        text = QLatin1String("0") + DecimalSeparator() + QString(-whole, QLatin1Char('0')) + digits;
    else if (whole >= digits.size())
        text = digits + QString(whole - digits.size(), QLatin1Char('0'));
    else
        text = digits.left(whole) + DecimalSeparator() + digits.mid(whole);
    // Formatting used the absolute value, so the sign is restored here.
    return value < 0 ? QLatin1Char('-') + text : text;
}

double SettingToReal(const QString& setting)
{
    const QChar d = DecimalSeparator();
    const QChar t = ThousandSeparator();
    QString text = setting;

    // Either separator stands for the locale's decimal one.
    int at = text.indexOf(QLatin1Char('.'));
    // Only the first '.' and the first ',' are replaced. Example under a locale with ',' as
    // decimal and '.' as group separator: "12.5" becomes "12,5", no exchange follows, and the
    // value read is 12.5.
    if (at >= 0)
        text[at] = d;
    at = text.indexOf(QLatin1Char(','));
    if (at >= 0)
        text[at] = d;

    // Leading signs, blanks and parentheses; j is the first other character.
    bool negative = false;
    // Each '-' flips the sign, so "--5" reads as 5. A ')' is not skipped here but is dropped later
    // with the other non-digits, so "(5)" reads as 5.
    int j = 0;
    while (j < text.size()) {
        const QChar c = text[j];
        if (c == QLatin1Char('-'))
            negative = !negative;
        else if (c != QLatin1Char(' ') && c != QLatin1Char('(') && c != QLatin1Char('+'))
            break;
        ++j;
    }
    const bool started = j < text.size();
    // A number whose first significant character is the thousands separator has its two separators
    // swapped.
    bool exchange = started && !t.isNull() && text[j] == t;
    if (!exchange && started) {
        // A number written under a locale with the two separators reversed.
        const int k = text.indexOf(d);
        const int firstT = t.isNull() ? -1 : text.indexOf(t);
        // Swaps when the decimal separator comes after the first significant character and either
        // appears twice or is followed by a thousands separator.
        exchange = k > j && (text.count(d) >= 2 || firstT > k);
    }
    if (exchange) {
        for (QChar& c : text) {
            if (c == d)
                c = t;
            else if (c == t)
                c = d;
        }
    }

    QString kept;
    // Keeps only digits and the decimal separator; blanks, ')', any leftover thousands separators
    // and exponent letters are dropped.
    for (const QChar c : std::as_const(text)) {
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == d)
            kept += c;
    }
    if (kept.isEmpty())
        return 0;
    if (kept.count(d) > 1)
        return 0; // not a number; the program never writes one like it
    // ".5" becomes "0.5" and "5." becomes "5.0" before conversion.
    if (kept.startsWith(d))
        kept.prepend(QLatin1Char('0'));
    if (kept.endsWith(d))
        kept.append(QLatin1Char('0'));
    kept.replace(d, QLatin1Char('.'));
    const double value = kept.toDouble();
    return negative ? -value : value;
}

int SettingToInt(const QString& text, int defaultValue)
{
    bool ok = false;
    int value = 0;
    // "0x1F" gives 31. "0x" alone is too short for this branch, so it goes to the decimal parse,
    // fails, and yields the default.
    if (text.size() > 2 && text[0] == QLatin1Char('0')
        && (text[1] == QLatin1Char('x') || text[1] == QLatin1Char('X'))) {
        const QString digits = text.mid(2);
        if (IsHexDigits(digits)) {
            const qlonglong wide = digits.toLongLong(&ok, 16);
            // A value above the int range, such as "0xFFFFFFFF", yields the default instead of
            // wrapping.
            ok = ok && wide <= std::numeric_limits<int>::max();
            value = static_cast<int>(wide);
        }
    } else {
        // A decimal value may carry a sign.
        value = text.toInt(&ok, 10);
    }
    return ok ? value : defaultValue;
}

QString GetDefaultPrinterName()
{
    return DefaultPrinterName();
}

void LoadSettings(const QString& programDir)
{
    const TIniFile file(QDir(programDir).filePath(SettingsFile));

    LastUser = file.ReadString(General, QStringLiteral("last_user"), QString());
    PrinterName = file.ReadString(General, QStringLiteral("printer"), QString());
    // The stored name stays empty, so the default printer found here is what a later save writes.
    if (PrinterName.isEmpty())
        PrinterName = GetDefaultPrinterName();

    // Offsets are kept for every report type, while the loops below cover only the forms in
    // DocumentTypes.
    for (TReportType type : AllReportTypes) {
        FormSettings(type).PrintOffset.X = ReadReal(file, Offsets, OffsetKey('X', type));
        FormSettings(type).PrintOffset.Y = ReadReal(file, Offsets, OffsetKey('Y', type));
    }
    for (const TDocumentType& form : DocumentTypes)
        FormSettings(form.Type).PrinterOverride =
            file.ReadString(PrinterOverride, FormKey("Printer_", form), QString());
    for (const TDocumentType& form : DocumentTypes)
        FormSettings(form.Type).PaperWidth = ReadInt(file, PrinterOverride, FormKey("Width_", form));
    for (const TDocumentType& form : DocumentTypes)
        FormSettings(form.Type).PaperHeight = ReadInt(file, PrinterOverride, FormKey("Height_", form));
    for (const TDocumentType& form : DocumentTypes)
        FormSettings(form.Type).PrintBackground = ReadInt(file, Background, FormKey("", form)) != 0;
}

void LoadFormsConfig(const QString& programDir)
{
    const QString path = QDir(programDir).filePath(FormsFile);
    // Without forms.cfg, each FormConfig keeps whatever it held before.
    if (!QFileInfo::exists(path))
        return;
    const TIniFile file(path);
    for (const TDocumentType& form : DocumentTypes) {
        const QString section = QLatin1String(form.FormsSection);
        TFormConfig& config = FormSettings(form.Type).FormConfig;
        config.FileName = file.ReadString(section, QStringLiteral("filename"), QString());
        config.Width = ReadReal(file, section, QStringLiteral("width"));
        config.Height = ReadReal(file, section, QStringLiteral("height"));
    }
}

void SaveSettings(const QString& programDir)
{
    TIniFile file(QDir(programDir).filePath(SettingsFile));

    file.WriteString(General, QStringLiteral("last_user"), LastUser);
    file.WriteString(General, QStringLiteral("printer"), PrinterName);
    for (TReportType type : AllReportTypes) {
        file.WriteString(Offsets, OffsetKey('X', type), RealToSetting(FormSettings(type).PrintOffset.X));
        file.WriteString(Offsets, OffsetKey('Y', type), RealToSetting(FormSettings(type).PrintOffset.Y));
    }
    for (const TDocumentType& form : DocumentTypes)
        file.WriteString(PrinterOverride, FormKey("Printer_", form), FormSettings(form.Type).PrinterOverride);
    for (const TDocumentType& form : DocumentTypes)
        file.WriteString(PrinterOverride, FormKey("Width_", form), QString::number(FormSettings(form.Type).PaperWidth));
    for (const TDocumentType& form : DocumentTypes)
        file.WriteString(PrinterOverride, FormKey("Height_", form),
                         QString::number(FormSettings(form.Type).PaperHeight));
    for (const TDocumentType& form : DocumentTypes)
        file.WriteString(Background, FormKey("", form),
                         FormSettings(form.Type).PrintBackground ? QStringLiteral("1") : QStringLiteral("0"));
    try {
        // Every value written above reaches the disk here, in one step.
        file.UpdateFile();
    } catch (const EIniFileError& e) {
        // An error that names no missing folder is rethrown unchanged. Otherwise the catalogue
        // text naming the folder is appended, and the folder is carried into the new error.
        if (e.MissingFolder().isEmpty())
            throw;
        // The file is not to blame: say which folder is missing.
        throw EIniFileError(e.Message() + QStringLiteral(": ")
                                + ResStr(TRes::OptionsNoKeptFolder).arg(e.MissingFolder()),
                            e.MissingFolder());
    }
}
