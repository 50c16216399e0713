#include "uVnosnaForm.h"

#include "uAmountEdit.h"
#include "uBusinessObjects.h"
#include "uDateEdit.h"
#include "uKeyFilters.h"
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
    cbDocType = MakeDocKindCombo(this);
    // The number stands under the kind's label and has no caption of its own.
    edDocNumber = new QLineEdit(this);
    edDocNumber->setMaxLength(17);
    TDigitsOnlyFilter::Install(edDocNumber);
    edDocDate = new TDateEdit(this);
    edDocPeriodFrom = new TDateEdit(this);
    edDocPeriodTo = new TDateEdit(this);

    lblNumber = new QLabel(this);
    lblDocTypeNumber = m_captions.Add(MakeCaption(cbDocType), TRes::PageDocTypeNumber);
    lblDocDate = m_captions.Add(MakeCaption(edDocDate), TRes::PageDocDate);
    lblPeriod = m_captions.Add(new QLabel(this), TRes::PageDocPeriod);
    lblPeriod->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblDateFrom = m_captions.Add(MakeCaption(edDocPeriodFrom), TRes::PageDocPeriodFrom);
    lblDateTo = m_captions.Add(MakeCaption(edDocPeriodTo), TRes::PageDocPeriodTo);

    TPageLayout layout(this);
    layout.AddWide(lblNumber);
    LayRecipient(layout);
    Shape1 = layout.AddRule();
    LayCurrencyAndAmount(layout);
    layout.AddLine(edPaymentReason);
    layout.AddLine(edAdditionalComments);
    Shape2 = layout.AddRule();
    layout.AddColumns({{lblDocTypeNumber, cbDocType}, {nullptr, edDocNumber}});
    layout.AddColumns({{lblDocDate, edDocDate}, {nullptr, lblPeriod}, {lblDateFrom, edDocPeriodFrom},
                       {lblDateTo, edDocPeriodTo}});
    Shape3 = layout.AddRule();
    LayLiablePerson(layout);
    Shape4 = layout.AddRule();
    LaySender(layout);
    layout.Finish();
    Compact(this, QMargins(4, 4, 4, 4));

    NameControls({{edPaymentReason, "edPaymentReason"}, {edAdditionalComments, "edAdditionalComments"},
                  {cbDocType, "cbDocType"}, {edDocNumber, "edDocNumber"}, {edDocDate, "edDocDate"},
                  {edDocPeriodFrom, "edDocPeriodFrom"}, {edDocPeriodTo, "edDocPeriodTo"}, {lblNumber, "lblNumber"},
                  {lblDocTypeNumber, "lblDocTypeNumber"}, {lblDocDate, "lblDocDate"}, {lblPeriod, "lblPeriod"},
                  {lblDateFrom, "lblDateFrom"}, {lblDateTo, "lblDateTo"}, {Shape1, "Shape1"}, {Shape2, "Shape2"},
                  {Shape3, "Shape3"}, {Shape4, "Shape4"}});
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
    line->VnosnaDocType = DocKindCode(cbDocType);
    line->SetVnosnaDocNum(edDocNumber->text());
    line->VnosnaDocDate = edDocDate->DateOrZero();
    line->VnosnaDocFrom = edDocPeriodFrom->DateOrZero();
    line->VnosnaDocTo = edDocPeriodTo->DateOrZero();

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
    edDocNumber->setText(line->VnosnaDocNum);
    edDocDate->SetDate(line->VnosnaDocDate);
    edDocPeriodFrom->SetDate(line->VnosnaDocFrom);
    edDocPeriodTo->SetDate(line->VnosnaDocTo);
    ShowDocKind(cbDocType, line->VnosnaDocType);
    ShowLiablePersonAndPayment(record);
    ShowSenderFields(record);
    update();
}
