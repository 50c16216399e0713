/*
 * Base of the document pages. A page creates its controls through the field helpers, which pair
 * each control with its caption, binding and check. It then hands the list to BuildFields, which
 * lays the fields out, sets the tab order and keeps them in m_fields. ShowFields and SaveFields
 * copy values between those controls and CurrentRecord, and CheckFields runs the checks in order
 * before a save. The name and BIC look-ups react to typing and do nothing while Updating is set.
 */
#include "uBaseFrame.h"

#include "EDatabaseError.h"
#include "uActionButton.h"
#include "uAmountEdit.h"
#include "uBusinessObjects.h"
#include "uDM.h"
#include "uDateEdit.h"
#include "uKeyFilters.h"
#include "uLabeledEdit.h"
#include "uPageLists.h"
#include "uResources.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

TBaseFrame::TBaseFrame(QWidget* parent)
    : QFrame(parent)
{
}

TBaseFrame::~TBaseFrame() = default;

// Both buttons are null until SetChooseButtons has run. Called earlier, this binds nothing.
void TBaseFrame::BindChooseActions(QAction* chooseIssuer, QAction* chooseRecipient)
{
    if (m_issuerButton)
        m_issuerButton->SetAction(chooseIssuer);
    if (m_recipientButton)
        m_recipientButton->SetAction(chooseRecipient);
}

void TBaseFrame::SetChooseButtons(TActionButton* issuerButton, TActionButton* recipientButton)
{
    m_issuerButton = issuerButton;
    m_recipientButton = recipientButton;
}

// Sender gives the issuer; every other type gives the receiver.
std::shared_ptr<TPaymentAgent> TBaseFrame::PartyOfType(TAgentType agentType)
{
    if (!CurrentRecord)
        return nullptr;
    return agentType == TAgentType::Sender ? CurrentRecord->Issuer : CurrentRecord->Receiver;
}

void TBaseFrame::AddNameLookup(const TNameLookup& lookup)
{
    // The lookup is captured by value because the connection outlives the argument.
    connect(lookup.nameEdit, &QLineEdit::textChanged, this,
            [this, lookup] { ReportingErrors([&] { RunNameLookup(lookup); }); });
}

void TBaseFrame::AddBankLookup(QLineEdit* bicEdit, TLabeledEdit* bankEdit)
{
    connect(bicEdit, &QLineEdit::textChanged, this,
            [this, bicEdit, bankEdit] { ReportingErrors([&] { RunBankLookup(bicEdit, bankEdit); }); });
}

void TBaseFrame::ReportingErrors(const std::function<void()>& lookup)
{
    // An exception must not leave a slot and unwind through Qt's event
    // handling; the error goes to whoever shows it instead.
    try {
        lookup();
    } catch (const EDatabaseError& e) {
        // Only EDatabaseError is caught here; any other exception passes on.
        qWarning("Look-up failed: %s", e.what());
        emit DatabaseError(e.Message());
    }
}

void TBaseFrame::RunNameLookup(const TNameLookup& lookup)
{
    if (Updating)
        return;
    // The count label is cleared on every change, even when the look-up stops below.
    if (lookup.countLabel)
        lookup.countLabel->clear();
    const QString typed = lookup.nameEdit->text();
    // A blank text stops the look-up. Otherwise the untrimmed text is searched unless
    // lookup.trimmed is set.
    if (TrimText(typed).isEmpty())
        return;
    const std::shared_ptr<TPaymentAgent> party = PartyOfType(lookup.agentType);
    if (!party)
        return;

    const QList<int> found = DM->LiveAgentIDsByName(lookup.agentType, lookup.trimmed ? TrimText(typed) : typed);
    if (found.isEmpty()) {
        // The record keeps its party and account: the clerk types them in.
        if (lookup.withAccount)
            for (QLineEdit* edit : lookup.accountEdits)
                edit->clear();
        return;
    }
    // Only the first ID found is used. It is loaded into the record's existing party object.
    party->LoadByID(found.first());

    std::shared_ptr<TBankAccount> account;
    if (lookup.withAccount) {
        const QList<int> accounts = DM->ActiveAccountIDsOf(party->ID);
        // A party without an active account gets a fresh empty account, and its account edits are
        // cleared.
        if (accounts.isEmpty()) {
            for (QLineEdit* edit : lookup.accountEdits)
                edit->clear();
            account = TBankAccount::Create();
        } else {
            // The count is shown only when there is more than one account.
            if (accounts.size() > 1 && lookup.countLabel)
                lookup.countLabel->setText(AccountCountText(accounts.size()));
            // The party's existing account object is reused when it has one and reloaded with the
            // first account.
            account = party->BankAccount ? party->BankAccount : TBankAccount::Create();
            account->LoadByID(accounts.first());
        }
        account->AgentID = party->ID;
    } else {
        // Without account handling, the party gets a fresh empty account on every look-up.
        account = TBankAccount::Create();
    }
    party->SetBankAccount(account);

    // Showing the party writes its stored name back into the edit, which runs
    // this look-up once more when the stored name differs from the typed one.
    if (lookup.agentType == TAgentType::Sender) {
        CurrentRecord->SetIssuer(party);
        ShowIssuer();
    } else {
        CurrentRecord->SetReceiver(party);
        ShowRecipient();
    }
}

