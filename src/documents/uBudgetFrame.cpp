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

    // Created in tab order, so that the focus chain follows it. Codes and the
    // IBAN are upper case; the other edits keep the case typed.
    edToName = m_captions.Add(new TLabeledEdit(this, 33), TRes::PageToName);
    edToIBAN = m_captions.Add(new TLabeledEdit(this, 22), TRes::PageToIBAN);
    edToBank = m_captions.Add(new TLabeledEdit(this, 27), TRes::PageToBank);
    edToVidPlashtane = m_captions.Add(new TLabeledEdit(this, 6), TRes::PageVidPlashtane);
    cbVidValuta = MakeCurrencyCombo(this, false);
    edSuma = new TAmountEdit(this);
    edPaymentReason = m_captions.Add(new TLabeledEdit(this, 13), TRes::PagePaymentReason);
    edParagraph = m_captions.Add(new TLabeledEdit(this, 12), TRes::BudgetParagraph);
    static_cast<TVnosnaDoc&>(*this) = TVnosnaDoc::Make(this, 11, m_captions);
    // The period's caption keeps level with the edits beside it.
    lblPeriod->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    edFromName = m_captions.Add(new TLabeledEdit(this, 29), TRes::BudgetFromName);
    edKodDejnost = m_captions.Add(new TLabeledEdit(this, 4), TRes::BudgetKodDejnost);
    edActionDate = new TDateEdit(this);
    edKodRazporeditel = m_captions.Add(new TLabeledEdit(this, 10), TRes::BudgetKodRazporeditel);
    edSebra = m_captions.Add(new TLabeledEdit(this, 6), TRes::BudgetSebra);
    for (TLabeledEdit* edit : {edToIBAN, edToVidPlashtane, edKodDejnost, edKodRazporeditel, edSebra})
        edit->SetUpperCase(true);
    edToIBAN->SetDropsPastedBlanks(true);
    BitBtn1 = new TActionButton(this);
    BitBtn2 = new TActionButton(this);

    lblNumber = new QLabel(this);
    lblMultiToIBAN = MakeAccountCountLabel(this);
    lblVidValuta = m_captions.Add(MakeCaption(cbVidValuta), TRes::PageVidValuta);
    lblSuma = m_captions.Add(MakeCaption(edSuma), TRes::PageSuma);
    lblDataIzpalnenie = m_captions.Add(MakeCaption(edActionDate), TRes::PageActionDate);
    NameControls({{edToName, "edToName"},
                  {edToIBAN, "edToIBAN"},
                  {edToBank, "edToBank"},
                  {edToVidPlashtane, "edToVidPlashtane"},
                  {cbVidValuta, "cbVidValuta"},
                  {edSuma, "edSuma"},
                  {edPaymentReason, "edPaymentReason"},
                  {edParagraph, "edParagraph"},
                  {cbDocType, "cbDocType"},
                  {edDocNumber, "edDocNumber"},
                  {edDocDate, "edDocDate"},
                  {edDocPeriodFrom, "edDocPeriodFrom"},
                  {edDocPeriodTo, "edDocPeriodTo"},
                  {edFromName, "edFromName"},
                  {edKodDejnost, "edKodDejnost"},
                  {edActionDate, "edActionDate"},
                  {edKodRazporeditel, "edKodRazporeditel"},
                  {edSebra, "edSebra"},
                  {BitBtn1, "BitBtn1"},
                  {BitBtn2, "BitBtn2"},
                  {lblNumber, "lblNumber"},
                  {lblMultiToIBAN, "lblMultiToIBAN"},
                  {lblVidValuta, "lblVidValuta"},
                  {lblSuma, "lblSuma"},
                  {lblDocTypeNumber, "lblDocTypeNumber"},
                  {lblDocDate, "lblDocDate"},
                  {lblPeriod, "lblPeriod"},
                  {lblDateFrom, "lblDateFrom"},
                  {lblDateTo, "lblDateTo"},
                  {lblDataIzpalnenie, "lblDataIzpalnenie"}});
    SetTabOrderChain({edToName,     edToIBAN,          edToBank,      edToVidPlashtane, cbVidValuta,
                      edSuma,       edPaymentReason,   edParagraph,   cbDocType,        edDocNumber,
                      edDocDate,    edDocPeriodFrom,   edDocPeriodTo, edFromName,       edKodDejnost,
                      edActionDate, edKodRazporeditel, edSebra,       BitBtn1,          BitBtn2});

    TPageLayout layout(this);
    layout.AddWide(lblNumber);
    layout.AddLine(edToName, BitBtn1);
    layout.AddLine(edToIBAN, lblMultiToIBAN);
    layout.AddLineAndField(edToBank, edToVidPlashtane);
    layout.AddRule();
    layout.AddRow({lblVidValuta, cbVidValuta, lblSuma, edSuma});
    layout.AddFullWidth(edPaymentReason);
    layout.AddFullWidth(edParagraph);
    layout.AddRule();
    layout.AddColumns({{lblDocTypeNumber, cbDocType}, {nullptr, edDocNumber}, {lblDocDate, edDocDate}});
    layout.AddColumns({{nullptr, lblPeriod}, {lblDateFrom, edDocPeriodFrom}, {lblDateTo, edDocPeriodTo}});
    layout.AddRule();
    layout.AddFullWidth(edFromName, BitBtn2);
    layout.AddColumns({{edKodDejnost->EditLabel, edKodDejnost}, {lblDataIzpalnenie, edActionDate}});
    layout.AddColumns({{edKodRazporeditel->EditLabel, edKodRazporeditel}, {edSebra->EditLabel, edSebra}});
    layout.Finish();

    AddNameLookup({edToName, TAgentType::Recipient, lblMultiToIBAN, {edToBank, edToIBAN}});
    // The spending unit stands here by its name only: a unit found gets a
    // new, empty account.
    AddNameLookup({edFromName, TAgentType::Sender, nullptr, {}, false});
    SetChooseButtons(BitBtn2, BitBtn1);
    InstallEnterAsTab();
}

