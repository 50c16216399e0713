/*
 * Builds the show-and-save pairs that move one record value between a page control and a
 * TMasterRecord, and the chainable setters that finish a TPageField row. Each Show lambda reads
 * the record through a member pointer or field and writes the control; each Save lambda reads the
 * control and writes the record, for texts through the record's setter. The Line bindings all work
 * on detail 0 of the record, the Slip and Total ones on the master record itself. The row setters
 * can only be called on a temporary row, so a page writes a field as one chained expression.
 */
#include "uPageFields.h"

#include "uAmountEdit.h"
#include "uBusinessObjects.h"
#include "uDateEdit.h"
#include "uEditRules.h"
#include "uLabeledEdit.h"
#include "uPageLists.h"

#include <QComboBox>
#include <QDate>

#include <utility>

namespace {

// Casts without a check: the control must be a QLineEdit or derived from one.
QString EditText(const QWidget* control)
{
    return static_cast<const QLineEdit*>(control)->text();
}

// A labeled edit writes a text longer than its typing limit whole.
void SetEditText(QWidget* control, const QString& text)
{
    if (auto* edit = qobject_cast<TLabeledEdit*>(control))
        edit->setText(text);
    else
        static_cast<QLineEdit*>(control)->setText(text);
}

// A row given UpperCase or Code must hold a TLabeledEdit; Q_ASSERT stops a debug build on any
// other control, and a release build goes on with a null pointer.
TLabeledEdit* LabeledEdit(QWidget* control)
{
    auto* edit = qobject_cast<TLabeledEdit*>(control);
    Q_ASSERT(edit);
    return edit;
}

} // namespace

// Show reads the field directly, while Save goes through the setter, so whatever the setter does
// to the text applies only on the way into the record.
TFieldBinding MasterText(QString TMasterRecord::*field, void (TMasterRecord::*setter)(const QString&))
{
    return {[field](QWidget* control, const TMasterRecord& record) { SetEditText(control, record.*field); },
            [setter](QWidget* control, TMasterRecord& record) { (record.*setter)(EditText(control)); }};
}

// Like MasterText, but both directions go through detail 0; a page with several payment lines
// binds only the first one this way.
TFieldBinding LineText(QString TDetailRecord::*field, void (TDetailRecord::*setter)(const QString&))
{
    return {[field](QWidget* control, const TMasterRecord& record) {
                SetEditText(control, (*record.GetDetail(0)).*field);
            },
            [setter](QWidget* control, TMasterRecord& record) { ((*record.GetDetail(0)).*setter)(EditText(control)); }};
}

// The amount edit's value is copied to and from the first line's Amount, with SetAmount on save.
TFieldBinding LineAmount()
{
    return {[](QWidget* control, const TMasterRecord& record) {
                static_cast<TAmountEdit*>(control)->SetValue(record.GetDetail(0)->Amount);
            },
            [](QWidget* control, TMasterRecord& record) {
                record.GetDetail(0)->SetAmount(static_cast<TAmountEdit*>(control)->Value());
            }};
}

// ShowComboText chooses the matching item, and a typing combo also shows an unlisted currency as
// it is.
TFieldBinding LineCurrency()
{
    return {[](QWidget* control, const TMasterRecord& record) {
                ShowComboText(static_cast<QComboBox*>(control), record.GetDetail(0)->Currency);
            },
            [](QWidget* control, TMasterRecord& record) {
                record.GetDetail(0)->SetCurrency(static_cast<QComboBox*>(control)->currentText());
            }};
}

// The slip keeps its currency in VidValuta on the master record, not on a line.
TFieldBinding SlipCurrency()
{
    return {[](QWidget* control, const TMasterRecord& record) {
                ShowComboText(static_cast<QComboBox*>(control), record.VidValuta);
            },
            [](QWidget* control, TMasterRecord& record) {
                record.SetVidValuta(static_cast<QComboBox*>(control)->currentText());
            }};
}

