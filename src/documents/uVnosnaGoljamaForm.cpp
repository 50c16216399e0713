/*
 * Builds the four-line deposit slip by stacking four payment lines, each exactly LineHeight high,
 * in a scroll box of the same height and placing that box among the shared slip rows. MakeLine
 * creates each line (a TLine with its own TVnosnaDoc) on its own panel, TLine::Name names the
 * line's controls, and LayLine places them. A handler on the application's focus changes scrolls
 * the box to the line being entered. Validate, FormToRecord and ShowRecord walk the lines by
 * index, so line i pairs with detail i of the record.
 */
#include "uVnosnaGoljamaForm.h"

#include "uAmountEdit.h"
#include "uBusinessObjects.h"
#include "uDateEdit.h"
#include "uLabeledEdit.h"
#include "uPageLayout.h"
#include "uPageLists.h"
#include "uResources.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// The box scrolls only as the page tells it: the scroll area's own habit of
// showing a focused child with a margin would leave the view between lines.
class TLineScrollBox : public QScrollArea {
public:
    using QScrollArea::QScrollArea;

protected:
    // Tab still moves the focus as usual; only the scroll area's own scrolling to the focused
    // child is skipped.
    bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }
};

} // namespace

TfrmVnosnaGoljama::TfrmVnosnaGoljama(QWidget* parent)
    : TSlipFrame(parent, SlipCurrency(), TotalAmount())
{
    setObjectName(QStringLiteral("frmVnosnaGoljama"));
    resize(580, 520);

    Name<QScrollArea>(NAMED(scrLines), new TLineScrollBox(this));
    scrLines->setFocusPolicy(Qt::NoFocus);
    scrLines->setFrameShape(QFrame::NoFrame);
    scrLines->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The always-shown scroll bar is the way to reach the other lines without tabbing through
    // them.
    scrLines->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Box and line share one height, so the view holds exactly one line when scrolled to a
    // multiple of LineHeight.
    scrLines->setFixedHeight(LineHeight);
    scrLines->setWidgetResizable(true);
    // The lines widget has no parent until setWidget below places it inside the box.
    auto* lines = new QWidget;
    auto* stack = new QVBoxLayout(lines);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    QList<QWidget*> linesOrder;
    for (int i = 0; i < int(Lines.size()); ++i) {
        Lines[i] = MakeLine(lines, i + 1);
        stack->addWidget(Lines[i].pnl);
        const TLine& line = Lines[i];
        linesOrder << line.edToVidPlashtane << line.edSuma << line.edPaymentReason << line.edAdditionalComments
                   << line.cbDocType << line.edDocNumber << line.edDocDate << line.edDateFrom << line.edDateTo;
    }
    scrLines->setWidget(lines);
    // One arrow step of the scroll bar moves exactly one line.
    scrLines->verticalScrollBar()->setSingleStep(LineHeight);

    // The four lines in their box are the slip's own code.
    BuildSlip(nullptr, m_recipientFields + m_amountFields
                           + QList<TPageField>{
                               RuleRow(NAMED(Shape1)),
                               Field(NAMED(scrLines)).At(TFieldPlace::Wide).Chaining(linesOrder),
                               RuleRow(NAMED(Shape2)),
                           }
                           + m_liablePersonFields + QList<TPageField>{RuleRow(NAMED(Shape3))} + m_senderFields);
    // The signal fires for focus changes anywhere in the application; FollowFocus itself skips
    // controls outside the box.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { FollowFocus(now); });
}

