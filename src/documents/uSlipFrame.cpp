/*
 * Holds the rows and controls that the slip pages share: the recipient, amount, liable person and
 * sender bands, each kept as a list of rows. The constructor fills the four lists, taking the
 * currency and amount bindings from the caller, so a slip can bind either its first line or its
 * total. A page built on it joins the lists into its own order and passes them to BuildSlip,
 * prepares the lists with PrepareSharedControls, writes with SharedToRecord and then TakeParties,
 * and shows with ShowSharedFields. The check helpers split the required fields into two groups,
 * each used as one step of a page's check.
 */
#include "uSlipFrame.h"

#include "uActionButton.h"
#include "uAmountEdit.h"
#include "uBusinessObjects.h"
#include "uDateEdit.h"
#include "uLabeledEdit.h"
#include "uPageLayout.h"
#include "uPageLists.h"
#include "uResources.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

namespace {

// The top layout gets the given vertical spacing; every nested layout is walked with spacing 0.
// For example, Compact sets 2 on the page grid and 0 on grids inside it, all with 6 between
// columns. A top layout that is not a grid keeps its own spacing, but its nested layouts are still
// walked.
void CompactRows(QLayout* layout, int spacing)
{
    if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
        grid->setVerticalSpacing(spacing);
        grid->setHorizontalSpacing(6);
    }
    for (int i = 0; i < layout->count(); ++i)
        if (QLayout* nested = layout->itemAt(i)->layout())
            CompactRows(nested, 0);
}

} // namespace

// The currency and amount bindings are given by the caller, for example LineCurrency with
// LineAmount for one line, or SlipCurrency with TotalAmount for a slip.
TSlipFrame::TSlipFrame(QWidget* parent, TFieldBinding currency, TFieldBinding amount)
    : TBaseFrame(parent)
{
    // The BIC row stands beside the caption of the payment kind edit and the bank row beside the
    // edit itself; both are read through references at layout time, as edToVidPlashtane is made in
    // a later row of this list.
    m_recipientFields = {
        EditField(NAMED(edToName), 30, TRes::PageToName).NextTo(bnRecipient).Checked(TCheckKind::Text),
        IBANField(NAMED(edToIBAN), TRes::PageToIBAN).NextTo(lblMultiToIBAN),
        // The payment kind stands beside the bank, its caption above it.
        EditField(NAMED(edToBICBank), 8, TRes::PageToBICBank).Code().NextToCaptionOf(edToVidPlashtane),
        EditField(NAMED(edToBank), 27, TRes::PageToBank).NextTo(edToVidPlashtane),
        EditField(NAMED(edToVidPlashtane), 6, TRes::PageVidPlashtane)
            .UpperCase()
            .At(TFieldPlace::Elsewhere)
            .Shows(MasterText(&TMasterRecord::ReceiverPayType, &TMasterRecord::SetReceiverPayType)),
    };
    m_amountFields = {
        CurrencyField(NAMED(cbVidValuta), NAMED(lblVidValuta), true).At(TFieldPlace::Columns).Shows(currency),
        AmountField(NAMED(edSuma), NAMED(lblSuma)).At(TFieldPlace::InColumns).Shows(amount),
    };
    // Only the EGN is checked in this band; the other liable person fields are saved as they are.
    m_liablePersonFields = {
        EditField(NAMED(edZName), 30, TRes::PageZName)
            .Shows(MasterText(&TMasterRecord::ZadName, &TMasterRecord::SetZadName)),
        EditField(NAMED(edZBulstat), 13, TRes::PageZBulstat)
            .At(TFieldPlace::Columns)
            .Shows(MasterText(&TMasterRecord::ZadBulstat, &TMasterRecord::SetZadBulstat)),
        // An empty EGN passes.
        EditField(NAMED(edZEGN), 10, TRes::PageZEGN)
            .Digits()
            .At(TFieldPlace::InColumns)
            .Shows(MasterText(&TMasterRecord::ZadEGN, &TMasterRecord::SetZadEGN))
            .Checked(TCheckKind::EGNOrEmpty),
        EditField(NAMED(edZPassport), 10, TRes::PageZLNC)
            .At(TFieldPlace::InColumns)
            .Shows(MasterText(&TMasterRecord::ZadLNC, &TMasterRecord::SetZadLNC)),
    };
    m_senderFields = {
        EditField(NAMED(edFromName), 33, TRes::PageFromName).NextTo(bnIssuer).Checked(TCheckKind::Text),
        IBANField(NAMED(edFromIBAN), TRes::PageFromIBAN).NextTo(lblMultiFromIBAN),
        EditField(NAMED(edFromBICBank), 8, TRes::PageFromBICBank).Code(),
        EditField(NAMED(edFromVidPlashtane), 6, TRes::PageVidPlashtane)
            .UpperCase()
            .At(TFieldPlace::Columns)
            .Shows(MasterText(&TMasterRecord::IssuerPayType, &TMasterRecord::SetIssuerPayType)),
        PaymentSystemField(NAMED(cbPlateznaSistema), NAMED(lblPlateznaSistema)).At(TFieldPlace::InColumns),
        FeesField(NAMED(cbTaksi), NAMED(lblTaksi)).At(TFieldPlace::InColumns),
        // No execution date reads as today, and shows so.
        ActionDateField(NAMED(edActionDate), NAMED(lblDataIzpalnenie), TNoDateShows::Today).At(TFieldPlace::InColumns),
    };
    // Made after the fields, as they come after them in the focus chain.
    Create(NAMED(bnRecipient), this);
    // Both buttons are made after every row list, so the NextTo references above point at them by
    // the time the page is laid out.
    Create(NAMED(bnIssuer), this);
    Name(NAMED(lblMultiToIBAN), MakeAccountCountLabel(this));
    Name(NAMED(lblMultiFromIBAN), MakeAccountCountLabel(this));

    // The recipient lookup fills bank, IBAN and BIC; the sender lookup fills IBAN and BIC only, as
    // the sender has no bank name edit.
    AddNameLookup({edToName, TAgentType::Recipient, lblMultiToIBAN, {edToBank, edToIBAN, edToBICBank}});
    AddNameLookup({edFromName, TAgentType::Sender, lblMultiFromIBAN, {edFromIBAN, edFromBICBank}});
    // A BIC typed for the recipient fills in the bank name edit.
    AddBankLookup(edToBICBank, edToBank);
    SetChooseButtons(bnIssuer, bnRecipient);
}

