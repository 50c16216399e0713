/*
 * Builds and drives the budget payment page. The constructor names its rows in two lists, the
 * second after TVnosnaDoc::Make has made the paid-on document's controls, then lays them out with
 * BuildFields and wires the two party look-ups and the F7/F8 buttons. InitForm prepares an empty
 * document, ShowRecord and ShowIssuer/ShowRecipient fill the page from CurrentRecord, and
 * FormToRecord writes the names, the recipient's account, the plain rows and the document line
 * back into it.
 */
#include "uBudgetFrame.h"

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

TfrmBudget::TfrmBudget(QWidget* parent)
    : TBaseFrame(parent)
{
    setObjectName(QStringLiteral("frmBudget"));
    resize(576, 520);

    // Codes and the IBAN are upper case; the other edits keep the case
    // typed. The controls are made in tab order.
    QList<TPageField> fields = {
        EditField(NAMED(edToName), 33, TRes::PageToName).NextTo(BitBtn1).Checked(TCheckKind::Text),
        IBANField(NAMED(edToIBAN), TRes::PageToIBAN).NextTo(lblMultiToIBAN),
        EditField(NAMED(edToBank), 27, TRes::PageToBank).Checked(TCheckKind::Text),
        EditField(NAMED(edToVidPlashtane), 6, TRes::PageVidPlashtane)
            .UpperCase()
            .At(TFieldPlace::BesideLine)
            .Shows(MasterText(&TMasterRecord::ReceiverPayType, &TMasterRecord::SetReceiverPayType)),
        RuleRow(),
        CurrencyField(NAMED(cbVidValuta), NAMED(lblVidValuta), false).At(TFieldPlace::Row),
        AmountField(NAMED(edSuma), NAMED(lblSuma)).At(TFieldPlace::InRow),
        EditField(NAMED(edPaymentReason), 13, TRes::PagePaymentReason)
            .At(TFieldPlace::FullWidth)
            .Shows(LineText(&TDetailRecord::PaymentReason, &TDetailRecord::SetPaymentReason))
            .Checked(TCheckKind::Text),
        EditField(NAMED(edParagraph), 12, TRes::BudgetParagraph)
            .At(TFieldPlace::FullWidth)
            .Shows(LineText(&TDetailRecord::Paragraf, &TDetailRecord::SetParagraf))
            .Checked(TCheckKind::Text),
    };
    // The TVnosnaDoc base is replaced by what Make returns, so cbDocType, edDocNumber, the date
    // and period edits and their captions exist only from here on; the second list must come after
    // this line.
    static_cast<TVnosnaDoc&>(*this) = TVnosnaDoc::Make(this, 11, m_captions);
    // The period's caption keeps level with the edits beside it.
    lblPeriod->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    // The document paid on goes into the line and back in TVnosnaDoc.
    fields += {
        RuleRow(),
        Field(NAMED(cbDocType), Named(NAMED(lblDocTypeNumber))).At(TFieldPlace::Columns).Checked(TCheckKind::DocKind),
        Field(NAMED(edDocNumber)).At(TFieldPlace::InColumns),
        Field(NAMED(edDocDate), Named(NAMED(lblDocDate))).At(TFieldPlace::InColumns).Checked(TCheckKind::Date),
        Field(NAMED(lblPeriod)).At(TFieldPlace::Columns),
        Field(NAMED(edDocPeriodFrom), Named(NAMED(lblDateFrom))).At(TFieldPlace::InColumns).Checked(TCheckKind::Date),
        Field(NAMED(edDocPeriodTo), Named(NAMED(lblDateTo))).At(TFieldPlace::InColumns).Checked(TCheckKind::Date),
        RuleRow(),
        EditField(NAMED(edFromName), 29, TRes::BudgetFromName)
            .At(TFieldPlace::FullWidth)
            .NextTo(BitBtn2)
            .Checked(TCheckKind::Text),
        EditField(NAMED(edKodDejnost), 4, TRes::BudgetKodDejnost)
            .UpperCase()
            .At(TFieldPlace::Columns)
            .Shows(MasterText(&TMasterRecord::KodDejnost, &TMasterRecord::SetKodDejnost)),
        ActionDateField(NAMED(edActionDate), NAMED(lblDataIzpalnenie), TNoDateShows::Empty).At(TFieldPlace::InColumns),
        EditField(NAMED(edKodRazporeditel), 10, TRes::BudgetKodRazporeditel)
            .UpperCase()
            .At(TFieldPlace::Columns)
            .Shows(MasterText(&TMasterRecord::KodRazporeditel, &TMasterRecord::SetKodRazporeditel)),
        EditField(NAMED(edSebra), 6, TRes::BudgetSebra)
            .UpperCase()
            .At(TFieldPlace::InColumns)
            .Shows(MasterText(&TMasterRecord::VidSebra, &TMasterRecord::SetVidSebra)),
    };
    // Made after the fields, as they come after them in the focus chain.
    Create(NAMED(BitBtn1), this);
    Create(NAMED(BitBtn2), this);
    Create(NAMED(lblNumber), this);
    Name(NAMED(lblMultiToIBAN), MakeAccountCountLabel(this));
    // The tab order runs through every row in list order and then BitBtn1 and BitBtn2, so both
    // buttons come after the spending unit's fields.
    BuildFields(lblNumber, fields, {BitBtn1, BitBtn2});

    // A found recipient fills edToBank and edToIBAN and shows its count of live accounts in
    // lblMultiToIBAN; nothing found empties both edits.
    AddNameLookup({edToName, TAgentType::Recipient, lblMultiToIBAN, {edToBank, edToIBAN}});
    // The spending unit stands here by its name only: a unit found gets a
    // new, empty account.
    AddNameLookup({edFromName, TAgentType::Sender, nullptr, {}, false});
    // The first argument is the issuer's button: BitBtn2 (F7) serves the spending unit, and
    // BitBtn1 (F8) the recipient.
    SetChooseButtons(BitBtn2, BitBtn1);
    // This runs last, so that every edit and combo made above is already below the page when Enter
    // is set to act as Tab.
    InstallEnterAsTab();
}