void TBaseFrame::RunBankLookup(QLineEdit* bicEdit, TLabeledEdit* bankEdit)
{
    if (Updating)
        return;
    bool found = false;
    const QString bankName = DM->BankNameByBIC(bicEdit->text(), &found);
    // The one text that the page cuts: the bank list's name, to what the
    // clerk could type.
    const int limit = bankEdit->TypingLimit();
    // When the BIC is not found, the bank edit keeps its text. A limit of 0 or less means no cut.
    if (found)
        bankEdit->setText(limit > 0 ? bankName.left(limit) : bankName);
}

void TBaseFrame::ResolveTypedCombos()
{
    // findChildren searches all descendants here, not only direct children.
    for (QComboBox* combo : findChildren<QComboBox*>()) {
        if (!combo->isEditable())
            continue;
        // Blanks around the text are no part of an item's name.
        const QString text = TrimText(combo->currentText());
        // Skipped when the text already equals the current item's text exactly, blanks included.
        if (text.isEmpty() || combo->itemText(combo->currentIndex()) == combo->currentText())
            continue;
        // MatchFixedString ignores case, so a typed " usd " selects an item "USD". With no match
        // the typed text stays.
        const int index = combo->findText(text, Qt::MatchFixedString);
        if (index >= 0)
            combo->setCurrentIndex(index);
    }
}

bool TBaseFrame::CheckDates(const QList<QWidget*>& dateEdits)
{
    // Dates are checked one at a time. The first bad one gets the focus and ends the check.
    for (QWidget* edit : dateEdits)
        if (!RunChecks({{edit, TCheckKind::Date}}))
            return false;
    return true;
}

bool TBaseFrame::RunChecks(const QList<TCheck>& checks)
{
    ResolveTypedCombos();
    for (const TCheck& check : checks) {
        const auto* edit = qobject_cast<const QLineEdit*>(check.control);
        const auto* combo = qobject_cast<const QComboBox*>(check.control);
        // The trimmed text comes from a line edit or a combo; any other control gives an empty
        // text.
        const QString trimmed = TrimText(edit ? edit->text() : combo ? combo->currentText() : QString());
        bool ok = false;
        switch (check.kind) {
        case TCheckKind::Text:
        case TCheckKind::DocKind: ok = !trimmed.isEmpty(); break;
        // Counts trimmed characters only: 22 for an IBAN, 10 for an EGN. The content is not
        // checked.
        case TCheckKind::IBAN: ok = trimmed.size() >= 22; break;
        case TCheckKind::Amount: {
            const auto* amount = qobject_cast<const TAmountEdit*>(check.control);
            // Zero, or text that holds no number, fails.
            ok = amount && amount->Value() > 0;
            break;
        }
        // Unlike the others, this check uses the untrimmed combo text.
        case TCheckKind::ComboText: ok = combo && !combo->currentText().isEmpty(); break;
        case TCheckKind::EGN: ok = trimmed.size() >= 10; break;
        case TCheckKind::EGNOrEmpty: ok = trimmed.isEmpty() || trimmed.size() >= 10; break;
        case TCheckKind::Date: {
            const auto* date = qobject_cast<const TDateEdit*>(check.control);
            // A day on or before the day count's base would read as no date
            // or never print: only later days are dates to the record.
            ok = date && (trimmed.isEmpty() || date->DateOrZero() > 0);
            break;
        }
        }
        if (!ok) {
            // The first failing control takes the focus, and the checks after it do not run.
            check.control->setFocus(Qt::OtherFocusReason);
            return false;
        }
    }
    return true;
}

