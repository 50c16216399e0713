#pragma once

#include "Printers.h"
#include "uCaptions.h"
#include "uCodes.h"

#include <QLineEdit>
#include <QString>
#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class TAmountEdit;
class TMessageBoxes;

// A paper size in whole millimetres, 0 to 1000. Typing accepts digits and a
// sign in the first place; a value outside the range reads as the nearer
// limit and is shown so when the field loses the focus.
class TPaperSizeEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TPaperSizeEdit(QWidget* parent = nullptr);

    static constexpr int MinValue = 0;
    static constexpr int MaxValue = 1000;

    // The number in the text brought into range; 0 when there is none.
    int Value() const;
    void SetValue(int value);

protected:
    void focusOutEvent(QFocusEvent* event) override;
};

// The options page: the main printer and, per document type, its printer,
// print offsets, paper size and whether the blank form is printed under the
// fields. Every change goes at once into the settings values; all but the
// main printer also write settings.ini at once.
//
// The main window creates it on its sheet for other pages (filling it) and
// calls InitForm once. programDir is the folder of the program file: the
// "img" folder and settings.ini live there. InitForm reads the installed
// printers from installedPrinters; the system's list unless told otherwise.
class TfmOptions : public QWidget {
    Q_OBJECT
public:
    TfmOptions(QWidget* parent, TMessageBoxes& boxes, const QString& programDir,
               std::function<QStringList()> installedPrinters = InstalledPrinterNames);

    ~TfmOptions() override;

    void InitForm();

    QLabel* lblPrinter = nullptr;
    QComboBox* cbPrinters = nullptr;
    QComboBox* cbDocTypes = nullptr;
    QLabel* lblFormPrinter = nullptr;
    QComboBox* cbFormPrinter = nullptr;
    QCheckBox* chkPrintForm = nullptr;
    QGroupBox* gbOffesets = nullptr;
    QLabel* lblHorizontal = nullptr;
    TAmountEdit* edX = nullptr;
    QLabel* lblVertical = nullptr;
    TAmountEdit* edY = nullptr;
    QGroupBox* gbPaperSize = nullptr;
    QLabel* lblWidth = nullptr;
    TPaperSizeEdit* edPaperWidth = nullptr;
    QLabel* lblHeight = nullptr;
    TPaperSizeEdit* edPaperHeight = nullptr;
    QLabel* lblPaperComment = nullptr;

    // Shows the values of the chosen document type.
    void cbDocTypesChange();
    void cbPrintersChange();
    void cbFormPrinterChange();
    void edXChange();
    void edYChange();
    void edPaperWidthChange();
    void edPaperHeightChange();
    void chkPrintFormClick();

private:
    // The document type chosen in cbDocTypes.
    TReportType SelectedReportType() const;
    // Writes settings.ini; a failure is shown, the values in memory stay.
    void Save();

    TMessageBoxes& m_boxes;
    TCaptions m_captions;
    QString m_programDir;
    std::function<QStringList()> m_installedPrinters;
    // Set while the page itself shows a type's values: what it shows is
    // what is stored, so the change handlers store nothing then.
    bool m_showing = false;
};
