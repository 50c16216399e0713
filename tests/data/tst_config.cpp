/*
 * Tests the settings layer: the text form of reals and integers under the bg_BG and en_US locales,
 * loading and saving settings.ini and forms.cfg from a folder, and saving as another account.
 * Loads and saves work on shared globals: LastUser, PrinterName and one TFormSettings per report
 * type, reached through FormSettings(type). Each test therefore sets what it checks itself.
 * Scramble runs before a load and FillDistinct before a save, and cleanup puts the default locale
 * back to C after every test. main also serves as the child process that saveWithoutHomeFolder
 * starts with "--save".
 */
#include "uConfig.h"

#include "ClerkFolder.h"
#include "IniFile.h"
#include "Printers.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>
#include <stdexcept>
#include <vector>

namespace {

// A no-break space, used in readsReals_data as the bg_BG thousand separator.
const QString Nbsp = QString(QChar(0x00A0));

// Sets the process-wide default locale, under which the conversions and loads are checked; cleanup
// resets it, so that no test inherits another's locale.
void UseLocale(const QString& name)
{
    QLocale::setDefault(QLocale(name));
}

// qFatal stops the whole run if the file cannot be opened or is written short, because every check
// after it would compare against a broken fixture.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write fixture");
}

// Gives an empty array when the file cannot be opened, so a missing file reads the same as an
// empty one.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Values that no file gives, to see that a load really sets each one.
void Scramble()
{
    // A chained assignment: both globals become "stale".
    LastUser = PrinterName = QStringLiteral("stale");
    // Every form field gets -99, "stale" or true. These differ from the defaults (0, empty, false)
    // and from every fixture value, so a field that a load skips shows up in the comparisons.
    for (TReportType type : AllReportTypes)
        FormSettings(type) = {{-99, -99}, QStringLiteral("stale"), -99, -99, true, {QStringLiteral("stale"), -99, -99}};
}

// Every value set, each one different from the others.
void FillDistinct()
{
    // A Cyrillic name checks that non-ASCII text survives a save and a load.
    LastUser = QStringLiteral("Иван Петров");
    PrinterName = QStringLiteral("Main Printer");
    for (TReportType type : AllReportTypes) {
        const int code = CodeOf(type);
        TFormSettings& form = FormSettings(type);
        // Worked values: code 1 gives X = 1.25 - 4 = -2.75 and Y = -0.125, and code 4 gives X = 1
        // and Y = -0.5. saveKeepsOtherLines expects X1 to be written "-2,75" under bg_BG.
        form.PrintOffset = {code * 1.25 - 4, -code / 8.0};
        // Budget keeps an empty override, so the round trip also covers an empty string.
        form.PrinterOverride = type == TReportType::Budget ? QString() : QStringLiteral("Принтер %1").arg(code);
        // Widths 101 to 106. The four-line slip, code 6, gets 106, which
        // failedSaveNamesTheFileAndKeepsValues checks.
        form.PaperWidth = 100 + code;
        // Debit alone gets a negative height, so a negative integer goes through the file too.
        form.PaperHeight = type == TReportType::Debit ? -5 : 200 + code;
        // Even codes print the background and odd codes do not, so both boolean values are
        // written.
        form.PrintBackground = code % 2 == 0;
    }
}

} // namespace

// QtTest runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name.
class TestConfig : public QObject {
    Q_OBJECT

private slots:
    void cleanup();

    void readsReals_data();
    void readsReals();
    void writesReals_data();
    void writesReals();
    void readsIntegers_data();
    void readsIntegers();
    void formsFollowTheirTable_data();
    void formsFollowTheirTable();
    void otherTypesHaveNoSettings();

    void missingFileGivesDefaultsAndFirstSaveWritesAllKeys();
    void emptyPrinterTakesTheDefaultPrinter();
    void roundTrip_data();
    void roundTrip();
    void perFormValuesGoThroughTheFormTable();
    void saveKeepsOtherLines();
    void failedSaveNamesTheFileAndKeepsValues();
    void saveWithoutHomeFolder_data();
    void saveWithoutHomeFolder();
    void formsConfig();
};

// Runs after every test function, so the next test starts again from the C locale.
void TestConfig::cleanup()
{
    QLocale::setDefault(QLocale::c());
}

