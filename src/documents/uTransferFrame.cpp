#include "uTransferFrame.h"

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

TTransferFrame::TTransferFrame(QWidget* parent, TAgentType firstSide, const std::array<TRes, 3>& senderCaptions,
                               TRes bankCaption)
    : TBaseFrame(parent)
    , edToName(m_captions.Add(new TLabeledEdit(this, 33), TRes::PageToName))
    , edToIBAN(m_captions.Add(new TLabeledEdit(this, 22), TRes::PageToIBAN))
    , edToBICBank(m_captions.Add(new TLabeledEdit(this, 8), TRes::PageToBICBank))
    , cbVidValuta(MakeCurrencyCombo(this, false))
    , edSuma(new TAmountEdit(this))
    , edPaymentReason(m_captions.Add(new TLabeledEdit(this, 33), TRes::PagePaymentReasonInfo))
    , edAdditionalComments(m_captions.Add(new TLabeledEdit(this, 33), TRes::PageAdditionalComments))
    , edFromName(m_captions.Add(new TLabeledEdit(this, 33), senderCaptions[0]))
    , edFromIBAN(m_captions.Add(new TLabeledEdit(this, 22), senderCaptions[1]))
    , edFromBICBank(m_captions.Add(new TLabeledEdit(this, 8), senderCaptions[2]))
    , cbPlateznaSistema(MakePlateznaSistemaCombo(this))
    , cbTaksi(MakeTaksiCombo(this))
    , edActionDate(new TDateEdit(this))
    , BitBtn2(new TActionButton(this))
    , BitBtn1(new TActionButton(this))
    , lblNumber(new QLabel(this))
    , lblMultiToIBAN(MakeAccountCountLabel(this))
    , lblMultiFromIBAN(MakeAccountCountLabel(this))
    , lblVidValuta(m_captions.Add(MakeCaption(cbVidValuta), TRes::PageVidValuta))
    , lblSuma(m_captions.Add(MakeCaption(edSuma), TRes::PageSuma))
    , lblPlateznaSistema(m_captions.Add(MakeCaption(cbPlateznaSistema), TRes::PagePlateznaSistema))
    , lblTaksi(m_captions.Add(MakeCaption(cbTaksi), TRes::PageTaksi))
    , lblDataIzpalnenie(m_captions.Add(MakeCaption(edActionDate), TRes::PageActionDate))
    , m_bankEdit(m_captions.Add(new TLabeledEdit(this, 33), bankCaption))
    , m_firstSide(firstSide)
{
    for (TLabeledEdit* edit : {edToIBAN, edToBICBank, edFromIBAN, edFromBICBank}) {
        edit->SetUpperCase(true);
        edit->SetDropsPastedBlanks(true);
    }
    NameControls({{m_bankEdit, firstSide == TAgentType::Sender ? "edFromBank" : "edToBank"},
                  {edToName, "edToName"},
                  {edToIBAN, "edToIBAN"},
                  {edToBICBank, "edToBICBank"},
                  {cbVidValuta, "cbVidValuta"},
                  {edSuma, "edSuma"},
                  {edPaymentReason, "edPaymentReason"},
                  {edAdditionalComments, "edAdditionalComments"},
                  {edFromName, "edFromName"},
                  {edFromIBAN, "edFromIBAN"},
                  {edFromBICBank, "edFromBICBank"},
                  {cbPlateznaSistema, "cbPlateznaSistema"},
                  {cbTaksi, "cbTaksi"},
                  {edActionDate, "edActionDate"},
                  {BitBtn2, "BitBtn2"},
                  {BitBtn1, "BitBtn1"},
                  {lblNumber, "lblNumber"},
                  {lblMultiToIBAN, "lblMultiToIBAN"},
                  {lblMultiFromIBAN, "lblMultiFromIBAN"},
                  {lblVidValuta, "lblVidValuta"},
                  {lblSuma, "lblSuma"},
                  {lblPlateznaSistema, "lblPlateznaSistema"},
                  {lblTaksi, "lblTaksi"},
                  {lblDataIzpalnenie, "lblDataIzpalnenie"}});

    const TAgentType secondSide = firstSide == TAgentType::Sender ? TAgentType::Recipient : TAgentType::Sender;
    const TSide first = Side(firstSide);
    const TSide second = Side(secondSide);
    auto buttonOf = [this](TAgentType side) -> QWidget* { return side == TAgentType::Sender ? BitBtn2 : BitBtn1; };
    auto countOf = [this](TAgentType side) { return side == TAgentType::Sender ? lblMultiFromIBAN : lblMultiToIBAN; };

    SetTabOrderChain({first.name, first.iban, first.bic, first.bank, cbVidValuta, edSuma, edPaymentReason,
                      edAdditionalComments, second.name, second.iban, second.bic, cbPlateznaSistema, cbTaksi,
                      edActionDate, BitBtn2, BitBtn1});

    TPageLayout layout(this);
    layout.AddWide(lblNumber);
    layout.AddLine(first.name, buttonOf(firstSide));
    layout.AddLine(first.iban, countOf(firstSide));
    layout.AddLine(first.bic);
    layout.AddLine(first.bank);
    layout.AddRow({lblVidValuta, cbVidValuta, lblSuma, edSuma});
    layout.AddFullWidth(edPaymentReason);
    layout.AddFullWidth(edAdditionalComments);
    layout.AddLine(second.name, buttonOf(secondSide));
    layout.AddLine(second.iban, countOf(secondSide));
    layout.AddLine(second.bic);
    // In one row the three would not fit the main window's page: the fee
    // list would cut its items.
    layout.AddRow({lblPlateznaSistema, cbPlateznaSistema});
    layout.AddRow({lblTaksi, cbTaksi, lblDataIzpalnenie, edActionDate});
    layout.Finish();

    AddNameLookup({first.name, firstSide, countOf(firstSide), {first.bank, first.iban, first.bic}});
    AddNameLookup({second.name, secondSide, countOf(secondSide), {second.iban, second.bic}});
    AddBankLookup(first.bic, first.bank);
    SetChooseButtons(BitBtn2, BitBtn1);
    InstallEnterAsTab();
}