void TfrmBudget::InitForm()
{
    ResetPage(lblNumber);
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
    return RunChecks({
               {edToName, TCheckKind::Text},
               {edToBank, TCheckKind::Text},
               {edToIBAN, TCheckKind::IBAN},
               {edSuma, TCheckKind::Amount},
               {edPaymentReason, TCheckKind::Text},
               {edParagraph, TCheckKind::Text},
               {cbDocType, TCheckKind::DocKind},
               {edFromName, TCheckKind::Text},
           })
        && CheckDates({edDocDate, edDocPeriodFrom, edDocPeriodTo, edActionDate});
}

bool TfrmBudget::FormToRecord()
{
    ResolveTypedCombos();
    TMasterRecord& record = *CurrentRecord;
    // The spending unit's account is not the page's: it keeps the one it has.
    const std::shared_ptr<TPaymentAgent> sender = record.Issuer;
    sender->SetName(edFromName->text());

    const std::shared_ptr<TPaymentAgent> recipient = record.Receiver;
    recipient->SetName(edToName->text());
    recipient->BankAccount->SetIBAN(edToIBAN->text());
    recipient->BankAccount->SetBankName(edToBank->text());

    record.SetReceiverPayType(edToVidPlashtane->text());

    const std::shared_ptr<TDetailRecord> line = record.GetDetail(0);
    line->SetAmount(edSuma->Value());
    line->SetCurrency(cbVidValuta->currentText());
    line->SetPaymentReason(edPaymentReason->text());
    line->SetParagraf(edParagraph->text());
    ToLine(*line, TVnosnaDoc::TEmptyDate::Today);

    record.SetKodDejnost(edKodDejnost->text());
    record.SetKodRazporeditel(edKodRazporeditel->text());
    record.SetVidSebra(edSebra->text());
    record.ActionDate = edActionDate->DateOrToday();

    record.SetIssuer(sender);
    record.SetReceiver(recipient);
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
    if (recipient->BankAccount) {
        edToIBAN->setText(recipient->BankAccount->IBAN);
        edToBank->setText(recipient->BankAccount->BankName);
    }
}

void TfrmBudget::ShowRecord()
{
    const TMasterRecord& record = *CurrentRecord;
    const std::shared_ptr<TDetailRecord> line = record.GetDetail(0);
    lblNumber->setText(FormatDocNumber(record.ID));
    edToName->setText(record.Receiver->Name);
    edToIBAN->setText(record.ReceiverIBAN);
    edToBank->setText(record.ReceiverBankName);
    edToVidPlashtane->setText(record.ReceiverPayType);
    edSuma->SetValue(line->Amount);
    ShowComboText(cbVidValuta, line->Currency);
    edPaymentReason->setText(line->PaymentReason);
    edParagraph->setText(line->Paragraf);
    edFromName->setText(record.Issuer->Name);
    edKodDejnost->setText(record.KodDejnost);
    edKodRazporeditel->setText(record.KodRazporeditel);
    edSebra->setText(record.VidSebra);
    edActionDate->SetDate(record.ActionDate);
    FromLine(*line);
    update();
}

QString TfrmBudget::GetIssuerName()
{
    return TrimText(edFromName->text());
}

QString TfrmBudget::GetRecipientName()
{
    return TrimText(edToName->text());
}