void TestConfig::readsReals_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");

    // Each row in this loop is added once per locale, which shows that the reader takes either
    // decimal separator whatever the locale. The row helper puts the locale into the row's name
    // and into its first column.
    for (const char* locale : {"bg_BG", "en_US"}) {
        auto row = [locale](const char* name) -> QTestData& {
            return QTest::addRow("%s: %s", locale, name) << QString(locale);
        };
        row("point") << "0.5" << 0.5;
        row("comma") << "0,5" << 0.5;
        row("separator first") << ".5" << 0.5;
        row("separator last") << "5," << 5.0;
        row("negative") << "-1.25" << -1.25;
        // Two minus signs cancel each other, and a sign is kept even after a blank and a plus, as
        // the next row shows.
        row("two minus signs cancel") << "--3" << 3.0;
        row("minus after blank and plus") << " +-2,5" << -2.5;
        row("parentheses are no sign") << "(2,5)" << 2.5;
        // Letters are dropped before the number is read, so an exponent is not honoured: "1e3"
        // becomes "13".
        row("letters dropped") << "1e3" << 13.0;
        row("unit dropped") << "12,5 mm" << 12.5;
        row("whole number") << "42" << 42.0;
        row("empty") << "" << 0.0;
        // Text with no digit reads as 0, as the empty row does.
        row("signs only") << "-(" << 0.0;
        row("no digits") << "abc" << 0.0;
        row("comma written, read elsewhere") << "0,75" << 0.75;
        row("point written, read elsewhere") << "0.75" << 0.75;
        // Fifteen significant digits are read back unchanged, matching what RealToSetting writes.
        row("fifteen digits") << "-0,333333333333333" << -0.333333333333333;
    }
    // The two locales' own thousand separators.
    QTest::newRow("bg_BG: blank thousand separator dropped") << "bg_BG" << QString("1" + Nbsp + "234,5") << 1234.5;
    // A thousand separator with nothing before it is taken as the decimal separator: no-break
    // space then "5" gives 0.5.
    QTest::newRow("bg_BG: thousand separator first swaps the separators") << "bg_BG" << QString(Nbsp + "5") << 0.5;
    // A second decimal separator makes the text no number at all, so it reads as 0.
    QTest::newRow("bg_BG: two decimal separators are no number") << "bg_BG"
                                                                 << ",5,5" << 0.0;
    // Under en_US, the comma in "1,5" is taken as the decimal separator, not as a thousand
    // separator.
    QTest::newRow("en_US: 1,5") << "en_US"
                                << "1,5" << 1.5;
    // Under en_US, "1,234,567" reads as 1234.567: the last comma becomes the decimal point and the
    // earlier one is dropped as a thousand separator.
    QTest::newRow("en_US: separators after a decimal one are swapped") << "en_US"
                                                                       << "1,234,567" << 1234.567;
}

void TestConfig::readsReals()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(double, expected);

    UseLocale(locale);
    QCOMPARE(SettingToReal(text), expected);
}

void TestConfig::writesReals_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("comma locale") << "bg_BG" << 0.5 << "0,5";
    QTest::newRow("point locale") << "en_US" << 0.5 << "0.5";
    QTest::newRow("negative") << "bg_BG" << -1.25 << "-1,25";
    QTest::newRow("whole") << "bg_BG" << 100.0 << "100";
    QTest::newRow("zero") << "bg_BG" << 0.0 << "0";
    // Negative zero is written without its sign.
    QTest::newRow("negative zero") << "bg_BG" << -0.0 << "0";
    QTest::newRow("no thousand separators") << "en_US" << 1234567.5 << "1234567.5";
    // One third is written to fifteen significant digits.
    QTest::newRow("fifteen significant digits") << "bg_BG" << 1.0 / 3 << "0,333333333333333";
    // 0.1 + 0.2 is 0.30000000000000004 at seventeen digits; rounding to fifteen digits gives
    // "0.3".
    QTest::newRow("sum rounded to fifteen digits") << "en_US" << 0.1 + 0.2 << "0.3";
    // Written without an exponent, so that they read back.
    QTest::newRow("very small") << "bg_BG" << 0.00001 << "0,00001";
    // Fixed notation with no exponent, because the reader drops letters and would turn "1.5e-07"
    // into another number.
    QTest::newRow("very small negative") << "en_US" << -1.5e-7 << "-0.00000015";
    QTest::newRow("very large") << "en_US" << 1e20 << "100000000000000000000";
}