void TSlipFrame::BuildSlip(QLabel* numberLabel, const QList<TPageField>& fields)
{
    // The recipient button comes before the issuer button in the focus chain, in the reverse of
    // the SetChooseButtons order.
    BuildFields(numberLabel, fields, {bnRecipient, bnIssuer});
    // Rows closer together than the style's spacing, captions right above
    // their fields: a slip holds more rows than the page host is high.
    Compact(this, QMargins(4, 4, 4, 4));
    InstallEnterAsTab();
}

void TSlipFrame::PrepareSharedControls()
{
    // The currency starts on BGN, and the fees list is refilled, which leaves no fee choice made.
    ChooseDefaultCurrency(cbVidValuta);
    FillTaksiItems(cbTaksi);
}

void TSlipFrame::Compact(QWidget* widget, const QMargins& margins)
{
    widget->layout()->setContentsMargins(margins);
    // The top layout gets a spacing of 2, which CompactRows narrows to 0 inside nested layouts.
    CompactRows(widget->layout(), 2);
}

bool TSlipFrame::CheckRecipientAndAmount()
{
    // Covers the recipient name and IBAN and the amount, whatever check each row declared.
    return CheckControls({edToName, edToIBAN, edSuma});
}

bool TSlipFrame::CheckSenderAndPayment()
{
    // The liable person's EGN is checked with the sender group, so an invalid EGN fails this step.
    return CheckControls({edFromName, edFromIBAN, cbPlateznaSistema, cbTaksi, edZEGN});
}

void TSlipFrame::SharedToRecord(TMasterRecord& record)
{
    // Typed combos are resolved first, so SaveFields below reads their final text.
    ResolveTypedCombos();
    const std::shared_ptr<TPaymentAgent> sender = record.Issuer;
    sender->SetName(edFromName->text());
    sender->BankAccount->SetIBAN(edFromIBAN->text());
    // The sender's bank name has no edit: the account keeps the one it
    // brought from the directory or the selection dialog.
    sender->BankAccount->SetBankCode(edFromBICBank->text());

    const std::shared_ptr<TPaymentAgent> recipient = record.Receiver;
    recipient->SetName(edToName->text());
    recipient->BankAccount->SetIBAN(edToIBAN->text());
    recipient->BankAccount->SetBankName(edToBank->text());
    recipient->BankAccount->SetBankCode(edToBICBank->text());
    // Bound fields are saved last; the parties are handed back to the record only by TakeParties.
    SaveFields();
}

void TSlipFrame::TakeParties(TMasterRecord& record)
{
    // Passes the record's own agents, as SharedToRecord changed them, back through its setters.
    record.SetIssuer(record.Issuer);
    record.SetReceiver(record.Receiver);
}

void TSlipFrame::ShowSharedFields(const TMasterRecord& record)
{
    edToName->setText(record.Receiver->Name);
    edToIBAN->setText(record.ReceiverIBAN);
    edToBank->setText(record.ReceiverBankName);
    // Reads the record's own copies of the parties' account data rather than the agents' accounts.
    edToBICBank->setText(record.ReceiverBankBIC);
    edFromName->setText(record.Issuer->Name);
    edFromIBAN->setText(record.IssuerIBAN);
    edFromBICBank->setText(record.IssuerBankBIC);
    ShowFields();
}

void TSlipFrame::ShowIssuer()
{
    const std::shared_ptr<TPaymentAgent> sender = CurrentRecord->Issuer;
    edFromName->setText(sender->Name);
    // Without a bank account the IBAN and BIC edits keep what they held.
    if (sender->BankAccount) {
        edFromIBAN->setText(sender->BankAccount->IBAN);
        edFromBICBank->setText(sender->BankAccount->BankCode);
    }
}

void TSlipFrame::ShowRecipient()
{
    const std::shared_ptr<TPaymentAgent> recipient = CurrentRecord->Receiver;
    edToName->setText(recipient->Name);
    if (recipient->BankAccount) {
        edToIBAN->setText(recipient->BankAccount->IBAN);
        edToBank->setText(recipient->BankAccount->BankName);
        edToBICBank->setText(recipient->BankAccount->BankCode);
    }
}

QString TSlipFrame::GetIssuerName()
{
    return TrimText(edFromName->text());
}

QString TSlipFrame::GetRecipientName()
{
    // Trimmed, like the issuer name.
    return TrimText(edToName->text());
}