TFieldBinding TotalAmount()
{
    return {[](QWidget* control, const TMasterRecord& record) {
                static_cast<TAmountEdit*>(control)->SetValue(record.TotalAmount);
            },
            [](QWidget* control, TMasterRecord& record) {
                record.TotalAmount = static_cast<TAmountEdit*>(control)->Value();
            }};
}

// Saves the combo's current text, so a typed system that matches no item is kept as typed.
TFieldBinding PaymentSystem()
{
    return {[](QWidget* control, const TMasterRecord& record) {
                ShowComboText(static_cast<QComboBox*>(control), record.PlateznaSistema);
            },
            [](QWidget* control, TMasterRecord& record) {
                record.SetPlateznaSistema(static_cast<QComboBox*>(control)->currentText());
            }};
}

// The stored code is the item index: with the items from FillTaksiItems, 0 is the blank and 1 to 3
// the catalogue texts; no choice saves -1, and ShowTaksi shows an out-of-range code as no choice.
TFieldBinding Fees()
{
    return {[](QWidget* control, const TMasterRecord& record) {
                ShowTaksi(static_cast<QComboBox*>(control), record.Taksi);
            },
            [](QWidget* control, TMasterRecord& record) {
                record.Taksi = static_cast<QComboBox*>(control)->currentIndex();
            }};
}

// An ActionDate of 0 means no date: with Today the edit shows the current date, otherwise it gets
// 0 as it is. Save stores DateOrToday, so an empty edit, for example, is saved as today's date.
TFieldBinding ExecutionDate(TNoDateShows noDate)
{
    return {[noDate](QWidget* control, const TMasterRecord& record) {
                auto* edit = static_cast<TDateEdit*>(control);
                if (record.ActionDate == 0 && noDate == TNoDateShows::Today)
                    edit->SetDate(QDate::currentDate());
                else
                    edit->SetDate(record.ActionDate);
            },
            [](QWidget* control, TMasterRecord& record) {
                record.ActionDate = static_cast<TDateEdit*>(control)->DateOrToday();
            }};
}

// A rule row has no control and no caption; only its place marks it.
TPageField RuleRow()
{
    return TPageField(nullptr, nullptr).At(TFieldPlace::Rule);
}

// Only the member's address and the name are kept on the row; the member itself is left untouched
// here.
TPageField RuleRow(QFrame*& member, const char* name)
{
    TPageField row = RuleRow();
    row.RuleMember = &member;
    row.RuleName = name;
    return row;
}

// Each setter changes the temporary row and moves it out as the result, so the next call in the
// chain works on the moved-out row.
TPageField TPageField::At(TFieldPlace place) &&
{
    Place = place;
    return std::move(*this);
}

TPageField TPageField::Shows(TFieldBinding binding) &&
{
    Binding = std::move(binding);
    return std::move(*this);
}

TPageField TPageField::Checked(TCheckKind kind) &&
{
    Check = kind;
    return std::move(*this);
}

TPageField TPageField::Chaining(const QList<QWidget*>& chain) &&
{
    Chain = chain;
    return std::move(*this);
}

// Changes the control at once, not the row: the edit upper-cases from here on.
TPageField TPageField::UpperCase() &&
{
    LabeledEdit(Control)->SetUpperCase(true);
    return std::move(*this);
}

// Upper case plus the pasted-blanks rule of TLabeledEdit.
TPageField TPageField::Code() &&
{
    TLabeledEdit* edit = LabeledEdit(Control);
    edit->SetUpperCase(true);
    edit->SetDropsPastedBlanks(true);
    return std::move(*this);
}

// Casts without a check, so the control must be a QLineEdit.
TPageField TPageField::Digits() &&
{
    TEditRules::Of(static_cast<QLineEdit*>(Control))->SetDigitsOnly(true);
    return std::move(*this);
}