void TestConfig::writesReals()
{
    QFETCH(QString, locale);
    QFETCH(double, value);
    QFETCH(QString, expected);

    UseLocale(locale);
    const QString text = RealToSetting(value);
    QCOMPARE(text, expected);
    // Each written text must read back within a relative 1e-14 of the value. For the zero rows the
    // bound is 0, so those must read back exactly.
    QVERIFY(qAbs(SettingToReal(text) - value) <= qAbs(value) * 1e-14);
}

void TestConfig::readsIntegers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");

    QTest::newRow("decimal") << "210" << 210;
    QTest::newRow("negative") << "-7" << -7;
    // A leading zero does not make the number octal.
    QTest::newRow("leading zeros are decimal") << "010" << 10;
    QTest::newRow("hexadecimal") << "0x1F" << 31;
    QTest::newRow("hexadecimal, capital X") << "0X1f" << 31;
    // The largest signed 32-bit value is accepted; one more, in the "past 32 bits" rows, is
    // rejected.
    QTest::newRow("largest") << "2147483647" << 2147483647;
    QTest::newRow("largest hexadecimal") << "0x7FFFFFFF" << 2147483647;
    QTest::newRow("decimal point") << "12.5" << -1;
    QTest::newRow("word") << "yes" << -1;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("0x alone") << "0x" << -1;
    QTest::newRow("bad hexadecimal digit") << "0x1G" << -1;
    QTest::newRow("prefix twice") << "0x0x1F" << -1;
    QTest::newRow("past 32 bits") << "2147483648" << -1;
    // 0x80000000 does not fit a signed int, so it is rejected like the decimal overflow.
    QTest::newRow("hexadecimal past 32 bits") << "0x80000000" << -1;
}

void TestConfig::readsIntegers()
{
    QFETCH(QString, text);
    QFETCH(int, expected);
    // The second argument is what comes back for text that is not a valid int; every rejected row
    // expects this -1.
    QCOMPARE(SettingToInt(text, -1), expected);
}

// Maps each report type code to its settings.ini key suffix and its forms.cfg section. Code 6 is
// the one whose section name (FormVnosnaGoljama) does not follow its suffix (Vnosna2).
void TestConfig::formsFollowTheirTable_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("section");
    QTest::newRow("cash withdrawal") << 1 << "Razpiska"
                                     << "FormRazpiska";
    QTest::newRow("budget order") << 2 << "Budget"
                                  << "FormBudget";
    QTest::newRow("direct debit") << 3 << "Debit"
                                  << "FormDebit";
    QTest::newRow("credit transfer") << 4 << "Credit"
                                     << "FormCredit";
    QTest::newRow("deposit slip") << 5 << "Vnosna"
                                  << "FormVnosna";
    QTest::newRow("four-line slip") << 6 << "Vnosna2"
                                    << "FormVnosnaGoljama";
}

void TestConfig::formsFollowTheirTable()
{
    QFETCH(int, type);
    QFETCH(QString, suffix);
    QFETCH(QString, section);
    QTemporaryDir dir;
    // The file holds keys for this one type only: offsets are keyed by type number, the other keys
    // by suffix.
    WriteFile(QDir(dir.path()).filePath("settings.ini"),
              QStringLiteral("[Offsets]\nX%1=1\nY%1=2\n[PrinterOverride]\nPrinter_%2=Own\nWidth_%2=11\nHeight_%2=22\n"
                             "[Background]\n%2=1\n")
                  .arg(type)
                  .arg(suffix)
                  .toUtf8());
    WriteFile(QDir(dir.path()).filePath("forms.cfg"),
              QStringLiteral("[%1]\nfilename=own.bmp\nwidth=3\nheight=4\n").arg(section).toUtf8());
    UseLocale(QStringLiteral("en_US"));
    // Because every form was scrambled first, the other forms reading as 0 and empty proves the
    // loads reset what the files do not give, rather than leaving it alone.
    Scramble();
    LoadSettings(dir.path());
    LoadFormsConfig(dir.path());

    // The type's own form takes every value; the others keep the defaults.
    for (TReportType other : AllReportTypes) {
        const TFormSettings& form = FormSettings(other);
        const bool own = CodeOf(other) == type;
        QCOMPARE(form.PrintOffset.X, own ? 1.0 : 0.0);
        QCOMPARE(form.PrintOffset.Y, own ? 2.0 : 0.0);
        QCOMPARE(form.PrinterOverride, own ? QStringLiteral("Own") : QString());
        QCOMPARE(form.PaperWidth, own ? 11 : 0);
        QCOMPARE(form.PaperHeight, own ? 22 : 0);
        QCOMPARE(form.PrintBackground, own);
        QCOMPARE(form.FormConfig.FileName, own ? QStringLiteral("own.bmp") : QString());
        QCOMPARE(form.FormConfig.Width, own ? 3.0 : 0.0);
        QCOMPARE(form.FormConfig.Height, own ? 4.0 : 0.0);
    }
}