void TBaseFrame::ResetPage(QLabel* numberLabel)
{
    Saved = false;
    if (numberLabel)
        numberLabel->clear();
    m_captions.Show();
    ClearEdits(this);
}

void TBaseFrame::ClearEdits(QWidget* root)
{
    // Only direct children are found, so edits inside nested containers keep their text.
    const auto edits = root->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly);
    for (QLineEdit* edit : edits)
        edit->clear();
    // The second pass shows amount edits as zero rather than empty, after the first pass has
    // cleared them.
    for (QLineEdit* edit : edits)
        if (auto* amount = qobject_cast<TAmountEdit*>(edit))
            amount->SetValue(0);
}

void TBaseFrame::EnableControls(bool value, QWidget* firstField, QWidget* root)
{
    if (!root)
        root = this;
    // Only direct children are switched, and the focus moves only when enabling.
    for (QWidget* control : root->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        control->setEnabled(value);
    if (value && firstField)
        firstField->setFocus(Qt::OtherFocusReason);
    update();
}

void TBaseFrame::InstallEnterAsTab()
{
    auto* filter = new TEnterAsTab(this);
    filter->InstallOn(this);
}

TPageField TBaseFrame::EditField(TLabeledEdit*& member, const char* name, int limit, TRes caption)
{
    Create(member, name, this, limit);
    m_captions.Add(member, caption);
    // The field carries both the edit and its label.
    return {member, member->EditLabel};
}

TPageField TBaseFrame::CurrencyField(QComboBox*& member, const char* name, QLabel*& caption, const char* captionName,
                                     bool takesTyping)
{
    return CaptionedField(member, name, MakeCurrencyCombo(this, takesTyping), caption, captionName, TRes::PageVidValuta)
        .Shows(LineCurrency());
}

TPageField TBaseFrame::AmountField(TAmountEdit*& member, const char* name, QLabel*& caption, const char* captionName)
{
    return CaptionedField(member, name, new TAmountEdit(this), caption, captionName, TRes::PageSuma)
        .Shows(LineAmount())
        .Checked(TCheckKind::Amount);
}

TPageField TBaseFrame::IBANField(TLabeledEdit*& member, const char* name, TRes caption)
{
    // The limit of 22 matches the IBAN check's minimum, so a valid IBAN is exactly 22 characters.
    return EditField(member, name, 22, caption).Code().Checked(TCheckKind::IBAN);
}

TPageField TBaseFrame::PaymentSystemField(QComboBox*& member, const char* name, QLabel*& caption,
                                          const char* captionName)
{
    return CaptionedField(member, name, MakePlateznaSistemaCombo(this), caption, captionName, TRes::PagePlateznaSistema)
        .Shows(PaymentSystem())
        .Checked(TCheckKind::ComboText);
}

TPageField TBaseFrame::FeesField(QComboBox*& member, const char* name, QLabel*& caption, const char* captionName)
{
    return CaptionedField(member, name, MakeTaksiCombo(this), caption, captionName, TRes::PageTaksi)
        .Shows(Fees())
        .Checked(TCheckKind::ComboText);
}

TPageField TBaseFrame::ActionDateField(TDateEdit*& member, const char* name, QLabel*& caption, const char* captionName,
                                       TNoDateShows noDate)
{
    return CaptionedField(member, name, new TDateEdit(this), caption, captionName, TRes::PageActionDate)
        .Shows(ExecutionDate(noDate))
        .Checked(TCheckKind::Date);
}

void TBaseFrame::BuildFields(QLabel* numberLabel, const QList<TPageField>& fields, const QList<QWidget*>& after)
{
    // Kept for ShowFields, SaveFields and CheckFields.
    m_fields = fields;
    TPageLayout layout(this);
    if (numberLabel)
        layout.AddWide(numberLabel);
    // Fields side by side gather until their row or columns end.
    QList<QWidget*> row;
    QList<std::pair<QWidget*, QWidget*>> columns;
    // Flushes the pending row first, then the pending columns, and empties both.
    const auto endRow = [&] {
        if (!row.isEmpty())
            layout.AddRow(row);
        if (!columns.isEmpty())
            layout.AddColumns(columns);
        row.clear();
        columns.clear();
    };
    QList<QWidget*> order;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const TPageField& field = fields[i];
        // Any other place closes the pending group first. For example, Row, InRow, Line gives one
        // row of two fields, then the line.
        if (field.Place != TFieldPlace::InRow && field.Place != TFieldPlace::InColumns)
            endRow();
        auto* edit = qobject_cast<TLabeledEdit*>(field.Control);
        QWidget* beside = field.Beside ? field.Beside() : nullptr;
        switch (field.Place) {
        case TFieldPlace::Line:
            // A Line followed by a BesideLine field lays out both together. The BesideLine field
            // then adds nothing on its own turn.
            if (i + 1 < fields.size() && fields[i + 1].Place == TFieldPlace::BesideLine)
                layout.AddLineAndField(edit, qobject_cast<TLabeledEdit*>(fields[i + 1].Control));
            else
                layout.AddLine(edit, beside);
            break;
        case TFieldPlace::FullWidth: layout.AddFullWidth(edit, beside); break;
        case TFieldPlace::Wide: layout.AddWide(field.Control); break;
        case TFieldPlace::Row:
        case TFieldPlace::InRow:
            if (field.Caption)
                row << field.Caption;
            row << field.Control;
            break;
        case TFieldPlace::Columns:
        case TFieldPlace::InColumns: columns.append(std::pair(field.Caption, field.Control)); break;
        case TFieldPlace::Rule: {
            QFrame* rule = layout.AddRule();
            if (field.RuleMember)
                Name(*field.RuleMember, field.RuleName, rule);
            // A rule adds nothing to the tab order.
            continue;
        }
        case TFieldPlace::BesideLine:
        case TFieldPlace::Elsewhere: break;
        }
        // A field's Chain replaces its control in the tab order. A control without tab focus is
        // left out.
        if (!field.Chain.isEmpty())
            order << field.Chain;
        else if (field.Control->focusPolicy() & Qt::TabFocus)
            order << field.Control;
    }
    endRow();
    layout.Finish();
    // The page's extra widgets come after all field controls in the tab order.
    SetTabOrderChain(order + after);
}