TfrmVnosnaGoljama::TLine TfrmVnosnaGoljama::MakeLine(QWidget* parent, int number)
{
    TLine line;
    line.pnl = new QFrame(parent);
    line.pnl->setFrameShape(QFrame::StyledPanel);
    line.pnl->setFixedHeight(LineHeight);
    QWidget* pnl = line.pnl;
    // The line's number sits in an 18 by 18 box in the panel's top-left corner.
    line.lblLineNumber = new QLabel(QString::number(number), pnl);
    QFont bold = line.lblLineNumber->font();
    bold.setBold(true);
    line.lblLineNumber->setFont(bold);
    line.lblLineNumber->setFrameShape(QFrame::Box);
    line.lblLineNumber->setAlignment(Qt::AlignCenter);
    line.lblLineNumber->setGeometry(3, 3, 18, 18);

    line.edToVidPlashtane = m_captions.Add(new TLabeledEdit(pnl, 6), TRes::PageVidPlashtane);
    line.edToVidPlashtane->SetUpperCase(true);
    line.edSuma = new TAmountEdit(pnl);
    line.edPaymentReason = m_captions.Add(new TLabeledEdit(pnl, 33), TRes::PagePaymentReason);
    line.edAdditionalComments = m_captions.Add(new TLabeledEdit(pnl, 33), TRes::PageAdditionalComments);
    // A line's document number takes at most 11 digits.
    static_cast<TVnosnaDoc&>(line) = TVnosnaDoc::Make(pnl, 11, m_captions);
    line.lblSuma = m_captions.Add(MakeCaption(line.edSuma), TRes::PageSuma);

    line.Name(number);
    LayLine(line);
    return line;
}

void TfrmVnosnaGoljama::TLine::Name(int number)
{
    NameControls({{NAMED(pnl)},
                  {NAMED(lblLineNumber)},
                  {NAMED(edToVidPlashtane)},
                  {NAMED(edSuma)},
                  {NAMED(edPaymentReason)},
                  {NAMED(edAdditionalComments)},
                  {NAMED(cbDocType)},
                  {NAMED(edDocNumber)},
                  {NAMED(edDocDate)},
                  {NAMED(edDateFrom)},
                  {NAMED(edDateTo)},
                  {NAMED(lblSuma)},
                  {NAMED(lblDocTypeNumber)},
                  {NAMED(lblDocDate)},
                  {NAMED(lblPeriod)},
                  {NAMED(lblDateFrom)},
                  {NAMED(lblDateTo)}},
                 QByteArray::number(number));
}

void TfrmVnosnaGoljama::LayLine(const TLine& line)
{
    TPageLayout layout(line.pnl);
    // Payment kind and amount share the first row; reason and comments each take a full row; then
    // come the kind with its number, and the date with its period.
    layout.AddColumns({{line.edToVidPlashtane->EditLabel, line.edToVidPlashtane}, {line.lblSuma, line.edSuma}});
    layout.AddLine(line.edPaymentReason);
    layout.AddLine(line.edAdditionalComments);
    layout.AddColumns({{line.lblDocTypeNumber, line.cbDocType}, {nullptr, line.edDocNumber}});
    layout.AddColumns({{line.lblDocDate, line.edDocDate},
                       {nullptr, line.lblPeriod},
                       {line.lblDateFrom, line.edDateFrom},
                       {line.lblDateTo, line.edDateTo}});
    layout.Finish();
    // A whole line fits the box's height; the number stands left of it.
    Compact(line.pnl, QMargins(26, 3, 4, 3));
}

void TfrmVnosnaGoljama::ScrollLineIntoView(int index)
{
    // The lines are stacked without gaps, so line n starts n lines down.
    scrLines->verticalScrollBar()->setValue(index * LineHeight);
}

int TfrmVnosnaGoljama::LineInView() const
{
    const int top = scrLines->verticalScrollBar()->value();
    return top % LineHeight == 0 ? top / LineHeight : -1;
}

void TfrmVnosnaGoljama::FollowFocus(QWidget* now)
{
    // A null widget, when the focus leaves the application, or a control outside the box needs no
    // scrolling.
    if (!now || !scrLines->widget()->isAncestorOf(now))
        return;
    for (int i = 0; i < int(Lines.size()); ++i) {
        if (now == Lines[i].edToVidPlashtane || now == Lines[i].edDateTo) {
            ScrollLineIntoView(i);
            return;
        }
    }
    // A control in the middle of a line scrolls the box only as far as needed, with no margin.
    scrLines->ensureWidgetVisible(now, 0, 0);
}