void TestConfig::otherTypesHaveNoSettings()
{
    // FormSettings throws for None and for codes 7 and -1, just outside the table's codes 1 to 6.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, FormSettings(TReportType::None));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, FormSettings(ReportTypeOfCode(7)));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, FormSettings(ReportTypeOfCode(-1)));
}

void TestConfig::missingFileGivesDefaultsAndFirstSaveWritesAllKeys()
{
    UseLocale(QStringLiteral("bg_BG"));
    QTemporaryDir dir;
    Scramble();
    // The folder is empty, so this loads with no settings.ini at all.
    LoadSettings(dir.path());

    QCOMPARE(LastUser, QString());
    // With no printer saved, PrinterName falls back to the default printer.
    QCOMPARE(PrinterName, DefaultPrinterName());
    for (TReportType type : AllReportTypes) {
        const TFormSettings& form = FormSettings(type);
        QCOMPARE(form.PrintOffset.X, 0.0);
        QCOMPARE(form.PrintOffset.Y, 0.0);
        QCOMPARE(form.PrinterOverride, QString());
        QCOMPARE(form.PaperWidth, 0);
        QCOMPARE(form.PaperHeight, 0);
        QCOMPARE(form.PrintBackground, false);
    }

    LastUser = QStringLiteral("иван");
    // Credit is code 4, so its offset appears below as X4=0,5 and Y4=-2, with the bg_BG comma.
    FormSettings(TReportType::Credit).PrintOffset = {0.5, -2};
    FormSettings(TReportType::Debit).PrintBackground = true;
    FormSettings(TReportType::Credit).PaperWidth = 210;
    SaveSettings(dir.path());
    // The save writes every key, in a fixed order. Offsets go by code, but the suffix keys go
    // Razpiska, Budget, Credit, Debit, Vnosna, Vnosna2, which puts Credit (4) before Debit (3).
    const QByteArray expected =
        QStringLiteral(
            "[General]\nlast_user=иван\nprinter=%1\n"
            "[Offsets]\nX1=0\nY1=0\nX2=0\nY2=0\nX3=0\nY3=0\nX4=0,5\nY4=-2\nX5=0\nY5=0\nX6=0\nY6=0\n"
            "[PrinterOverride]\n"
            "Printer_Razpiska=\nPrinter_Budget=\nPrinter_Credit=\nPrinter_Debit=\nPrinter_Vnosna=\nPrinter_Vnosna2=\n"
            "Width_Razpiska=0\nWidth_Budget=0\nWidth_Credit=210\nWidth_Debit=0\nWidth_Vnosna=0\nWidth_Vnosna2=0\n"
            "Height_Razpiska=0\nHeight_Budget=0\nHeight_Credit=0\nHeight_Debit=0\nHeight_Vnosna=0\nHeight_Vnosna2=0\n"
            "[Background]\nRazpiska=0\nBudget=0\nCredit=0\nDebit=1\nVnosna=0\nVnosna2=0\n")
            .arg(DefaultPrinterName())
            .toUtf8();
    QCOMPARE(ReadFile(QDir(dir.path()).filePath("settings.ini")), expected);
}