void TfrmBudget::InitForm()
{
    ResetPage(lblNumber);
    // ResetPage leaves lists alone, so the currency combo and the document kinds are filled here.
    ChooseDefaultCurrency(cbVidValuta);
    FillDocKindItems(cbDocType);
    edToName->setFocus(Qt::OtherFocusReason);
}

void TfrmBudget::SetEditable(bool value)
{
    EnableControls(value, edToName);
}

bool TfrmBudget::Validate()
{
    // The bank name is required here, and checked before the IBAN.
    return CheckFields({edToName, edToBank, edToIBAN, edSuma, edPaymentReason, edParagraph, cbDocType, edFromName});
}

bool TfrmBudget::FormToRecord()
{
    // Typed combo text is resolved before anything is read, so the stored values do not depend on
    // which control last had the focus, even when Validate was not run.
    ResolveTypedCombos();
    TMasterRecord& record = *CurrentRecord;
    // The spending unit's account is not the page's: it keeps the one it has.
    const std::shared_ptr<TPaymentAgent> sender = record.Issuer;
    sender->SetName(edFromName->text());

    const std::shared_ptr<TPaymentAgent> recipient = record.Receiver;
    recipient->SetName(edToName->text());
    recipient->BankAccount->SetIBAN(edToIBAN->text());
    recipient->BankAccount->SetBankName(edToBank->text());

    SaveFields();
    // The paid-on document goes into the first detail line; TEmptyDate::Today is the rule
    // TVnosnaDoc applies to an empty date.
    ToLine(*record.GetDetail(0), TVnosnaDoc::TEmptyDate::Today);

    record.SetIssuer(sender);
    record.SetReceiver(recipient);
    // The result is always false.
    return false;
}

void TfrmBudget::ShowIssuer()
{
    edFromName->setText(CurrentRecord->Issuer->Name);
}

void TfrmBudget::ShowRecipient()
{
    const std::shared_ptr<TPaymentAgent> recipient = CurrentRecord->Receiver;
    edToName->setText(recipient->Name);
    // Without an account only the name is shown, and the IBAN and bank edits keep their previous
    // text.
    if (recipient->BankAccount) {
        edToIBAN->setText(recipient->BankAccount->IBAN);
        edToBank->setText(recipient->BankAccount->BankName);
    }
}

void TfrmBudget::ShowRecord()
{
    const TMasterRecord& record = *CurrentRecord;
    lblNumber->setText(FormatDocNumber(record.ID));
    edToName->setText(record.Receiver->Name);
    // Unlike ShowRecipient, these come from the record's own ReceiverIBAN and ReceiverBankName,
    // not from the party's account object.
    edToIBAN->setText(record.ReceiverIBAN);
    edToBank->setText(record.ReceiverBankName);
    edFromName->setText(record.Issuer->Name);
    ShowFields();
    FromLine(*record.GetDetail(0));
    update();
}

QString TfrmBudget::GetIssuerName()
{
    // Trimmed, so blanks around the name do not count.
    return TrimText(edFromName->text());
}

QString TfrmBudget::GetRecipientName()
{
    return TrimText(edToName->text());
}