void TfrmVnosnaGoljama::InitForm()
{
    ResetPage(nullptr);
    for (const TLine& line : Lines)
        ClearEdits(line.pnl);
    PrepareSharedControls();
    for (const TLine& line : Lines)
        FillDocKindItems(line.cbDocType);
    ScrollLineIntoView(0);
    edToName->setFocus(Qt::OtherFocusReason);
}

void TfrmVnosnaGoljama::SetEditable(bool value)
{
    // The box goes first: a focused control that is disabled hands the focus
    // on, and it must not land in a line and scroll it into view. The other
    // lines follow the box, which is a control of the page.
    scrLines->setEnabled(value);
    EnableControls(value, nullptr, Lines[0].pnl);
    EnableControls(value, edToName);
}

bool TfrmVnosnaGoljama::Validate()
{
    if (!CheckRecipientAndAmount())
        return false;
    bool anyAmount = false;
    for (int i = 0; i < int(Lines.size()); ++i) {
        const TLine& line = Lines[i];
        // A text that is no amount yet is not a line of 0 to pass over.
        if (!line.edSuma->HoldsAmount()) {
            ScrollLineIntoView(i);
            line.edSuma->setFocus(Qt::OtherFocusReason);
            return false;
        }
        // A line of 0 or less is skipped without further checks.
        if (line.edSuma->Value() <= 0)
            continue;
        anyAmount = true;
        // The line concerned is in view before its bad field takes the focus,
        // so following the focus has nothing left to scroll.
        const int top = scrLines->verticalScrollBar()->value();
        ScrollLineIntoView(i);
        if (!RunChecks({{line.edPaymentReason, TCheckKind::Text}, {line.cbDocType, TCheckKind::DocKind}})
            || !CheckDates({line.edDocDate, line.edDateFrom, line.edDateTo}))
            return false;
        scrLines->verticalScrollBar()->setValue(top);
    }
    // A slip needs one line that is stored; lines of 0 or less are not.
    if (!anyAmount) {
        ScrollLineIntoView(0);
        Lines[0].edSuma->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // The sender, payment system, fees and EGN are checked after the lines, and the execution date
    // last.
    return CheckSenderAndPayment() && CheckDates({edActionDate});
}

bool TfrmVnosnaGoljama::FormToRecord()
{
    TMasterRecord& record = *CurrentRecord;
    SharedToRecord(record);

    for (int i = 0; i < int(Lines.size()); ++i) {
        const TLine& controls = Lines[i];
        // A missing detail is created, so each of the four lines is written, even one with amount
        // 0.
        std::shared_ptr<TDetailRecord> line = record.GetDetail(i);
        if (!line) {
            line = TDetailRecord::Create();
            record.SetDetail(i, line);
        }
        line->SetAmount(controls.edSuma->Value());
        // Each line takes the slip's single currency.
        line->SetCurrency(cbVidValuta->currentText());
        line->SetPaymentReason(controls.edPaymentReason->text());
        line->SetAdditionalInfo(controls.edAdditionalComments->text());
        line->SetVidPlashtane(controls.edToVidPlashtane->text());
        controls.ToLine(*line, TVnosnaDoc::TEmptyDate::None);
    }

    TakeParties(record);
    return false;
}

void TfrmVnosnaGoljama::ShowRecord()
{
    const TMasterRecord& record = *CurrentRecord;
    ScrollLineIntoView(0);
    ShowSharedFields(record);
    for (int i = 0; i < int(Lines.size()); ++i) {
        const std::shared_ptr<TDetailRecord> line = record.GetDetail(i);
        // A missing detail leaves that line's controls unchanged.
        if (!line)
            continue;
        const TLine& controls = Lines[i];
        controls.edToVidPlashtane->setText(line->VidPlashtane);
        controls.edSuma->SetValue(line->Amount);
        controls.edPaymentReason->setText(line->PaymentReason);
        controls.edAdditionalComments->setText(line->AdditionalInfo);
        controls.FromLine(*line);
    }
}