void TestConfig::emptyPrinterTakesTheDefaultPrinter()
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath("settings.ini");
    // An empty printer value counts as no value and gives the default printer.
    WriteFile(path, "[General]\nprinter=\n");
    Scramble();
    LoadSettings(dir.path());
    QCOMPARE(PrinterName, DefaultPrinterName());

    // A non-empty value is taken as written. The second load runs over the first load's result,
    // not over Scramble's values.
    WriteFile(path, "[General]\nprinter=Office Laser\n");
    LoadSettings(dir.path());
    QCOMPARE(PrinterName, QStringLiteral("Office Laser"));
}

void TestConfig::roundTrip_data()
{
    QTest::addColumn<QString>("writeLocale");
    QTest::addColumn<QString>("readLocale");
    QTest::newRow("comma locale") << "bg_BG"
                                  << "bg_BG";
    QTest::newRow("point locale") << "en_US"
                                  << "en_US";
    QTest::newRow("written under comma, read under point") << "bg_BG"
                                                           << "en_US";
    QTest::newRow("written under point, read under comma") << "en_US"
                                                           << "bg_BG";
}

void TestConfig::roundTrip()
{
    QFETCH(QString, writeLocale);
    QFETCH(QString, readLocale);

    QTemporaryDir dir;
    UseLocale(writeLocale);
    FillDistinct();
    SaveSettings(dir.path());
    // All 38 keys are in the file, each once.
    const QString text = QString::fromUtf8(ReadFile(QDir(dir.path()).filePath("settings.ini")));
    // 2 General keys, 12 offsets, 18 override keys and 6 background keys make 38. Counting '='
    // works because no value from FillDistinct contains one.
    QCOMPARE(text.count(QLatin1Char('=')), 38);

    // Reading under the other locale checks that a file written under one decimal separator loads
    // under the other.
    UseLocale(readLocale);
    Scramble();
    LoadSettings(dir.path());
    UseLocale(writeLocale);
    // The loaded values are copied out, and FillDistinct then rebuilds the written values in the
    // same globals, for comparison with the copies.
    const QString lastUser = LastUser, printer = PrinterName;
    std::vector<TFormSettings> loaded;
    for (TReportType type : AllReportTypes)
        loaded.push_back(FormSettings(type));
    FillDistinct();
    QCOMPARE(lastUser, LastUser);
    QCOMPARE(printer, PrinterName);
    for (TReportType type : AllReportTypes) {
        // Indexing by code minus one relies on AllReportTypes listing the types in code order, 1
        // to 6.
        const TFormSettings& back = loaded.at(CodeOf(type) - 1);
        const TFormSettings& written = FormSettings(type);
        QCOMPARE(back.PrintOffset.X, written.PrintOffset.X);
        QCOMPARE(back.PrintOffset.Y, written.PrintOffset.Y);
        QCOMPARE(back.PrinterOverride, written.PrinterOverride);
        QCOMPARE(back.PaperWidth, written.PaperWidth);
        QCOMPARE(back.PaperHeight, written.PaperHeight);
        QCOMPARE(back.PrintBackground, written.PrintBackground);
    }
}

void TestConfig::perFormValuesGoThroughTheFormTable()
{
    // Hand-written, in another case and order than the program writes.
    QTemporaryDir dir;
    // Section and key names are matched without regard to case, and blanks around '=' are allowed.
    WriteFile(QDir(dir.path()).filePath("settings.ini"),
              "[offsets]\n"
              "x3 = 3,5\n"
              "Y4=(4)\n"
              "[PRINTEROVERRIDE]\n"
              "printer_debit=Debit Printer\n"
              "Printer_Credit=Credit Printer\n"
              "Width_Credit=0x1F\n"
              "Width_Debit=12.5\n"
              "Height_Vnosna2=297\n"
              "[Background]\n"
              "Razpiska=2\n"
              "Budget=yes\n"
              "Debit=-1\n");
    UseLocale(QStringLiteral("en_US"));
    Scramble();
    LoadSettings(dir.path());

    // "x3 = 3,5" sets Debit, code 3, to 3.5; its Y, absent from the file, resets to 0.
    QCOMPARE(FormSettings(TReportType::Debit).PrintOffset.X, 3.5);
    QCOMPARE(FormSettings(TReportType::Debit).PrintOffset.Y, 0.0);
    // Credit's Y is 4, since the parentheses in "(4)" are dropped as the reader does for reals.
    QCOMPARE(FormSettings(TReportType::Credit).PrintOffset.Y, 4.0);
    QCOMPARE(FormSettings(TReportType::Debit).PrinterOverride, QStringLiteral("Debit Printer"));
    QCOMPARE(FormSettings(TReportType::Credit).PrinterOverride, QStringLiteral("Credit Printer"));
    QCOMPARE(FormSettings(TReportType::Razpiska).PrinterOverride, QString());
    // "0x1F" is read as hexadecimal 31. Debit's "12.5" is no integer, so Debit's width becomes 0.
    QCOMPARE(FormSettings(TReportType::Credit).PaperWidth, 31);
    QCOMPARE(FormSettings(TReportType::Debit).PaperWidth, 0);
    QCOMPARE(FormSettings(TReportType::VnosnaGoljama).PaperHeight, 297);
    QCOMPARE(FormSettings(TReportType::Vnosna).PaperHeight, 0);
    // Any nonzero integer, 2 or -1, turns the background on; "yes" is no number and turns it off.
    QCOMPARE(FormSettings(TReportType::Razpiska).PrintBackground, true);
    QCOMPARE(FormSettings(TReportType::Budget).PrintBackground, false);
    QCOMPARE(FormSettings(TReportType::Debit).PrintBackground, true);
    QCOMPARE(FormSettings(TReportType::Credit).PrintBackground, false);
}

