/*
 * Builds the options page and keeps its fields in step with the per-type form settings. InitForm
 * fills the document-type and printer lists, then calls cbDocTypesChange, which loads the chosen
 * type's values into the fields with m_showing set. textChanged and toggled fire on those
 * programmatic sets as well, and m_showing makes the handlers ignore them. After that, each user
 * edit writes one value into FormSettings of the selected type and calls Save, which writes
 * settings.ini under the error guard. The main printer only sets PrinterName. TPaperSizeEdit keeps
 * paper sizes within 0 to 1000 mm when read and when the field loses focus.
 */
#include "uOptionsFrame.h"

#include "MessageBoxes.h"
#include "uAmountEdit.h"
#include "uConfig.h"
#include "uDocumentTypes.h"
#include "uEditRules.h"
#include "uPageLayout.h"
#include "uReportErrors.h"
#include "uResources.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The first item equal to the name ignoring letter case; -1 when none is.
int IndexOfName(const QComboBox* combo, const QString& name)
{
    // The comparison ignores case, so a stored "office printer" still selects an installed "Office
    // Printer".
    for (int i = 0; i < combo->count(); ++i) {
        if (QString::compare(combo->itemText(i), name, Qt::CaseInsensitive) == 0)
            return i;
    }
    // setCurrentIndex(-1) leaves the combo with no selection, so a name that is no longer
    // installed shows blank rather than some other printer.
    return -1;
}

// A combo that lists, the user picks from, and never takes typing.
QComboBox* NewList(QWidget* parent, const char* name)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    // Because the combo is not editable, currentText is always one of the items or empty.
    combo->setEditable(false);
    return combo;
}

// A null name leaves the label's object name unset.
QLabel* NewLabel(QWidget* parent, const char* name, const QString& text = {})
{
    auto* label = new QLabel(text, parent);
    if (name)
        label->setObjectName(QLatin1String(name));
    return label;
}

// A caption, the edit and "(mm)" on one row of a group box's grid.
void AddMillimetreRow(QGridLayout* grid, int row, QLabel* caption, QLineEdit* edit)
{
    // The buddy makes the caption's mnemonic move the focus into the edit.
    caption->setBuddy(edit);
    grid->addWidget(caption, row, 0);
    grid->addWidget(edit, row, 1);
    // The "(mm)" label takes the edit's parent, the group box, so the box owns it with the rest of
    // the row.
    grid->addWidget(new QLabel(QStringLiteral("(mm)"), edit->parentWidget()), row, 2);
}

} // namespace

TPaperSizeEdit::TPaperSizeEdit(QWidget* parent)
    : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    TEditRules::Of(this);
    // Nine digits keep every text a whole number of 32 bits.
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[-+]?[0-9]{0,9}")), this));
}

int TPaperSizeEdit::Value() const
{
    bool ok = false;
    const int value = text().toInt(&ok);
    // A text that does not parse reads as 0, and one that does is clamped. For example, "" gives
    // 0, "-" gives 0, "-3" gives 0 and "1500" gives 1000.
    return ok ? std::clamp(value, MinValue, MaxValue) : 0;
}

void TPaperSizeEdit::SetValue(int value)
{
    // The text is clamped as well, so a stored 1200 shows as "1000".
    setText(QString::number(std::clamp(value, MinValue, MaxValue)));
}

void TPaperSizeEdit::focusOutEvent(QFocusEvent* event)
{
    // The base handling runs first, including for the popup case that returns early.
    QLineEdit::focusOutEvent(event);
    // The edit's context menu taking the focus is not leaving the edit: an
    // emptied edit stays empty for the menu's Paste.
    if (event->reason() == Qt::PopupFocusReason)
        return;
    // The text is rewritten as its clamped number: "" becomes "0", "+7" becomes "7" and "2000"
    // becomes "1000".
    const QString shown = QString::number(Value());
    // The text is only set when it differs. An unchanged field then fires no textChanged, so its
    // handler does not write settings.ini again.
    if (text() != shown)
        setText(shown);
}

