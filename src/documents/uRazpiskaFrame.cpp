#include "uRazpiskaFrame.h"

#include "uActionButton.h"
#include "uAmountEdit.h"
#include "uBusinessObjects.h"
#include "uEditRules.h"
#include "uLabeledEdit.h"
#include "uPageLayout.h"
#include "uPageLists.h"
#include "uResources.h"

#include <QComboBox>
#include <QLabel>

TfrmRazpiskaFrame::TfrmRazpiskaFrame(QWidget* parent)
    : TBaseFrame(parent)
{
    setObjectName(QStringLiteral("frmRazpiskaFrame"));
    resize(584, 317);

    // Created in tab order, so that the focus chain follows it.
    edFromName = m_captions.Add(new TLabeledEdit(this, 26), TRes::RazpiskaFromName);
    edFromIBAN = m_captions.Add(new TLabeledEdit(this, 22), TRes::RazpiskaFromIBAN);
    edFromIBAN->SetUpperCase(true);
    edFromIBAN->SetDropsPastedBlanks(true);
    edFromBank = m_captions.Add(new TLabeledEdit(this, 26), TRes::RazpiskaFromBank);
    cbVidValuta = MakeCurrencyCombo(this, true);
    edSuma = new TAmountEdit(this);
    edUpalnomoshtenName = m_captions.Add(new TLabeledEdit(this, 26), TRes::RazpiskaUpalnomoshtenName);
    edPassport = m_captions.Add(new TLabeledEdit(this, 9), TRes::RazpiskaIdDocument);
    edEGN = m_captions.Add(new TLabeledEdit(this, 10), TRes::RazpiskaEGN);
    TEditRules::Of(edEGN)->SetDigitsOnly(true);
    BitBtn2 = new TActionButton(this);
    BitBtn1 = new TActionButton(this);

    lblNumber = new QLabel(this);
    lblMultiFromIBAN = MakeAccountCountLabel(this);
    lblVidValuta = m_captions.Add(MakeCaption(cbVidValuta), TRes::PageVidValuta);
    lblSuma = m_captions.Add(MakeCaption(edSuma), TRes::PageSuma);
    NameControls({{edFromName, "edFromName"},
                  {edFromIBAN, "edFromIBAN"},
                  {edFromBank, "edFromBank"},
                  {cbVidValuta, "cbVidValuta"},
                  {edSuma, "edSuma"},
                  {edUpalnomoshtenName, "edUpalnomoshtenName"},
                  {edPassport, "edPassport"},
                  {edEGN, "edEGN"},
                  {BitBtn2, "BitBtn2"},
                  {BitBtn1, "BitBtn1"},
                  {lblNumber, "lblNumber"},
                  {lblMultiFromIBAN, "lblMultiFromIBAN"},
                  {lblVidValuta, "lblVidValuta"},
                  {lblSuma, "lblSuma"}});
    SetTabOrderChain({edFromName, edFromIBAN, edFromBank, cbVidValuta, edSuma, edUpalnomoshtenName, edPassport, edEGN,
                      BitBtn2, BitBtn1});

    TPageLayout layout(this);
    layout.AddWide(lblNumber);
    layout.AddLine(edFromName, BitBtn2);
    layout.AddLine(edFromIBAN, lblMultiFromIBAN);
    layout.AddLine(edFromBank);
    layout.AddRule();
    layout.AddRow({lblVidValuta, cbVidValuta, lblSuma, edSuma});
    layout.AddFullWidth(edUpalnomoshtenName, BitBtn1);
    layout.AddColumns({{edPassport->EditLabel, edPassport}, {edEGN->EditLabel, edEGN}});
    layout.AddRule();
    layout.Finish();

    AddNameLookup({edFromName, TAgentType::Sender, lblMultiFromIBAN, {edFromBank, edFromIBAN}});
    // The authorised person has no account here and is found by the
    // trimmed name.
    AddNameLookup({edUpalnomoshtenName, TAgentType::Recipient, nullptr, {}, false, true});
    SetChooseButtons(BitBtn2, BitBtn1);
    InstallEnterAsTab();
}

void TfrmRazpiskaFrame::InitForm()
{
    ResetPage(lblNumber);
    ChooseDefaultCurrency(cbVidValuta);
    edFromName->setFocus(Qt::OtherFocusReason);
}

void TfrmRazpiskaFrame::SetEditable(bool value)
{
    EnableControls(value, edFromName);
}

bool TfrmRazpiskaFrame::Validate()
{
    // The bank name is required here, after the IBAN and before the amount.
    return RunChecks({
        {edFromName, TCheckKind::Text},
        {edFromIBAN, TCheckKind::IBAN},
        {edFromBank, TCheckKind::Text},
        {edSuma, TCheckKind::Amount},
        {edUpalnomoshtenName, TCheckKind::Text},
        {edPassport, TCheckKind::Text},
        {edEGN, TCheckKind::EGN},
    });
}

bool TfrmRazpiskaFrame::FormToRecord()
{
    ResolveTypedCombos();
    TMasterRecord& record = *CurrentRecord;
    // The account keeps the BIC it brought from the directory or the
    // selection dialog; the page has no BIC edit.
    const std::shared_ptr<TPaymentAgent> holder = record.Issuer;
    holder->SetName(edFromName->text());
    holder->BankAccount->SetIBAN(edFromIBAN->text());
    holder->BankAccount->SetBankName(edFromBank->text());

    const std::shared_ptr<TPaymentAgent> person = record.Receiver;
    person->SetName(edUpalnomoshtenName->text());
    person->SetPassport(edPassport->text());
    person->SetEGN(edEGN->text());

    const std::shared_ptr<TDetailRecord> line = record.GetDetail(0);
    line->SetAmount(edSuma->Value());
    line->SetCurrency(cbVidValuta->currentText());

    record.SetIssuer(holder);
    record.SetReceiver(person);
    return false;
}

void TfrmRazpiskaFrame::ShowIssuer()
{
    const std::shared_ptr<TPaymentAgent> holder = CurrentRecord->Issuer;
    edFromName->setText(holder->Name);
    if (holder->BankAccount) {
        edFromIBAN->setText(holder->BankAccount->IBAN);
        edFromBank->setText(holder->BankAccount->BankName);
    }
}

void TfrmRazpiskaFrame::ShowRecipient()
{
    const std::shared_ptr<TPaymentAgent> person = CurrentRecord->Receiver;
    edUpalnomoshtenName->setText(person->Name);
    edPassport->setText(person->Passport);
    edEGN->setText(person->EGN);
}

void TfrmRazpiskaFrame::ShowRecord()
{
    const TMasterRecord& record = *CurrentRecord;
    const std::shared_ptr<TDetailRecord> line = record.GetDetail(0);
    lblNumber->setText(FormatDocNumber(record.ID));
    edFromName->setText(record.Issuer->Name);
    edFromIBAN->setText(record.IssuerIBAN);
    edFromBank->setText(record.IssuerBankName);
    ShowRecipient();
    ShowComboText(cbVidValuta, line->Currency);
    edSuma->SetValue(line->Amount);
    update();
}

QString TfrmRazpiskaFrame::GetIssuerName()
{
    return TrimText(edFromName->text());
}

QString TfrmRazpiskaFrame::GetRecipientName()
{
    return TrimText(edUpalnomoshtenName->text());
}