void TestConfig::saveKeepsOtherLines()
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath("settings.ini");
    // The comment line, the unknown key and the unknown section must all survive the save.
    WriteFile(path, "; written by hand\n[General]\nLAST_USER=old\nwindow=maximized\n\n[Extra]\nkey=value\n");
    UseLocale(QStringLiteral("bg_BG"));
    FillDistinct();
    SaveSettings(dir.path());

    const QString text = QString::fromUtf8(ReadFile(path));
    // The upper-case LAST_USER key is rewritten in place, in lower case. printer is added at the
    // end of [General], before the blank line, and the new sections follow [Extra].
    QVERIFY(text.startsWith(QStringLiteral("; written by hand\n[General]\nlast_user=Иван Петров\nwindow=maximized\n"
                                           "printer=Main Printer\n\n[Extra]\nkey=value\n[Offsets]\n")));
    // X1 comes from FillDistinct's code 1: 1.25 - 4 = -2.75, written with a comma under bg_BG.
    QCOMPARE(ReadProfileString(path, "Offsets", "X1", {}), QStringLiteral("-2,75"));
}

void TestConfig::failedSaveNamesTheFileAndKeepsValues()
{
    QTemporaryDir dir;
    // A folder that is a plain file: no one can write in it, root included.
    const QString notAFolder = QDir(dir.path()).filePath("program");
    // "program" is created as a file, so the save is asked to write inside a file.
    WriteFile(notAFolder, "x");
    FillDistinct();
    try {
        SaveSettings(notAFolder);
        QFAIL("the save did not fail");
    } catch (const EIniFileError& e) {
        // The error names the full path of the settings.ini that could not be written.
        QCOMPARE(e.Message(), QStringLiteral("Unable to write to %1/settings.ini").arg(notAFolder));
    }
    // A failed save leaves the globals as they were; 106 is FillDistinct's width for code 6.
    QCOMPARE(LastUser, QStringLiteral("Иван Петров"));
    QCOMPARE(FormSettings(TReportType::VnosnaGoljama).PaperWidth, 106);
}

void TestConfig::saveWithoutHomeFolder_data()
{
    QTest::addColumn<bool>("dataFolder"); // XDG_DATA_HOME names a folder of the clerk's

    QTest::newRow("no home folder, no data folder") << false;
    QTest::newRow("no home folder, a data folder of his own") << true;
}

