#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

class QFrame;
class QLabel;
class QWidget;
class TDetailRecord;
class TMasterRecord;

// The kinds of check a page makes on its required fields.
enum class TCheckKind {
    Text,       // trimmed text not empty
    IBAN,       // trimmed text at least 22 characters
    Amount,     // amount edit's value above 0
    ComboText,  // combo text, untrimmed, not empty
    DocKind,    // combo's trimmed text not empty
    EGN,        // trimmed text at least 10 characters
    EGNOrEmpty, // EGN, or empty
    Date,       // a date edit: empty, or a valid date
};

// Where a field stands on the page, in the page layout's terms.
enum class TFieldPlace {
    Line,       // caption on the left of the field, something beside it
    Wide,       // across the page, without a caption
    FullWidth,  // caption above a field across the page, something beside it
    BesideLine, // beside the line before it, its caption above it
    Row,        // starts a row of captions and fields side by side
    InRow,      // in the row of the field before it
    Columns,    // starts a row of columns, each caption above its field
    InColumns,  // in the columns of the field before it
    Elsewhere,  // placed by the page's own code, beside another field
    Rule,       // a horizontal rule between two bands of the form
};

// How a plain field shows the record and writes into it.
struct TFieldBinding {
    std::function<void(QWidget*, const TMasterRecord&)> Show;
    std::function<void(QWidget*, TMasterRecord&)> Save;
};

// A text of the record, written through its setter (which trims).
TFieldBinding MasterText(QString TMasterRecord::*field, void (TMasterRecord::*setter)(const QString&));
// A text of the first payment line.
TFieldBinding LineText(QString TDetailRecord::*field, void (TDetailRecord::*setter)(const QString&));
// The first line's amount, in an amount edit.
TFieldBinding LineAmount();
// The first line's currency, in a currency combo.
TFieldBinding LineCurrency();
// The currency and the total of a slip of several lines.
TFieldBinding SlipCurrency();
TFieldBinding TotalAmount();
// The payment system, in its combo.
TFieldBinding PaymentSystem();
// Who bears the fees: the combo's item index is the stored code.
TFieldBinding Fees();
// The execution date; an empty edit stores today. A record without a date
// shows an empty edit, or today where the page says so.
enum class TNoDateShows { Empty, Today };
TFieldBinding ExecutionDate(TNoDateShows noDate);

// One input field of a page: its control (made and named by the row), its
// caption, its place, its binding to the record and its check. The rows of
// a page, in order, are its layout and its tab order.
struct TPageField {
    TPageField(QWidget* control, QWidget* caption)
        : Control(control)
        , Caption(caption)
    {
    }

    QWidget* Control = nullptr;
    // An edit's own label, or the caption label made for the control;
    // nullptr where a caption beside it runs over the field.
    QWidget* Caption = nullptr;
    TFieldPlace Place = TFieldPlace::Line;
    // What stands beside the field, read when the page is laid out, so that
    // a button or a label made after the rows can stand there.
    std::function<QWidget*()> Beside;
    // A rule that the page keeps, and its name.
    QFrame** RuleMember = nullptr;
    const char* RuleName = nullptr;
    // The widgets that the row puts into the tab order in its control's
    // place (a box of several lines).
    QList<QWidget*> Chain;
    // Empty for a field the page shows and saves in its own code.
    TFieldBinding Binding;
    std::optional<TCheckKind> Check;

    TPageField At(TFieldPlace place) &&;
    template <class TWidget>
    TPageField NextTo(TWidget* const& member) &&
    {
        Beside = [&member]() -> QWidget* { return member; };
        return std::move(*this);
    }
    // Beside the field, the caption of an edit made after it.
    template <class TEdit>
    TPageField NextToCaptionOf(TEdit* const& member) &&
    {
        Beside = [&member]() -> QWidget* { return member->EditLabel; };
        return std::move(*this);
    }
    TPageField Shows(TFieldBinding binding) &&;
    TPageField Checked(TCheckKind kind) &&;
    TPageField Chaining(const QList<QWidget*>& chain) &&;
    // Edit rules of a text edit: upper case as typed; an IBAN or a BIC also
    // pasted whole from its printed groups; digits only.
    TPageField UpperCase() &&;
    TPageField Code() &&;
    TPageField Digits() &&;
};

// A rule between two bands of the form, as a row; a page that keeps the
// rule gives its member.
TPageField RuleRow();
TPageField RuleRow(QFrame*& member, const char* name);