TTransferFrame::TSide TTransferFrame::Side(TAgentType agentType) const
{
    TLabeledEdit* bank = agentType == m_firstSide ? m_bankEdit : nullptr;
    if (agentType == TAgentType::Sender)
        return {edFromName, edFromIBAN, edFromBICBank, bank};
    return {edToName, edToIBAN, edToBICBank, bank};
}

void TTransferFrame::InitForm()
{
    ResetPage(lblNumber);
    ChooseDefaultCurrency(cbVidValuta);
    FillTaksiItems(cbTaksi);
    Side(m_firstSide).name->setFocus(Qt::OtherFocusReason);
}

void TTransferFrame::SetEditable(bool value)
{
    EnableControls(value, Side(m_firstSide).name);
}

void TTransferFrame::PartyFromPage(TAgentType agentType)
{
    const TSide side = Side(agentType);
    const std::shared_ptr<TPaymentAgent> party = PartyOfType(agentType);
    party->SetName(side.name->text());
    party->BankAccount->SetIBAN(side.iban->text());
    // The side without a bank name edit keeps the bank name that its account
    // brought from the directory or the selection dialog.
    if (side.bank)
        party->BankAccount->SetBankName(side.bank->text());
    party->BankAccount->SetBankCode(side.bic->text());
}

bool TTransferFrame::FormToRecord()
{
    ResolveTypedCombos();
    TMasterRecord& record = *CurrentRecord;
    PartyFromPage(TAgentType::Sender);
    PartyFromPage(TAgentType::Recipient);

    const std::shared_ptr<TDetailRecord> line = record.GetDetail(0);
    line->SetAmount(edSuma->Value());
    line->SetCurrency(cbVidValuta->currentText());
    line->SetPaymentReason(edPaymentReason->text());
    line->SetAdditionalInfo(edAdditionalComments->text());

    record.SetPlateznaSistema(cbPlateznaSistema->currentText());
    record.Taksi = cbTaksi->currentIndex();
    record.ActionDate = edActionDate->DateOrToday();

    record.SetIssuer(record.Issuer);
    record.SetReceiver(record.Receiver);
    return false;
}

void TTransferFrame::ShowParty(TAgentType agentType)
{
    const TSide side = Side(agentType);
    const std::shared_ptr<TPaymentAgent> party = PartyOfType(agentType);
    side.name->setText(party->Name);
    if (party->BankAccount) {
        side.iban->setText(party->BankAccount->IBAN);
        if (side.bank)
            side.bank->setText(party->BankAccount->BankName);
        side.bic->setText(party->BankAccount->BankCode);
    }
}

void TTransferFrame::ShowIssuer()
{
    ShowParty(TAgentType::Sender);
}

void TTransferFrame::ShowRecipient()
{
    ShowParty(TAgentType::Recipient);
}

void TTransferFrame::ShowRecord()
{
    const TMasterRecord& record = *CurrentRecord;
    const std::shared_ptr<TDetailRecord> line = record.GetDetail(0);
    const TSide sender = Side(TAgentType::Sender);
    const TSide recipient = Side(TAgentType::Recipient);
    lblNumber->setText(FormatDocNumber(record.ID));
    edFromName->setText(record.Issuer->Name);
    edFromIBAN->setText(record.IssuerIBAN);
    if (sender.bank)
        sender.bank->setText(record.IssuerBankName);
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
    if (recipient.bank)
        recipient.bank->setText(record.ReceiverBankName);
    edToBICBank->setText(record.ReceiverBankBIC);
    update();
}

QString TTransferFrame::GetIssuerName()
{
    return TrimText(edFromName->text());
}

QString TTransferFrame::GetRecipientName()
{
    return TrimText(edToName->text());
}
