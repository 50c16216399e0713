/*
 * Lays out and runs the cash withdrawal page: the account holder with IBAN and bank, the currency
 * and amount, then the authorised person with identity document and EGN. The constructor lists the
 * rows, makes the buttons and labels the rows point at, builds the page from the rows and adds a
 * name lookup for each party. FormToRecord writes both parties through their agents, saves the
 * bound fields and hands the agents back to the record; ShowRecord fills the edits from the
 * record's own copies of the holder's IBAN and bank.
 */
#include "uRazpiskaFrame.h"

#include "uActionButton.h"
#include "uAmountEdit.h"
#include "uBusinessObjects.h"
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

    // NextTo keeps a reference to the member, not its value, so BitBtn2 and lblMultiFromIBAN may
    // still be unset here; they are read when BuildFields lays the rows out below.
    const QList<TPageField> fields = {
        EditField(NAMED(edFromName), 26, TRes::RazpiskaFromName).NextTo(BitBtn2).Checked(TCheckKind::Text),
        IBANField(NAMED(edFromIBAN), TRes::RazpiskaFromIBAN).NextTo(lblMultiFromIBAN),
        // The bank name is required here, after the IBAN and before the
        // amount.
        EditField(NAMED(edFromBank), 26, TRes::RazpiskaFromBank).Checked(TCheckKind::Text),
        RuleRow(),
        CurrencyField(NAMED(cbVidValuta), NAMED(lblVidValuta), true).At(TFieldPlace::Row),
        AmountField(NAMED(edSuma), NAMED(lblSuma)).At(TFieldPlace::InRow),
        EditField(NAMED(edUpalnomoshtenName), 26, TRes::RazpiskaUpalnomoshtenName)
            .At(TFieldPlace::FullWidth)
            .NextTo(BitBtn1)
            .Checked(TCheckKind::Text),
        EditField(NAMED(edPassport), 9, TRes::RazpiskaIdDocument).At(TFieldPlace::Columns).Checked(TCheckKind::Text),
        EditField(NAMED(edEGN), 10, TRes::RazpiskaEGN).Digits().At(TFieldPlace::InColumns).Checked(TCheckKind::EGN),
        RuleRow(),
    };
    // Made after the fields, as they come after them in the focus chain.
    Create(NAMED(BitBtn2), this);
    Create(NAMED(BitBtn1), this);
    Create(NAMED(lblNumber), this);
    Name(NAMED(lblMultiFromIBAN), MakeAccountCountLabel(this));
    // The two buttons follow the fields in the focus chain, holder first.
    BuildFields(lblNumber, fields, {BitBtn2, BitBtn1});

    // The holder's lookup gets the account count label and the bank and IBAN edits to fill.
    AddNameLookup({edFromName, TAgentType::Sender, lblMultiFromIBAN, {edFromBank, edFromIBAN}});
    // The authorised person has no account here and is found by the
    // trimmed name.
    AddNameLookup({edUpalnomoshtenName, TAgentType::Recipient, nullptr, {}, false, true});
    // The holder's button goes first and the authorised person's second, matching the F7 and F8
    // roles of the members.
    SetChooseButtons(BitBtn2, BitBtn1);
    InstallEnterAsTab();
}

void TfrmRazpiskaFrame::InitForm()
{
    ResetPage(lblNumber);
    ChooseDefaultCurrency(cbVidValuta);
    // Focus starts on the holder's name, the first row.
    edFromName->setFocus(Qt::OtherFocusReason);
}

void TfrmRazpiskaFrame::SetEditable(bool value)
{
    EnableControls(value, edFromName);
}

bool TfrmRazpiskaFrame::Validate()
{
    return CheckFields();
}

// The typed combos are resolved before any control is read, so SaveFields sees their final text.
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

    // Runs after the agents are written, so both the bound fields and the parties are in the
    // record before the agents are handed back.
    SaveFields();

    record.SetIssuer(holder);
    record.SetReceiver(person);
    return false;
}

void TfrmRazpiskaFrame::ShowIssuer()
{
    const std::shared_ptr<TPaymentAgent> holder = CurrentRecord->Issuer;
    // With no bank account the IBAN and bank edits keep what they held.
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
    // Ten digits with leading zeros: ID 42 shows "0000000042".
    lblNumber->setText(FormatDocNumber(record.ID));
    edFromName->setText(record.Issuer->Name);
    // Reads the record's own copies of the holder's IBAN and bank name, not the agent's account as
    // ShowIssuer does.
    edFromIBAN->setText(record.IssuerIBAN);
    edFromBank->setText(record.IssuerBankName);
    ShowRecipient();
    ShowFields();
    update();
}

QString TfrmRazpiskaFrame::GetIssuerName()
{
    // Trimmed, so surrounding blanks do not change the name that is looked up.
    return TrimText(edFromName->text());
}

QString TfrmRazpiskaFrame::GetRecipientName()
{
    return TrimText(edUpalnomoshtenName->text());
}
