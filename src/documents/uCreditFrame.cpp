#include "uCreditFrame.h"

#include "uActionButton.h"
#include "uAmountEdit.h"
#include "uBusinessObjects.h"
#include "uDateEdit.h"
#include "uLabeledEdit.h"
#include "uPageLayout.h"
#include "uPageLists.h"
#include "uResources.h"

#include <QComboBox>
#include <QLabel>

TfrmCredit::TfrmCredit(QWidget* parent)
    : TBaseFrame(parent)
{
    setObjectName(QStringLiteral("frmCredit"));
    resize(589, 422);

    // Created in tab order, so that the focus chain follows it.
    edToName = new TLabeledEdit(this, 33);
    edToIBAN = new TLabeledEdit(this, 22);
    edToIBAN->SetUpperCase(true);
    edToBICBank = new TLabeledEdit(this, 8);
    edToBICBank->SetUpperCase(true);
    edToBank = new TLabeledEdit(this, 33);
    cbVidValuta = MakeCurrencyCombo(this, false);
    edSuma = new TAmountEdit(this);
    edPaymentReason = new TLabeledEdit(this, 33);
    edAdditionalComments = new TLabeledEdit(this, 33);
    edFromName = new TLabeledEdit(this, 33);
    edFromIBAN = new TLabeledEdit(this, 22);
    edFromIBAN->SetUpperCase(true);
    edFromBICBank = new TLabeledEdit(this, 8);
    edFromBICBank->SetUpperCase(true);
    cbPlateznaSistema = MakePlateznaSistemaCombo(this);
    cbTaksi = MakeTaksiCombo(this);
    edActionDate = new TDateEdit(this);
    BitBtn2 = new TActionButton(this);
    BitBtn1 = new TActionButton(this);

    lblNumber = new QLabel(this);
    lblMultiToIBAN = MakeAccountCountLabel(this);
    lblMultiFromIBAN = MakeAccountCountLabel(this);
    lblVidValuta = MakeCaption(cbVidValuta);
    lblSuma = MakeCaption(edSuma);
    lblPlateznaSistema = MakeCaption(cbPlateznaSistema);
    lblTaksi = MakeCaption(cbTaksi);
    lblDataIzpalnenie = MakeCaption(edActionDate);
    NameControls({{edToName, "edToName"}, {edToIBAN, "edToIBAN"}, {edToBICBank, "edToBICBank"},
                  {edToBank, "edToBank"}, {cbVidValuta, "cbVidValuta"}, {edSuma, "edSuma"},
                  {edPaymentReason, "edPaymentReason"}, {edAdditionalComments, "edAdditionalComments"},
                  {edFromName, "edFromName"}, {edFromIBAN, "edFromIBAN"}, {edFromBICBank, "edFromBICBank"},
                  {cbPlateznaSistema, "cbPlateznaSistema"}, {cbTaksi, "cbTaksi"}, {edActionDate, "edActionDate"},
                  {BitBtn2, "BitBtn2"}, {BitBtn1, "BitBtn1"}, {lblNumber, "lblNumber"},
                  {lblMultiToIBAN, "lblMultiToIBAN"}, {lblMultiFromIBAN, "lblMultiFromIBAN"},
                  {lblVidValuta, "lblVidValuta"}, {lblSuma, "lblSuma"}, {lblPlateznaSistema, "lblPlateznaSistema"},
                  {lblTaksi, "lblTaksi"}, {lblDataIzpalnenie, "lblDataIzpalnenie"}});
    SetTabOrderChain({edToName, edToIBAN, edToBICBank, edToBank, cbVidValuta, edSuma, edPaymentReason,
                      edAdditionalComments, edFromName, edFromIBAN, edFromBICBank, cbPlateznaSistema, cbTaksi,
                      edActionDate, BitBtn2, BitBtn1});

    TPageLayout layout(this);
    layout.AddWide(lblNumber);
    layout.AddLine(edToName, BitBtn1);
    layout.AddLine(edToIBAN, lblMultiToIBAN);
    layout.AddLine(edToBICBank);
    layout.AddLine(edToBank);
    layout.AddRow({lblVidValuta, cbVidValuta, lblSuma, edSuma});
    layout.AddFullWidth(edPaymentReason);
    layout.AddFullWidth(edAdditionalComments);
    layout.AddLine(edFromName, BitBtn2);
    layout.AddLine(edFromIBAN, lblMultiFromIBAN);
    layout.AddLine(edFromBICBank);
    layout.AddRow({lblPlateznaSistema, cbPlateznaSistema, lblTaksi, cbTaksi, lblDataIzpalnenie, edActionDate});
    layout.Finish();

    AddNameLookup({edToName, RecipientType, lblMultiToIBAN, {edToBank, edToIBAN, edToBICBank}});
    AddNameLookup({edFromName, SenderType, lblMultiFromIBAN, {edFromIBAN, edFromBICBank}});
    AddBankLookup(edToBICBank, edToBank);
    SetChooseButtons(BitBtn2, BitBtn1);
    InstallEnterAsTab();
}