TfmOptions::TfmOptions(QWidget* parent, TMessageBoxes& boxes, const QString& programDir,
                       std::function<QStringList()> installedPrinters)
    : QWidget(parent)
    , m_boxes(boxes)
    , m_programDir(programDir)
    , m_installedPrinters(std::move(installedPrinters))
{
    setObjectName(QStringLiteral("fmOptions"));
    setFont(QFont(QStringLiteral("Arial"), 8));

    lblPrinter = m_captions.Add(NewLabel(this, "lblPrinter"), TRes::OptionsPrinter);
    cbPrinters = NewList(this, "cbPrinters");
    lblPrinter->setBuddy(cbPrinters);
    cbDocTypes = NewList(this, "cbDocTypes");
    lblFormPrinter = NewLabel(this, "lblFormPrinter");
    lblFormPrinter->setWordWrap(true);
    cbFormPrinter = NewList(this, "cbFormPrinter");
    lblFormPrinter->setBuddy(cbFormPrinter);
    chkPrintForm = m_captions.Add(new QCheckBox(this), TRes::OptionsPrintForm);

    gbOffesets = m_captions.Add(new QGroupBox(this), TRes::OptionsOffsets);
    lblHorizontal = m_captions.Add(NewLabel(gbOffesets, "lblHorizontal"), TRes::OptionsHorizontal);
    edX = new TAmountEdit(gbOffesets);
    lblVertical = m_captions.Add(NewLabel(gbOffesets, "lblVertical"), TRes::OptionsVertical);
    edY = new TAmountEdit(gbOffesets);
    // The offsets are meant to lie within -5 to 5 mm; nothing outside that
    // is refused, a form may be far off on some printer.
    auto* offsets = new QGridLayout(gbOffesets);
    AddMillimetreRow(offsets, 0, lblHorizontal, edX);
    AddMillimetreRow(offsets, 1, lblVertical, edY);

    gbPaperSize = m_captions.Add(new QGroupBox(this), TRes::OptionsPaperSize);
    lblWidth = m_captions.Add(NewLabel(gbPaperSize, "lblWidth"), TRes::OptionsWidth);
    edPaperWidth = new TPaperSizeEdit(gbPaperSize);
    lblHeight = m_captions.Add(NewLabel(gbPaperSize, "lblHeight"), TRes::OptionsHeight);
    edPaperHeight = new TPaperSizeEdit(gbPaperSize);
    auto* paper = new QGridLayout(gbPaperSize);
    AddMillimetreRow(paper, 0, lblWidth, edPaperWidth);
    AddMillimetreRow(paper, 1, lblHeight, edPaperHeight);

    lblPaperComment = m_captions.Add(NewLabel(this, "lblPaperComment"), TRes::OptionsPaperComment);
    lblPaperComment->setWordWrap(true);

    auto* grid = new QGridLayout;
    grid->addWidget(lblPrinter, 0, 0, 1, 2);
    grid->addWidget(cbPrinters, 1, 0, 1, 2);
    grid->addWidget(cbDocTypes, 2, 0, 1, 2);
    grid->addWidget(lblFormPrinter, 3, 0);
    grid->addWidget(cbFormPrinter, 3, 1);
    grid->addWidget(chkPrintForm, 4, 1);
    grid->addWidget(gbOffesets, 5, 0, Qt::AlignTop);
    grid->addWidget(gbPaperSize, 5, 1, Qt::AlignTop);
    grid->addWidget(lblPaperComment, 6, 1);
    // Equal stretch lets the offsets box and the paper-size box share the width. The two printer
    // lists span both columns.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch();

    NameControls({{NAMED(chkPrintForm)},
                  {NAMED(gbOffesets)},
                  {NAMED(edX)},
                  {NAMED(edY)},
                  {NAMED(gbPaperSize)},
                  {NAMED(edPaperWidth)},
                  {NAMED(edPaperHeight)}});
    // The tab order follows the layout from top to bottom, then left to right within the two
    // boxes.
    SetTabOrderChain({cbPrinters, cbDocTypes, cbFormPrinter, chkPrintForm, edX, edY, edPaperWidth, edPaperHeight});

    // "activated" is the user's pick only; the page's own selections pass.
    connect(cbPrinters, &QComboBox::activated, this, &TfmOptions::cbPrintersChange);
    connect(cbDocTypes, &QComboBox::activated, this, &TfmOptions::cbDocTypesChange);
    connect(cbFormPrinter, &QComboBox::activated, this, &TfmOptions::cbFormPrinterChange);
    // textChanged fires for SetValue as well as for typing. That is why these handlers check
    // m_showing.
    connect(edX, &QLineEdit::textChanged, this, &TfmOptions::edXChange);
    connect(edY, &QLineEdit::textChanged, this, &TfmOptions::edYChange);
    connect(edPaperWidth, &QLineEdit::textChanged, this, &TfmOptions::edPaperWidthChange);
    connect(edPaperHeight, &QLineEdit::textChanged, this, &TfmOptions::edPaperHeightChange);
    // toggled also fires for setChecked in cbDocTypesChange, which the m_showing guard absorbs.
    connect(chkPrintForm, &QCheckBox::toggled, this, &TfmOptions::chkPrintFormClick);
}

TfmOptions::~TfmOptions()
{
    // The children outlive this part of the page: their last signals (a
    // field's focus leaving as the window closes) must not reach it.
    for (QObject* child : findChildren<QObject*>())
        child->disconnect(this);
}