void TBaseFrame::ShowFields() const
{
    // CurrentRecord must be set, since it is dereferenced for every bound field.
    for (const TPageField& field : m_fields)
        if (field.Binding.Show)
            field.Binding.Show(field.Control, *CurrentRecord);
}

void TBaseFrame::SaveFields() const
{
    for (const TPageField& field : m_fields)
        if (field.Binding.Save)
            field.Binding.Save(field.Control, *CurrentRecord);
}

bool TBaseFrame::CheckFields(const QList<QWidget*>& order)
{
    QList<TCheck> inRowOrder;
    QList<QWidget*> dates;
    for (const TPageField& field : m_fields) {
        // Date checks are set apart so that they always run last.
        if (field.Check == TCheckKind::Date)
            dates << field.Control;
        else if (field.Check)
            inRowOrder.append({field.Control, *field.Check});
    }
    // A non-empty order checks only the named controls, in that order; the dates follow either
    // way.
    return (order.isEmpty() ? RunChecks(inRowOrder) : CheckControls(order)) && CheckDates(dates);
}

bool TBaseFrame::CheckControls(const QList<QWidget*>& order)
{
    QList<TCheck> checks;
    for (QWidget* control : order) {
        const auto field = std::find_if(m_fields.cbegin(), m_fields.cend(),
                                        [control](const TPageField& f) { return f.Control == control; });
        // Every control a page names here has a row with a check.
        Q_ASSERT(field != m_fields.cend() && field->Check);
        // In a build without assertions, a control with no checked field is skipped.
        if (field != m_fields.cend() && field->Check)
            checks.append({control, *field->Check});
    }
    return RunChecks(checks);
}