void TfrmCredit::InitForm()
{
    ResetPage(lblNumber);
    edToName->EditLabel->setText(ResStr(TRes::PageToName));
    edToIBAN->EditLabel->setText(ResStr(TRes::PageToIBAN));
    edToBICBank->EditLabel->setText(ResStr(TRes::PageToBICBank));
    edToBank->EditLabel->setText(ResStr(TRes::PageToBank));
    lblVidValuta->setText(ResStr(TRes::PageVidValuta));
    lblSuma->setText(ResStr(TRes::PageSuma));
    edPaymentReason->EditLabel->setText(ResStr(TRes::PagePaymentReasonInfo));
    edAdditionalComments->EditLabel->setText(ResStr(TRes::PageAdditionalComments));
    edFromName->EditLabel->setText(ResStr(TRes::PageFromName));
    edFromIBAN->EditLabel->setText(ResStr(TRes::PageFromIBAN));
    edFromBICBank->EditLabel->setText(ResStr(TRes::PageFromBICBank));
    lblPlateznaSistema->setText(ResStr(TRes::PagePlateznaSistema));
    lblTaksi->setText(ResStr(TRes::PageTaksi));
    lblDataIzpalnenie->setText(ResStr(TRes::PageActionDate));
    ChooseDefaultCurrency(cbVidValuta);
    FillTaksiItems(cbTaksi);
    edToName->setFocus(Qt::OtherFocusReason);
}

void TfrmCredit::SetEditable(bool value)
{
    EnableControls(value, edToName);
}

bool TfrmCredit::Validate()
{
    return RunChecks({
        {edToName, TCheckKind::Text},
        {edToIBAN, TCheckKind::IBAN},
        {edSuma, TCheckKind::Amount},
        {edFromName, TCheckKind::Text},
        {edFromIBAN, TCheckKind::IBAN},
        {edPaymentReason, TCheckKind::Text},
        {cbPlateznaSistema, TCheckKind::ComboText},
        {cbTaksi, TCheckKind::ComboText},
    });
}

bool TfrmCredit::FormToRecord()
{
    TMasterRecord& record = *CurrentRecord;
    const std::shared_ptr<TPaymentAgent> sender = record.Issuer;
    sender->SetName(edFromName->text());
    sender->BankAccount->SetIBAN(edFromIBAN->text());
    // The sender's bank name has no edit here: the account keeps the one it
    // brought from the directory or the selection dialog.
    sender->BankAccount->SetBankCode(edFromBICBank->text());

    const std::shared_ptr<TPaymentAgent> recipient = record.Receiver;
    recipient->SetName(edToName->text());
    recipient->BankAccount->SetIBAN(edToIBAN->text());
    recipient->BankAccount->SetBankName(edToBank->text());
    recipient->BankAccount->SetBankCode(edToBICBank->text());

    const std::shared_ptr<TDetailRecord> line = record.GetDetail(0);
    line->SetAmount(edSuma->Value());
    line->SetCurrency(cbVidValuta->currentText());
    line->SetPaymentReason(edPaymentReason->text());
    line->SetAdditionalInfo(edAdditionalComments->text());

    record.SetPlateznaSistema(cbPlateznaSistema->currentText());
    record.Taksi = cbTaksi->currentIndex();
    record.ActionDate = edActionDate->DateOrToday();

    record.SetIssuer(sender);
    record.SetReceiver(recipient);
    return false;
}

void TfrmCredit::ShowIssuer()
{
    const std::shared_ptr<TPaymentAgent> sender = CurrentRecord->Issuer;
    edFromName->setText(sender->Name);
    if (sender->BankAccount) {
        edFromIBAN->setText(sender->BankAccount->IBAN);
        edFromBICBank->setText(sender->BankAccount->BankCode);
    }
}

void TfrmCredit::ShowRecipient()
{
    const std::shared_ptr<TPaymentAgent> recipient = CurrentRecord->Receiver;
    edToName->setText(recipient->Name);
    if (recipient->BankAccount) {
        edToIBAN->setText(recipient->BankAccount->IBAN);
        edToBank->setText(recipient->BankAccount->BankName);
        edToBICBank->setText(recipient->BankAccount->BankCode);
    }
}

void TfrmCredit::ShowRecord()
{
    const TMasterRecord& record = *CurrentRecord;
    const std::shared_ptr<TDetailRecord> line = record.GetDetail(0);
    lblNumber->setText(FormatDocNumber(record.ID));
    edFromName->setText(record.Issuer->Name);
    edFromIBAN->setText(record.IssuerIBAN);
    edFromBICBank->setText(record.IssuerBankBIC);
    ShowComboText(cbVidValuta, line->Currency);
    edSuma->SetValue(line->Amount);
    edPaymentReason->setText(line->PaymentReason);
    edAdditionalComments->setText(line->AdditionalInfo);
    ShowComboText(cbPlateznaSistema, record.PlateznaSistema);
    ShowTaksi(cbTaksi, record.Taksi);
    edActionDate->SetDate(record.ActionDate);
    edToName->setText(record.Receiver->Name);
    edToIBAN->setText(record.ReceiverIBAN);
    edToBank->setText(record.ReceiverBankName);
    edToBICBank->setText(record.ReceiverBankBIC);
    update();
}

QString TfrmCredit::GetIssuerName()
{
    return TrimText(edFromName->text());
}

QString TfrmCredit::GetRecipientName()
{
    return TrimText(edToName->text());
}
