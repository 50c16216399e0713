#include "uSlipFrame.h"

#include "uActionButton.h"
#include "uAmountEdit.h"
#include "uBusinessObjects.h"
#include "uDateEdit.h"
#include "uEditRules.h"
#include "uLabeledEdit.h"
#include "uPageLayout.h"
#include "uPageLists.h"
#include "uResources.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

namespace {

TLabeledEdit* UpperCaseEdit(QWidget* parent, int maxLength)
{
    auto* edit = new TLabeledEdit(parent, maxLength);
    edit->SetUpperCase(true);
    return edit;
}

// An IBAN or a BIC: upper case, and pasted in its printed groups, whole.
TLabeledEdit* CodeEdit(QWidget* parent, int maxLength)
{
    TLabeledEdit* edit = UpperCaseEdit(parent, maxLength);
    edit->SetDropsPastedBlanks(true);
    return edit;
}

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

TSlipFrame::TSlipFrame(QWidget* parent)
    : TBaseFrame(parent)
{
    edToName = m_captions.Add(new TLabeledEdit(this, 30), TRes::PageToName);
    edToIBAN = m_captions.Add(CodeEdit(this, 22), TRes::PageToIBAN);
    edToBICBank = m_captions.Add(CodeEdit(this, 8), TRes::PageToBICBank);
    edToBank = m_captions.Add(new TLabeledEdit(this, 27), TRes::PageToBank);
    edToVidPlashtane = m_captions.Add(UpperCaseEdit(this, 6), TRes::PageVidPlashtane);
    cbVidValuta = MakeCurrencyCombo(this, true);
    edSuma = new TAmountEdit(this);
    edZName = m_captions.Add(new TLabeledEdit(this, 30), TRes::PageZName);
    edZBulstat = m_captions.Add(new TLabeledEdit(this, 13), TRes::PageZBulstat);
    edZEGN = m_captions.Add(new TLabeledEdit(this, 10), TRes::PageZEGN);
    TEditRules::Of(edZEGN)->SetDigitsOnly(true);
    edZPassport = m_captions.Add(new TLabeledEdit(this, 10), TRes::PageZLNC);
    edFromName = m_captions.Add(new TLabeledEdit(this, 33), TRes::PageFromName);
    edFromIBAN = m_captions.Add(CodeEdit(this, 22), TRes::PageFromIBAN);
    edFromBICBank = m_captions.Add(CodeEdit(this, 8), TRes::PageFromBICBank);
    edFromVidPlashtane = m_captions.Add(UpperCaseEdit(this, 6), TRes::PageVidPlashtane);
    cbPlateznaSistema = MakePlateznaSistemaCombo(this);
    cbTaksi = MakeTaksiCombo(this);
    edActionDate = new TDateEdit(this);
    bnRecipient = new TActionButton(this);
    bnIssuer = new TActionButton(this);

    lblMultiToIBAN = MakeAccountCountLabel(this);
    lblMultiFromIBAN = MakeAccountCountLabel(this);
    lblVidValuta = m_captions.Add(MakeCaption(cbVidValuta), TRes::PageVidValuta);
    lblSuma = m_captions.Add(MakeCaption(edSuma), TRes::PageSuma);
    lblPlateznaSistema = m_captions.Add(MakeCaption(cbPlateznaSistema), TRes::PagePlateznaSistema);
    lblTaksi = m_captions.Add(MakeCaption(cbTaksi), TRes::PageTaksi);
    lblDataIzpalnenie = m_captions.Add(MakeCaption(edActionDate), TRes::PageActionDate);
    NameControls({{edToName, "edToName"},
                  {edToIBAN, "edToIBAN"},
                  {edToBICBank, "edToBICBank"},
                  {edToBank, "edToBank"},
                  {edToVidPlashtane, "edToVidPlashtane"},
                  {cbVidValuta, "cbVidValuta"},
                  {edSuma, "edSuma"},
                  {edZName, "edZName"},
                  {edZBulstat, "edZBulstat"},
                  {edZEGN, "edZEGN"},
                  {edZPassport, "edZPassport"},
                  {edFromName, "edFromName"},
                  {edFromIBAN, "edFromIBAN"},
                  {edFromBICBank, "edFromBICBank"},
                  {edFromVidPlashtane, "edFromVidPlashtane"},
                  {cbPlateznaSistema, "cbPlateznaSistema"},
                  {cbTaksi, "cbTaksi"},
                  {edActionDate, "edActionDate"},
                  {bnRecipient, "bnRecipient"},
                  {bnIssuer, "bnIssuer"},
                  {lblMultiToIBAN, "lblMultiToIBAN"},
                  {lblMultiFromIBAN, "lblMultiFromIBAN"},
                  {lblVidValuta, "lblVidValuta"},
                  {lblSuma, "lblSuma"},
                  {lblPlateznaSistema, "lblPlateznaSistema"},
                  {lblTaksi, "lblTaksi"},
                  {lblDataIzpalnenie, "lblDataIzpalnenie"}});

    AddNameLookup({edToName, TAgentType::Recipient, lblMultiToIBAN, {edToBank, edToIBAN, edToBICBank}});
    AddNameLookup({edFromName, TAgentType::Sender, lblMultiFromIBAN, {edFromIBAN, edFromBICBank}});
    AddBankLookup(edToBICBank, edToBank);
    SetChooseButtons(bnIssuer, bnRecipient);
}

QList<QWidget*> TSlipFrame::LeadingTabOrder() const
{
    return {edToName, edToIBAN, edToBICBank, edToBank, edToVidPlashtane, cbVidValuta, edSuma};
}

QList<QWidget*> TSlipFrame::TrailingTabOrder() const
{
    return {edZName,           edZBulstat, edZEGN,        edZPassport,
            edFromName,        edFromIBAN, edFromBICBank, edFromVidPlashtane,
            cbPlateznaSistema, cbTaksi,    edActionDate,  bnRecipient,
            bnIssuer};
}

void TSlipFrame::PrepareSharedControls()
{
    ChooseDefaultCurrency(cbVidValuta);
    FillTaksiItems(cbTaksi);
}

void TSlipFrame::Compact(QWidget* widget, const QMargins& margins)
{
    widget->layout()->setContentsMargins(margins);
    CompactRows(widget->layout(), 2);
}

void TSlipFrame::LayRecipient(TPageLayout& layout)
{
    layout.AddLine(edToName, bnRecipient);
    layout.AddLine(edToIBAN, lblMultiToIBAN);
    // The payment kind stands beside the bank, its caption above it.
    layout.AddLine(edToBICBank, edToVidPlashtane->EditLabel);
    layout.AddLine(edToBank, edToVidPlashtane);
}

void TSlipFrame::LayCurrencyAndAmount(TPageLayout& layout)
{
    layout.AddColumns({{lblVidValuta, cbVidValuta}, {lblSuma, edSuma}});
}

void TSlipFrame::LayLiablePerson(TPageLayout& layout)
{
    layout.AddLine(edZName);
    layout.AddColumns(
        {{edZBulstat->EditLabel, edZBulstat}, {edZEGN->EditLabel, edZEGN}, {edZPassport->EditLabel, edZPassport}});
}

void TSlipFrame::LaySender(TPageLayout& layout)
{
    layout.AddLine(edFromName, bnIssuer);
    layout.AddLine(edFromIBAN, lblMultiFromIBAN);
    layout.AddLine(edFromBICBank);
    layout.AddColumns({{edFromVidPlashtane->EditLabel, edFromVidPlashtane},
                       {lblPlateznaSistema, cbPlateznaSistema},
                       {lblTaksi, cbTaksi},
                       {lblDataIzpalnenie, edActionDate}});
}

bool TSlipFrame::CheckRecipientAndAmount()
{
    return RunChecks({
        {edToName, TCheckKind::Text},
        {edToIBAN, TCheckKind::IBAN},
        {edSuma, TCheckKind::Amount},
    });
}

bool TSlipFrame::CheckSenderAndPayment()
{
    return RunChecks({
        {edFromName, TCheckKind::Text},
        {edFromIBAN, TCheckKind::IBAN},
        {cbPlateznaSistema, TCheckKind::ComboText},
        {cbTaksi, TCheckKind::ComboText},
        {edZEGN, TCheckKind::EGNOrEmpty},
    });
}

void TSlipFrame::SharedToRecord(TMasterRecord& record)
{
    ResolveTypedCombos();
    const std::shared_ptr<TPaymentAgent> sender = record.Issuer;
    sender->SetName(edFromName->text());
    sender->BankAccount->SetIBAN(edFromIBAN->text());
    // The sender's bank name has no edit: the account keeps the one it
    // brought from the directory or the selection dialog.
    sender->BankAccount->SetBankCode(edFromBICBank->text());
    record.SetIssuerPayType(edFromVidPlashtane->text());

    const std::shared_ptr<TPaymentAgent> recipient = record.Receiver;
    recipient->SetName(edToName->text());
    recipient->BankAccount->SetIBAN(edToIBAN->text());
    recipient->BankAccount->SetBankName(edToBank->text());
    recipient->BankAccount->SetBankCode(edToBICBank->text());
    record.SetReceiverPayType(edToVidPlashtane->text());

    record.SetZadName(edZName->text());
    record.SetZadBulstat(edZBulstat->text());
    record.SetZadEGN(edZEGN->text());
    record.SetZadLNC(edZPassport->text());

    record.SetPlateznaSistema(cbPlateznaSistema->currentText());
    record.Taksi = cbTaksi->currentIndex();
    record.ActionDate = edActionDate->DateOrToday();
}

void TSlipFrame::TakeParties(TMasterRecord& record)
{
    record.SetIssuer(record.Issuer);
    record.SetReceiver(record.Receiver);
}

void TSlipFrame::ShowRecipientFields(const TMasterRecord& record)
{
    edToName->setText(record.Receiver->Name);
    edToIBAN->setText(record.ReceiverIBAN);
    edToBank->setText(record.ReceiverBankName);
    edToBICBank->setText(record.ReceiverBankBIC);
    edToVidPlashtane->setText(record.ReceiverPayType);
}

void TSlipFrame::ShowLiablePersonAndPayment(const TMasterRecord& record)
{
    edZName->setText(record.ZadName);
    edZBulstat->setText(record.ZadBulstat);
    edZEGN->setText(record.ZadEGN);
    edZPassport->setText(record.ZadLNC);
    ShowComboText(cbPlateznaSistema, record.PlateznaSistema);
    ShowTaksi(cbTaksi, record.Taksi);
    // No execution date reads as today, and shows so.
    if (record.ActionDate != 0)
        edActionDate->SetDate(record.ActionDate);
    else
        edActionDate->SetDate(QDate::currentDate());
}

void TSlipFrame::ShowSenderFields(const TMasterRecord& record)
{
    edFromName->setText(record.Issuer->Name);
    edFromIBAN->setText(record.IssuerIBAN);
    edFromBICBank->setText(record.IssuerBankBIC);
    edFromVidPlashtane->setText(record.IssuerPayType);
}

void TSlipFrame::ShowIssuer()
{
    const std::shared_ptr<TPaymentAgent> sender = CurrentRecord->Issuer;
    edFromName->setText(sender->Name);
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
    return TrimText(edToName->text());
}