// A system account (HOME=/nonexistent) whose program folder is not writable
// but whose settings.ini is: the copy kept during the write goes into a data
// folder that exists, or the message says which folder is missing.
void TestConfig::saveWithoutHomeFolder()
{
    QFETCH(bool, dataFolder);
    TClerkFolder clerk;
    QVERIFY(clerk.Setup(false));
    // HOME points at a folder that does not exist.
    clerk.env.insert(QStringLiteral("HOME"), QStringLiteral("/nonexistent"));
    if (dataFolder)
        clerk.env.insert(QStringLiteral("XDG_DATA_HOME"), clerk.home);

    QProcess save;
    // The child runs this program's main down its "--save" branch, as the clerk's account.
    clerk.Start(save, QStringLiteral("--save"), {clerk.folder});
    QVERIFY(save.waitForFinished(10000));

    // The child writes a failed save's message to standard output; it also serves as the message
    // when exit code 0 is not met.
    const QString message = QString::fromUtf8(save.readAllStandardOutput());
    if (dataFolder) {
        QVERIFY2(save.exitCode() == 0, qPrintable(message));
        QCOMPARE(ReadProfileString(clerk.path, QStringLiteral("General"), QStringLiteral("last_user"), {}),
                 QStringLiteral("Иван"));
    } else {
        // Exit code 2 is main's branch for an EIniFileError.
        QCOMPARE(save.exitCode(), 2);
        QCOMPARE(message,
                 QStringLiteral("Unable to write to %1: в папката на програмата не може да се записва, а копието на "
                                "файла, което се пази по време на записа, няма къде да се създаде: папката "
                                "/nonexistent липсва или в нея не може да се записва.")
                     .arg(clerk.path));
        // settings.ini is read back empty, so the refused save wrote nothing into it.
        QCOMPARE(ReadFile(clerk.path), QByteArray());
    }
    // Neither save may create the missing home folder.
    QVERIFY(!QFileInfo::exists(QStringLiteral("/nonexistent")));
}

void TestConfig::formsConfig()
{
    QTemporaryDir dir;
    UseLocale(QStringLiteral("bg_BG"));

    // Without the file nothing changes.
    Scramble();
    // With no forms.cfg, every FileName keeps Scramble's "stale": a missing file changes nothing.
    LoadFormsConfig(dir.path());
    for (TReportType type : AllReportTypes)
        QCOMPARE(FormSettings(type).FormConfig.FileName, QStringLiteral("stale"));

    // The reals use both separators under bg_BG, FormBudget has no height, and there is no
    // FormDebit section.
    WriteFile(QDir(dir.path()).filePath("forms.cfg"),
              "[FormRazpiska]\nfilename=razpiska.bmp\nwidth=210\nheight=99.5\n"
              "[FormBudget]\nfilename=budget.bmp\nwidth=210,25\n"
              "[FormCredit]\nfilename=credit.bmp\nwidth=200\nheight=100\n"
              "[FormVnosna]\nfilename=vnosna.bmp\nwidth=1\nheight=2\n"
              "[FormVnosnaGoljama]\nfilename=голяма.bmp\nwidth=3\nheight=4\n");
    LoadFormsConfig(dir.path());

    // By document type code.
    const QList<TFormConfig> expected = {
        {"razpiska.bmp", 210, 99.5}, {"budget.bmp", 210.25, 0}, {"", 0, 0}, // no FormDebit section
        {"credit.bmp", 200, 100},    {"vnosna.bmp", 1, 2},      {QStringLiteral("голяма.bmp"), 3, 4}};
    for (TReportType type : AllReportTypes) {
        const TFormConfig& config = FormSettings(type).FormConfig;
        QCOMPARE(config.FileName, expected[CodeOf(type) - 1].FileName);
        QCOMPARE(config.Width, expected[CodeOf(type) - 1].Width);
        QCOMPARE(config.Height, expected[CodeOf(type) - 1].Height);
    }
}

// The clerk's process: "--save UID FOLDER" saves the settings with a last
// user of "Иван" and prints the error of a failed save.
int main(int argc, char* argv[])
{
    // The child's form is "--save UID FOLDER": argv[2] is the account and argv[3] the folder to
    // save into.
    if (argc == 4 && std::strcmp(argv[1], "--save") == 0) {
        // Exit code 3 means the account could not be taken, which keeps it apart from a failed
        // save (2).
        if (!BecomeClerk(argv[2]))
            return 3;
        LastUser = QStringLiteral("Иван");
        try {
            SaveSettings(QString::fromLocal8Bit(argv[3]));
        } catch (const EIniFileError& e) {
            const QByteArray message = e.Message().toUtf8();
            ::write(STDOUT_FILENO, message.constData(), size_t(message.size()));
            return 2;
        }
        return 0;
    }
    // With no "--save", the process runs the test functions as usual.
    QCoreApplication app(argc, argv);
    TestConfig test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_config.moc"
