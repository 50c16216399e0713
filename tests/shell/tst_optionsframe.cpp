// The options page as a real widget: what it shows of the settings values,
// what each change stores, and what reaches settings.ini.

#include "IniFile.h"
#include "PasteTestTools.h"
#include "RecordingBoxes.h"
#include "SettingsTestTools.h"
#include "WidgetTestTools.h"
#include "uAmountEdit.h"
#include "uConfig.h"
#include "uOptionsFrame.h"
#include "uResources.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// The installed printers the page is given; the settings name the main printer in other letter
// case, so the page's lookup has to ignore case.
const QStringList Printers{QStringLiteral("HP LaserJet 4"), QStringLiteral("Kyocera FS-1020"),
                           QStringLiteral("Office PDF")};

// The user's pick of an item, by keyboard.
void Pick(QComboBox* combo, int index)
{
    // Keyboard picks send the same change signals a user's pick would, so the page stores its
    // values as it does for a user.
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(combo, Qt::Key_Down);
    // A failed check here leaves only this helper; the test that called it goes on.
    QCOMPARE(combo->currentIndex(), index);
}

// Replaces an edit's text as the user would: select all, type.
void Retype(QLineEdit* edit, const QString& text)
{
    // Each character is typed separately, so the edits' input filters see every key.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

// The combo's items in order, for comparing with a whole list.
QStringList Items(const QComboBox* combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

} // namespace

// Each test opens the page on settings set in init, in an empty temporary folder, so the presence
// of settings.ini shows whether anything was written.
class TestOptionsFrame : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Records boxes instead of showing them; a write failure ends up here.
    TRecordingBoxes m_boxes;
    // Released in cleanup before the next test replaces the folder.
    std::unique_ptr<TfmOptions> m_page;

    QString SettingsPath() const { return QDir(m_dir->path()).filePath(QStringLiteral("settings.ini")); }
    // The default differs from an empty value, so a missing key cannot pass for one written empty.
    QString Setting(const QString& section, const QString& key) const
    {
        return ReadProfileString(SettingsPath(), section, key, QStringLiteral("<missing>"));
    }

    // A page opened on the settings as they stand.
    TfmOptions& Open()
    {
        // The page gets the recording boxes, the folder and a function returning the fixed printer
        // list; InitForm fills it before it is shown.
        m_page = std::make_unique<TfmOptions>(nullptr, m_boxes, m_dir->path(), [] { return Printers; });
        m_page->InitForm();
        if (!ShowActive(m_page.get()))
            qWarning("options page not active");
        return *m_page;
    }

private slots:
    // Sets the in-memory settings each test starts from; nothing is written to disk here.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        // The credit type gets an image file in img; the debit image is never created, so its
        // background box has no image.
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("img")));
        QFile image(QDir(m_dir->path()).filePath(QStringLiteral("img/credit.bmp")));
        QVERIFY(image.open(QIODevice::WriteOnly));
        image.write("BM");
        image.close();

        m_boxes = TRecordingBoxes();
        ResetPrintSettings();
        PrinterName = QStringLiteral("kyocera fs-1020");
        // Each type gets offsets of its code over 4 and minus its code over 2; type 1 gets 0.25
        // and -0.5, type 5 gets 1.25 and -2.5.
        for (int type = 1; type <= 6; ++type)
            FormSettings(ReportTypeOfCode(type)).PrintOffset = TPrintOffset{type / 4.0, -type / 2.0};
        // The override is in lower case; the page has to match it to "Office PDF".
        FormSettings(TReportType::Credit).PrinterOverride = QStringLiteral("office pdf");
        FormSettings(TReportType::Credit).PaperWidth = 210;
        FormSettings(TReportType::Credit).PaperHeight = 99;
        FormSettings(TReportType::Credit).PrintBackground = true;
        FormSettings(TReportType::Credit).FormConfig.FileName = QStringLiteral("credit.bmp");
        FormSettings(TReportType::Debit).PrinterOverride = QStringLiteral("HP LaserJet 4");
        FormSettings(TReportType::Debit).PaperWidth = 1500; // out of range in the file
        FormSettings(TReportType::Debit).PaperHeight = 150;
        FormSettings(TReportType::Debit).PrintBackground = true; // but no image
        FormSettings(TReportType::Debit).FormConfig.FileName = QStringLiteral("debit.bmp");
    }

    void cleanup() { m_page.reset(); }

    // The type list is ordered by type code, so item index is the code minus 1: Debit is code 3 at
    // index 2 and Credit is code 4 at index 3.
    void opensOnTheFirstTypeWithThePrinters()
    {
        TfmOptions& page = Open();
        QCOMPARE(Items(page.cbDocTypes),
                 (QStringList{ResStr(TRes::HeaderRazpiska), ResStr(TRes::HeaderBudget), ResStr(TRes::HeaderDebit),
                              ResStr(TRes::HeaderCredit), ResStr(TRes::HeaderVnosna), ResStr(TRes::HeaderVnosna2)}));
        QCOMPARE(page.cbDocTypes->currentIndex(), 0);
        QCOMPARE(Items(page.cbPrinters), Printers);
        // The form printer list starts with a blank item, which stands for the main printer.
        QCOMPARE(Items(page.cbFormPrinter), QStringList{QString()} + Printers);
        // The main printer is found ignoring letter case.
        QCOMPARE(page.cbPrinters->currentText(), QStringLiteral("Kyocera FS-1020"));
        // Type 1 has no override, so the blank item is selected.
        QCOMPARE(page.cbFormPrinter->currentIndex(), 0);
        QCOMPARE(page.edX->Value(), 0.25);
        QCOMPARE(page.edY->Value(), -0.5);
        QCOMPARE(page.edX->text(), QStringLiteral("0.25"));
        // Type 1 has no paper size set, shown as 0.
        QCOMPARE(page.edPaperWidth->text(), QStringLiteral("0"));
        // Type 1 has no image, so its background box is disabled.
        QVERIFY(!page.chkPrintForm->isEnabled());
        QCOMPARE(page.gbOffesets->title(), ResStr(TRes::OptionsOffsets));
        QCOMPARE(page.lblFormPrinter->text(),
                 QStringLiteral("Принтер за тази форма: \n(ако е празно се използва основният)"));
        // Showing values stores nothing.
        QVERIFY(!QFile::exists(SettingsPath()));
        QVERIFY(m_boxes.shown.isEmpty());
    }

    // A main printer that is not installed selects nothing and leaves the setting as it was.
    void unknownMainPrinterLeavesTheListEmpty()
    {
        PrinterName = QStringLiteral("Removed printer");
        TfmOptions& page = Open();
        QCOMPARE(page.cbPrinters->currentIndex(), -1);
        QCOMPARE(PrinterName, QStringLiteral("Removed printer"));
    }

    void noPrinterInstalled()
    {
        // Built without being shown; only the lists' contents are checked.
        m_page = std::make_unique<TfmOptions>(nullptr, m_boxes, m_dir->path(), [] { return QStringList(); });
        m_page->InitForm();
        QCOMPARE(m_page->cbPrinters->count(), 0);
        // With no printers the form list still holds its blank item.
        QCOMPARE(Items(m_page->cbFormPrinter), QStringList{QString()});
    }

    // Type 3 takes the Debit entry and X3/Y3, type 4 the Credit entry and X4/Y4.
    void showsTheChosenTypesValues_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("printer");
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("height");
        QTest::addColumn<bool>("imageEnabled");
        QTest::addColumn<bool>("background");
        // Debit's width of 1500 is shown as 1000, and its background box, though ticked in the
        // settings, is unticked and disabled for want of an image.
        QTest::newRow("direct debit, image missing, paper past 1000") << 3 << "HP LaserJet 4"
                                                                      << "1000"
                                                                      << "150" << false << false;
        QTest::newRow("credit transfer, image present") << 4 << "Office PDF"
                                                        << "210"
                                                        << "99" << true << true;
        QTest::newRow("budget order, nothing set") << 2 << ""
                                                   << "0"
                                                   << "0" << false << false;
    }
    void showsTheChosenTypesValues()
    {
        QFETCH(int, type);
        QFETCH(QString, printer);
        QFETCH(QString, width);
        QFETCH(QString, height);
        QFETCH(bool, imageEnabled);
        QFETCH(bool, background);
        TfmOptions& page = Open();
        // Index is the type code minus 1.
        Pick(page.cbDocTypes, type - 1);
        QCOMPARE(page.edX->Value(), type / 4.0);
        QCOMPARE(page.edY->Value(), -type / 2.0);
        QCOMPARE(page.cbFormPrinter->currentText(), printer);
        QCOMPARE(page.edPaperWidth->text(), width);
        QCOMPARE(page.edPaperHeight->text(), height);
        QCOMPARE(page.chkPrintForm->isEnabled(), imageEnabled);
        QCOMPARE(page.chkPrintForm->isChecked(), background);
        QCOMPARE(Items(page.cbFormPrinter), QStringList{QString()} + Printers);
        // Showing, even a greyed box or a size brought into range, stores nothing.
        QVERIFY(!QFile::exists(SettingsPath()));
        // The global keeps 1500 and true: only the display was brought into range.
        QCOMPARE(FormSettings(TReportType::Debit).PaperWidth, 1500);
        QCOMPARE(FormSettings(TReportType::Debit).PrintBackground, true);
    }

    void formPrinterNotInstalledShowsNoSelection()
    {
        // A form printer that is not installed selects nothing and is kept.
        FormSettings(TReportType::Razpiska).PrinterOverride = QStringLiteral("Gone");
        TfmOptions& page = Open();
        QCOMPARE(page.cbFormPrinter->currentIndex(), -1);
        QCOMPARE(FormSettings(TReportType::Razpiska).PrinterOverride, QStringLiteral("Gone"));
    }

    void pickingAFormPrinterStoresAndWrites()
    {
        TfmOptions& page = Open();
        Pick(page.cbDocTypes, 3); // credit transfer
        // Index 2 is the second printer, because index 0 is the blank item.
        Pick(page.cbFormPrinter, 2);
        QCOMPARE(FormSettings(TReportType::Credit).PrinterOverride, QStringLiteral("Kyocera FS-1020"));
        // The form printer is written at once, under the PrinterOverride section with a key named
        // after the type.
        QCOMPARE(Setting(QStringLiteral("PrinterOverride"), QStringLiteral("Printer_Credit")),
                 QStringLiteral("Kyocera FS-1020"));
        // The blank item: the main printer.
        Pick(page.cbFormPrinter, 0);
        QCOMPARE(FormSettings(TReportType::Credit).PrinterOverride, QString());
        QCOMPARE(Setting(QStringLiteral("PrinterOverride"), QStringLiteral("Printer_Credit")), QString());
        QCOMPARE(FormSettings(TReportType::Debit).PrinterOverride, QStringLiteral("HP LaserJet 4"));
    }

    // Picking the main printer changes the global but writes nothing; the next written setting
    // takes it along into settings.ini.
    void mainPrinterWaitsForTheNextSave()
    {
        TfmOptions& page = Open();
        Pick(page.cbPrinters, 0);
        QCOMPARE(PrinterName, QStringLiteral("HP LaserJet 4"));
        QVERIFY(!QFile::exists(SettingsPath()));
        Retype(page.edY, QStringLiteral("1.5"));
        QCOMPARE(Setting(QStringLiteral("General"), QStringLiteral("printer")), QStringLiteral("HP LaserJet 4"));
        // Y1 because type 1 is still the type shown.
        QCOMPARE(Setting(QStringLiteral("Offsets"), QStringLiteral("Y1")), QStringLiteral("1.5"));
    }

    // What typing into the number fields stores for the type shown, and what
    // the field shows once it has lost the focus.
    void typedNumbers_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");
        // Offsets are kept outside -5..5, stored as typed and shown with two decimals.
        QTest::newRow("offset outside -5..5 kept") << "edX"
                                                   << "6"
                                                   << "6.00"
                                                   << "X5"
                                                   << "6";
        QTest::newRow("negative offset") << "edY"
                                         << "-2.25"
                                         << "-2.25"
                                         << "Y5"
                                         << "-2.25";
        // The letter is not taken, so the text becomes 1.5.
        QTest::newRow("letters are not typed") << "edX"
                                               << "1a.5"
                                               << "1.50"
                                               << "X5"
                                               << "1.5";
        // A lone minus sign is stored and shown as 0.
        QTest::newRow("lone sign is 0") << "edX"
                                        << "-"
                                        << "0.00"
                                        << "X5"
                                        << "0";
        // Sizes are whole numbers clamped to 0..1000, so 1500 becomes 1000 and -5 becomes 0.
        QTest::newRow("width above 1000") << "edPaperWidth"
                                          << "1500"
                                          << "1000"
                                          << "Width_Vnosna"
                                          << "1000";
        QTest::newRow("negative width") << "edPaperWidth"
                                        << "-5"
                                        << "0"
                                        << "Width_Vnosna"
                                        << "0";
        QTest::newRow("height") << "edPaperHeight"
                                << "297"
                                << "297"
                                << "Height_Vnosna"
                                << "297";
        // The dot is not taken in a size, so 12.7 becomes 127.
        QTest::newRow("no decimals in a size") << "edPaperHeight"
                                               << "12.7"
                                               << "127"
                                               << "Height_Vnosna"
                                               << "127";
    }
    void typedNumbers()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, key);
        QFETCH(QString, stored);
        TfmOptions& page = Open();
        // Type 5, so the offsets are written as X5 and Y5 and the sizes under keys ending in
        // Vnosna.
        Pick(page.cbDocTypes, 4); // deposit slip, type 5
        auto* edit = page.findChild<QLineEdit*>(field);
        QVERIFY(edit);
        Retype(edit, typed);
        // Moving the focus to the type list makes the edit lose it, which brings the shown text
        // into its final form.
        page.cbDocTypes->setFocus();
        QCOMPARE(edit->text(), shown);
        // Offsets are written in the Offsets section; paper sizes go under PrinterOverride.
        const QString section = key.startsWith(QLatin1Char('X')) || key.startsWith(QLatin1Char('Y'))
            ? QStringLiteral("Offsets")
            : QStringLiteral("PrinterOverride");
        QCOMPARE(Setting(section, key), stored);
        QVERIFY(m_boxes.shown.isEmpty());
    }

    void pastedSizeIsOneLine_data() { AddPasteWayRows(); }
    // Pasted by each way the platform has; the line break at the end of a cell copied from a
    // spreadsheet must be dropped.
    void pastedSizeIsOneLine()
    {
        QFETCH(int, way);
        if (!PlatformPastes(TPasteWay(way)))
            QSKIP("the platform has no selection clipboard for a middle click to paste");
        TfmOptions& page = Open();
        Pick(page.cbDocTypes, 4); // deposit slip, type 5
        // A size copied from a spreadsheet's cell ends in a line break.
        QVERIFY(FocusOn(page.edPaperHeight));
        page.edPaperHeight->selectAll();
        // Clears the field first, so the pasted text is the whole value.
        QTest::keyClick(page.edPaperHeight, Qt::Key_Backspace);
        QVERIFY(PasteInto(page.edPaperHeight, QStringLiteral("297\r\n"), TPasteWay(way)));
        QCOMPARE(page.edPaperHeight->text(), QStringLiteral("297"));
        // The pasted value is written at once, as a typed one would be.
        QCOMPARE(Setting(QStringLiteral("PrinterOverride"), QStringLiteral("Height_Vnosna")), QStringLiteral("297"));
        QVERIFY(m_boxes.shown.isEmpty());
    }

    void backgroundBoxStoresAndWrites()
    {
        TfmOptions& page = Open();
        Pick(page.cbDocTypes, 3); // credit transfer, image present, ticked
        page.chkPrintForm->setFocus();
        // Space unticks the box; the change is stored in the global and written to settings.ini as
        // 0.
        QTest::keyClick(page.chkPrintForm, Qt::Key_Space);
        QCOMPARE(FormSettings(TReportType::Credit).PrintBackground, false);
        QCOMPARE(Setting(QStringLiteral("Background"), QStringLiteral("Credit")), QStringLiteral("0"));
        // Another type and back: the value comes from the settings again.
        Pick(page.cbDocTypes, 0);
        Pick(page.cbDocTypes, 3);
        QVERIFY(!page.chkPrintForm->isChecked());
    }

    // With a folder named settings.ini the file cannot be written; the value must still be kept in
    // memory and an error box must name the path.
    void failedWriteIsShownAndTheValueStays()
    {
        // A folder where settings.ini should be: the file cannot be written.
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("settings.ini")));
        TfmOptions& page = Open();
        Retype(page.edPaperWidth, QStringLiteral("7"));
        // The width of the type shown, type 1, is set before the write fails.
        QCOMPARE(FormSettings(TReportType::Razpiska).PaperWidth, 7);
        QVERIFY(!m_boxes.shown.isEmpty());
        QVERIFY2(m_boxes.shown.last().startsWith(QStringLiteral("error: Unable to write to ")),
                 qPrintable(m_boxes.shown.last()));
        QVERIFY(m_boxes.shown.last().contains(SettingsPath()));
    }
};

QTEST_MAIN(TestOptionsFrame)
#include "tst_optionsframe.moc"