void TfmOptions::InitForm()
{
    m_captions.Show();
    // Turns CRLF breaks in the catalogue text into plain newlines for the word-wrapped label.
    lblFormPrinter->setText(ResStr(TRes::OptionsFormPrinter).replace(QLatin1String("\r\n"), QLatin1String("\n")));

    // Item i of cbDocTypes stands for AllReportTypes[i], and SelectedReportType relies on that
    // pairing.
    cbDocTypes->clear();
    // In document type order.
    for (TReportType type : AllReportTypes)
        cbDocTypes->addItem(ResStr(DocumentTypeOf(type).Header));
    // Nothing is connected to currentIndexChanged here, so this selection alone loads no values.
    // The explicit call below does.
    cbDocTypes->setCurrentIndex(0);

    cbPrinters->clear();
    // The printer list is read anew on every InitForm.
    cbPrinters->addItems(m_installedPrinters());
    cbPrinters->setCurrentIndex(IndexOfName(cbPrinters, PrinterName));
    // This must come after cbPrinters is filled, because cbDocTypesChange copies that list into
    // cbFormPrinter.
    cbDocTypesChange();
}

TReportType TfmOptions::SelectedReportType() const
{
    const int index = cbDocTypes->currentIndex();
    // With no selection the result is TReportType::None. Otherwise the index picks the type in
    // list order, so index 2 gives AllReportTypes.at(2).
    return index < 0 ? TReportType::None : AllReportTypes.at(index);
}

void TfmOptions::cbDocTypesChange()
{
    const TFormSettings& form = FormSettings(SelectedReportType());
    const QDir images(QDir(m_programDir).filePath(QStringLiteral("img")));

    // Everything set until m_showing is cleared reaches the handlers as a non-user change.
    m_showing = true;
    cbFormPrinter->clear();
    for (int i = 0; i < cbPrinters->count(); ++i)
        cbFormPrinter->addItem(cbPrinters->itemText(i));
    // The blank item at 0 is what an empty PrinterOverride matches: IndexOfName finds "" equal to
    // "". Picking the blank item stores an empty override.
    cbFormPrinter->insertItem(0, QString());

    edX->SetValue(form.PrintOffset.X);
    edY->SetValue(form.PrintOffset.Y);
    edPaperWidth->SetValue(form.PaperWidth);
    edPaperHeight->SetValue(form.PaperHeight);
    // An override naming a printer that is not installed gives -1, leaving the list without a
    // selection.
    cbFormPrinter->setCurrentIndex(IndexOfName(cbFormPrinter, form.PrinterOverride));
    const QString image = form.FormConfig.FileName;
    // The box can only be ticked when the type names a form image and that file exists under
    // programDir/img.
    chkPrintForm->setEnabled(!image.isEmpty() && QFileInfo(images.filePath(image)).isFile());
    // A missing image shows the box unticked without clearing the stored PrintBackground, since
    // the handlers skip while m_showing is set.
    chkPrintForm->setChecked(chkPrintForm->isEnabled() && form.PrintBackground);
    m_showing = false;
    update();
}

void TfmOptions::cbPrintersChange()
{
    // Reaches settings.ini with the next save, from this page or at the end.
    PrinterName = cbPrinters->currentText();
}

void TfmOptions::cbFormPrinterChange()
{
    // No m_showing check is needed here because activated only comes from the user's pick.
    FormSettings(SelectedReportType()).PrinterOverride = cbFormPrinter->currentText();
    Save();
}

void TfmOptions::edXChange()
{
    if (m_showing)
        return;
    FormSettings(SelectedReportType()).PrintOffset.X = edX->Value();
    Save();
}

void TfmOptions::edYChange()
{
    if (m_showing)
        return;
    FormSettings(SelectedReportType()).PrintOffset.Y = edY->Value();
    Save();
}

void TfmOptions::edPaperWidthChange()
{
    if (m_showing)
        return;
    // Typing fires once per keystroke. Typing "12" stores 1 and saves, then stores 12 and saves
    // again.
    FormSettings(SelectedReportType()).PaperWidth = edPaperWidth->Value();
    Save();
}

void TfmOptions::edPaperHeightChange()
{
    if (m_showing)
        return;
    FormSettings(SelectedReportType()).PaperHeight = edPaperHeight->Value();
    Save();
}

void TfmOptions::chkPrintFormClick()
{
    if (m_showing)
        return;
    FormSettings(SelectedReportType()).PrintBackground = chkPrintForm->isChecked();
    Save();
}

void TfmOptions::Save()
{
    // A failure shows one error box headed by the saving operation, and the values already set in
    // memory remain.
    RunReportingErrors(this, m_boxes, TRes::OpSavingSettings, [this] { SaveSettings(m_programDir); });
}
