/*
 * Builds the page shared by the transfer orders in two steps: the constructor only collects the
 * rows into three lists, and BuildTransfer, called by the page built on this class with its own
 * rows, lays them out and wires the look-ups and choose buttons. Side maps a party type to its
 * name, IBAN, BIC and optional bank name edit, so every page-to-record and record-to-page method
 * works alike whichever party comes first. FormToRecord fills both party objects from the page
 * before SaveFields stores the bound rows. ShowRecord reads the record's stored party fields
 * around ShowFields.
 */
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
    , m_firstSide(firstSide)
{
    const bool senderFirst = firstSide == TAgentType::Sender;
    const QList<TPageField> recipient = {
        EditField(NAMED(edToName), 33, TRes::PageToName).NextTo(BitBtn1).Checked(TCheckKind::Text),
        IBANField(NAMED(edToIBAN), TRes::PageToIBAN).NextTo(lblMultiToIBAN),
        EditField(NAMED(edToBICBank), 8, TRes::PageToBICBank).Code(),
    };
    const QList<TPageField> sender = {
        EditField(NAMED(edFromName), 33, senderCaptions[0]).NextTo(BitBtn2).Checked(TCheckKind::Text),
        IBANField(NAMED(edFromIBAN), senderCaptions[1]).NextTo(lblMultiFromIBAN),
        EditField(NAMED(edFromBICBank), 8, senderCaptions[2]).Code(),
    };
    // Only the party that comes first has a bank name edit.
    const TPageField bank = EditField(m_bankEdit, senderFirst ? "edFromBank" : "edToBank", 33, bankCaption);
    // With firstSide Sender the page opens with edFromName, edFromIBAN and edFromBICBank, then the
    // bank edit named "edFromBank", and the recipient's three rows go to m_trailingFields; with
    // Recipient the two blocks swap and the edit is "edToBank".
    m_leadingFields = (senderFirst ? sender : recipient) + QList<TPageField>{bank};
    m_paymentFields = {
        CurrencyField(NAMED(cbVidValuta), NAMED(lblVidValuta), false).At(TFieldPlace::Row),
        AmountField(NAMED(edSuma), NAMED(lblSuma)).At(TFieldPlace::InRow),
        EditField(NAMED(edPaymentReason), 33, TRes::PagePaymentReasonInfo)
            .At(TFieldPlace::FullWidth)
            .Shows(LineText(&TDetailRecord::PaymentReason, &TDetailRecord::SetPaymentReason))
            .Checked(TCheckKind::Text),
        EditField(NAMED(edAdditionalComments), 33, TRes::PageAdditionalComments)
            .At(TFieldPlace::FullWidth)
            .Shows(LineText(&TDetailRecord::AdditionalInfo, &TDetailRecord::SetAdditionalInfo)),
    };
    m_trailingFields = (senderFirst ? recipient : sender)
        + QList<TPageField>{
            // In one row the three would not fit the main window's page: the
            // fee list would cut its items.
            PaymentSystemField(NAMED(cbPlateznaSistema), NAMED(lblPlateznaSistema)).At(TFieldPlace::Row),
            FeesField(NAMED(cbTaksi), NAMED(lblTaksi)).At(TFieldPlace::Row),
            ActionDateField(NAMED(edActionDate), NAMED(lblDataIzpalnenie), TNoDateShows::Empty).At(TFieldPlace::InRow),
        };
    // Made after the fields, as they come after them in the focus chain.
    Create(NAMED(BitBtn2), this);
    Create(NAMED(BitBtn1), this);
    Create(NAMED(lblNumber), this);
    // The field lists above name these labels through NextTo; BuildTransfer hands each one to the
    // name look-up of its own side as that side's account count.
    Name(NAMED(lblMultiToIBAN), MakeAccountCountLabel(this));
    Name(NAMED(lblMultiFromIBAN), MakeAccountCountLabel(this));
}

void TTransferFrame::BuildTransfer(const QList<TPageField>& ownFields)
{
    // Page order is the first party with its bank name, the payment, the page's own rows, then the
    // second party with system, fees and date; BitBtn2 and then BitBtn1 join the tab chain. The
    // lists are private and read only here, so they are emptied once laid out.
    BuildFields(lblNumber, m_leadingFields + m_paymentFields + ownFields + m_trailingFields, {BitBtn2, BitBtn1});
    m_leadingFields.clear();
    m_paymentFields.clear();
    m_trailingFields.clear();

    // The second side is simply the other party type, so each call below gets one side of each
    // kind.
    const TAgentType secondSide = m_firstSide == TAgentType::Sender ? TAgentType::Recipient : TAgentType::Sender;
    const TSide first = Side(m_firstSide);
    const TSide second = Side(secondSide);
    auto countOf = [this](TAgentType side) { return side == TAgentType::Sender ? lblMultiFromIBAN : lblMultiToIBAN; };
    // The first side's look-up fills four edits, bank name included. The second side's Side has no
    // bank edit, so its look-up fills only IBAN and BIC.
    AddNameLookup({first.name, m_firstSide, countOf(m_firstSide), {first.bank, first.iban, first.bic}});
    AddNameLookup({second.name, secondSide, countOf(secondSide), {second.iban, second.bic}});
    // Only the first side has a bank name edit for a BIC look-up to fill.
    AddBankLookup(first.bic, first.bank);
    SetChooseButtons(BitBtn2, BitBtn1);
    InstallEnterAsTab();
}

// With m_firstSide Recipient, Side(Sender) gives the edFrom edits with bank nullptr, while
// Side(Recipient) gives the edTo edits with m_bankEdit.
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
    // The focus starts on whichever party the page puts first.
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
    // The party object is changed in place; FormToRecord then passes it back through the record's
    // setter.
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
    SaveFields();
    // Each party, now filled from the page, is set back through the record's setter after
    // SaveFields has stored the bound rows.
    record.SetIssuer(record.Issuer);
    record.SetReceiver(record.Receiver);
    return false;
}

void TTransferFrame::ShowParty(TAgentType agentType)
{
    const TSide side = Side(agentType);
    const std::shared_ptr<TPaymentAgent> party = PartyOfType(agentType);
    side.name->setText(party->Name);
    // A party without a bank account shows only its name; the IBAN, bank name and BIC edits keep
    // what they held.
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

// Unlike ShowParty, this reads the IBAN, bank name and BIC the record stores for each party, not
// the party's current account.
void TTransferFrame::ShowRecord()
{
    const TMasterRecord& record = *CurrentRecord;
    const TSide sender = Side(TAgentType::Sender);
    const TSide recipient = Side(TAgentType::Recipient);
    lblNumber->setText(FormatDocNumber(record.ID));
    sender.name->setText(record.Issuer->Name);
    sender.iban->setText(record.IssuerIBAN);
    if (sender.bank)
        sender.bank->setText(record.IssuerBankName);
    sender.bic->setText(record.IssuerBankBIC);
    ShowFields();
    recipient.name->setText(record.Receiver->Name);
    recipient.iban->setText(record.ReceiverIBAN);
    if (recipient.bank)
        recipient.bank->setText(record.ReceiverBankName);
    recipient.bic->setText(record.ReceiverBankBIC);
    update();
}

QString TTransferFrame::GetIssuerName()
{
    // Both name getters trim the edit's text before returning it.
    return TrimText(Side(TAgentType::Sender).name->text());
}

QString TTransferFrame::GetRecipientName()
{
    return TrimText(Side(TAgentType::Recipient).name->text());
}
