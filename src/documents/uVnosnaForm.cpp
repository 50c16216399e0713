#include "uVnosnaForm.h"

#include "uAmountEdit.h"
#include "uBusinessObjects.h"
#include "uDateEdit.h"
#include "uLabeledEdit.h"
#include "uPageLayout.h"
#include "uPageLists.h"
#include "uResources.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>

TfrmVnosna::TfrmVnosna(QWidget* parent)
    : TSlipFrame(parent)
{
    setObjectName(QStringLiteral("frmVnosna"));
    resize(580, 520);

    edPaymentReason = m_captions.Add(new TLabeledEdit(this, 33), TRes::PagePaymentReason);
    edAdditionalComments = m_captions.Add(new TLabeledEdit(this, 33), TRes::PageAdditionalComments);
    static_cast<TVnosnaDoc&>(*this) = TVnosnaDoc::Make(this, 17, m_captions);

    lblNumber = new QLabel(this);

    TPageLayout layout(this);
    layout.AddWide(lblNumber);
    LayRecipient(layout);
    Shape1 = layout.AddRule();
    LayCurrencyAndAmount(layout);
    layout.AddLine(edPaymentReason);
    layout.AddLine(edAdditionalComments);
    Shape2 = layout.AddRule();
    layout.AddColumns({{lblDocTypeNumber, cbDocType}, {nullptr, edDocNumber}});
    layout.AddColumns(
        {{lblDocDate, edDocDate}, {nullptr, lblPeriod}, {lblDateFrom, edDocPeriodFrom}, {lblDateTo, edDocPeriodTo}});
    Shape3 = layout.AddRule();
    LayLiablePerson(layout);
    Shape4 = layout.AddRule();
    LaySender(layout);
    layout.Finish();
    Compact(this, QMargins(4, 4, 4, 4));

    NameControls({{edPaymentReason, "edPaymentReason"},
                  {edAdditionalComments, "edAdditionalComments"},
                  {cbDocType, "cbDocType"},
                  {edDocNumber, "edDocNumber"},
                  {edDocDate, "edDocDate"},
                  {edDocPeriodFrom, "edDocPeriodFrom"},
                  {edDocPeriodTo, "edDocPeriodTo"},
                  {lblNumber, "lblNumber"},
                  {lblDocTypeNumber, "lblDocTypeNumber"},
                  {lblDocDate, "lblDocDate"},
                  {lblPeriod, "lblPeriod"},
                  {lblDateFrom, "lblDateFrom"},
                  {lblDateTo, "lblDateTo"},
                  {Shape1, "Shape1"},
                  {Shape2, "Shape2"},
                  {Shape3, "Shape3"},
                  {Shape4, "Shape4"}});
    SetTabOrderChain(LeadingTabOrder()
                     + QList<QWidget*>{edPaymentReason, edAdditionalComments, cbDocType, edDocNumber, edDocDate,
                                       edDocPeriodFrom, edDocPeriodTo}
                     + TrailingTabOrder());
    InstallEnterAsTab();
}

void TfrmVnosna::InitForm()
{
    ResetPage(lblNumber);
    PrepareSharedControls();
    FillDocKindItems(cbDocType);
    edToName->setFocus(Qt::OtherFocusReason);
}

void TfrmVnosna::SetEditable(bool value)
{
    EnableControls(value, edToName);
}

bool TfrmVnosna::Validate()
{
    return CheckRecipientAndAmount()
        && RunChecks({
            {edPaymentReason, TCheckKind::Text},
            {cbDocType, TCheckKind::DocKind},
        })
        && CheckSenderAndPayment() && CheckDates({edDocDate, edDocPeriodFrom, edDocPeriodTo, edActionDate});
}

bool TfrmVnosna::FormToRecord()
{
    TMasterRecord& record = *CurrentRecord;
    SharedToRecord(record);

    const std::shared_ptr<TDetailRecord> line = record.GetDetail(0);
    line->SetAmount(edSuma->Value());
    line->SetCurrency(cbVidValuta->currentText());
    line->SetPaymentReason(edPaymentReason->text());
    line->SetAdditionalInfo(edAdditionalComments->text());
    ToLine(*line, TVnosnaDoc::TEmptyDate::None);

    TakeParties(record);
    return false;
}

void TfrmVnosna::ShowRecord()
{
    const TMasterRecord& record = *CurrentRecord;
    const std::shared_ptr<TDetailRecord> line = record.GetDetail(0);
    lblNumber->setText(FormatDocNumber(record.ID));
    ShowRecipientFields(record);
    ShowComboText(cbVidValuta, line->Currency);
    edSuma->SetValue(line->Amount);
    edPaymentReason->setText(line->PaymentReason);
    edAdditionalComments->setText(line->AdditionalInfo);
    FromLine(*line);
    ShowLiablePersonAndPayment(record);
    ShowSenderFields(record);
    update();
}
