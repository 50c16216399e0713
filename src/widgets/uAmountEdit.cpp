#include "uAmountEdit.h"

#include "uEditRules.h"
#include "uLabeledEdit.h"

#include <QFocusEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QValidator>

#include <algorithm>
#include <cmath>

namespace {

// How far a text reads as an amount.
enum class TReading {
    Amount,  // a whole amount
    Partial, // not yet one, but more typing may make it one ("2,600" on the way to "2,600.00")
    None,    // nothing more typed can make it one
};

struct TAmountText {
    TReading Reading = TReading::None;
    // The amount in C notation ("-1234.56"), empty with no digits.
    QString Number;
};

bool IsSeparator(QChar c)
{
    return c == QLatin1Char('.') || c == QLatin1Char(',');
}

// Reads a text of digits, "." and "," after an optional sign, as a clerk
// writes an amount: where both separators stand, the last one is the
// decimal separator and the others group the thousands; one separator
// repeated groups them; one separator once is the decimal separator. Groups
// hold three digits, the first one to three; there are two decimals at
// most and ten digits before them.
TAmountText ReadAmount(const QString& text)
{
    TAmountText result;
    QString sign;
    QStringList runs{QString()};
    QString separators;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (i == 0 && (c == QLatin1Char('-') || c == QLatin1Char('+')))
            sign = c == QLatin1Char('-') ? QStringLiteral("-") : QString();
        else if (IsSeparator(c)) {
            separators += c;
            runs << QString();
        } else if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            runs.last() += c;
        else
            return result;
    }
    const auto amount = [&](const QStringList& integer, const QString& decimals) {
        const QString digits = integer.join(QString());
        if (digits.size() > TAmountEdit::IntegerDigits || decimals.size() > TAmountEdit::Decimals)
            return TAmountText{};
        if (digits.isEmpty() && decimals.isEmpty())
            return TAmountText{TReading::Amount, QString()};
        QString number = sign + (digits.isEmpty() ? QStringLiteral("0") : digits);
        if (!decimals.isEmpty())
            number += QLatin1Char('.') + decimals;
        return TAmountText{TReading::Amount, number};
    };
    // The groups of a grouped integer: all but the last whole; the last one
    // whole too, unless more typing may complete it.
    const auto grouped = [&](qsizetype count, bool lastMayGrow) {
        if (runs[0].isEmpty() || runs[0].size() > 3)
            return false;
        for (qsizetype i = 1; i < count; ++i)
            if (runs[i].size() != 3 && !(lastMayGrow && i == count - 1 && runs[i].size() < 3))
                return false;
        return true;
    };
    if (separators.isEmpty())
        return amount(runs, QString());
    const QChar last = separators.back();
    const qsizetype lastCount = separators.count(last);
    if (lastCount == separators.size() && lastCount > 1) {
        // One separator repeated: thousands, the last group maybe unfinished.
        if (!grouped(runs.size(), true))
            return result;
        result = amount(runs, QString());
        if (result.Reading == TReading::Amount && runs.last().size() < 3)
            result.Reading = TReading::Partial;
        return result;
    }
    if (lastCount > 1 || separators.indexOf(last) != separators.size() - 1)
        return result;
    const QString decimals = runs.takeLast();
    if (separators.size() == 1) {
        if (decimals.size() <= TAmountEdit::Decimals)
            return amount(runs, decimals);
        // Three digits after a lone separator: a group, if more follows.
        if (decimals.size() == 3 && grouped(1, false) && runs[0].size() + 3 <= TAmountEdit::IntegerDigits)
            return TAmountText{TReading::Partial, QString()};
        return result;
    }
    return grouped(runs.size(), false) ? amount(runs, decimals) : result;
}

// The text without blanks and the locale's group separator where it is
// neither "." nor "," (a no-break space), and with the locale's minus sign as
// "-": the notation in which the edit shows an amount out of focus.
QString WithoutBlanks(const QString& text, const QLocale& locale)
{
    QString s = text;
    s.removeIf([](QChar c) { return c.isSpace(); });
    const QString group = locale.groupSeparator();
    if (!group.isEmpty() && !IsSeparator(group[0]))
        s.remove(group);
    if (locale.negativeSign() != QLatin1String("-"))
        s.replace(locale.negativeSign(), QStringLiteral("-"));
    return s;
}

// A pasted amount without what a printed one carries besides (blanks around
// it and between its groups, its group separators): a whole amount goes in
// as the locale writes it without groups; anything else as it is, for the
// rules of typing to judge where it lands.
QString PastedAmount(const QString& text)
{
    const QLocale locale;
    const QString s = WithoutBlanks(text, locale);
    const TAmountText read = ReadAmount(s);
    if (read.Reading != TReading::Amount || read.Number.isEmpty())
        return s;
    QString typed = read.Number;
    typed.replace(QLatin1Char('.'), locale.decimalPoint());
    return typed;
}

// An amount in the locale's notation with two decimals, with or without its
// group separators.
QString Format(double value, bool grouped)
{
    QLocale locale;
    locale.setNumberOptions(grouped ? QLocale::DefaultNumberOptions : QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', TAmountEdit::Decimals);
}

class TAmountValidator : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int&) const override
    {
        switch (ReadAmount(input).Reading) {
        case TReading::Amount: return Acceptable;
        case TReading::Partial: return Intermediate;
        case TReading::None: break;
        }
        // The amount as the edit shows it out of focus, with the locale's
        // blanks or minus sign, which typing does not give.
        return !input.isEmpty() && input == Grouped(input) ? Acceptable : Invalid;
    }

private:
    // The text's amount written with group separators, or nothing when the
    // text holds no amount.
    static QString Grouped(const QString& text)
    {
        const TAmountText read = ReadAmount(WithoutBlanks(text, QLocale()));
        return read.Reading == TReading::Amount ? Format(read.Number.toDouble(), true) : QString();
    }
};

} // namespace

TAmountEdit::TAmountEdit(QWidget* parent)
    : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setValidator(new TAmountValidator(this));
    TEditRules::Of(this)->SetPasteFilter(PastedAmount);
}

double TAmountEdit::Largest()
{
    return std::pow(10.0, IntegerDigits) - 0.01;
}

double TAmountEdit::Value() const
{
    const TAmountText read = ReadAmount(WithoutBlanks(text(), QLocale()));
    if (read.Reading != TReading::Amount || read.Number.isEmpty())
        return 0;
    return std::round(read.Number.toDouble() * 100.0) / 100.0;
}

bool TAmountEdit::HoldsAmount() const
{
    return ReadAmount(WithoutBlanks(text(), QLocale())).Reading == TReading::Amount;
}

void TAmountEdit::SetValue(double value)
{
    setText(Format(value, !hasFocus()));
}

QSize TAmountEdit::minimumSizeHint() const
{
    QSize size = QLineEdit::minimumSizeHint();
    size.setWidth(std::max(size.width(), LineEditWidthFor(this, Format(-Largest(), true))));
    return size;
}

void TAmountEdit::focusInEvent(QFocusEvent* event)
{
    // Edit without group separators; an empty edit stays empty for typing.
    // Back from the edit's own context menu the text is as it was left.
    if (!text().isEmpty() && HoldsAmount() && event->reason() != Qt::PopupFocusReason)
        setText(Format(Value(), false));
    QLineEdit::focusInEvent(event);
    switch (event->reason()) {
    case Qt::MouseFocusReason: m_selectOnClick = true; break;
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
    case Qt::OtherFocusReason: selectAll(); break;
    default: break;
    }
}

void TAmountEdit::focusOutEvent(QFocusEvent* event)
{
    m_selectOnClick = false;
    QLineEdit::focusOutEvent(event);
    // The context menu (a paste into the edit) is no leaving of it.
    // A text that is no amount yet stays as typed, for the clerk to see.
    if (event->reason() != Qt::PopupFocusReason && HoldsAmount())
        setText(Format(Value(), true));
}

void TAmountEdit::mousePressEvent(QMouseEvent* event)
{
    QLineEdit::mousePressEvent(event);
    if (m_selectOnClick && event->button() == Qt::LeftButton) {
        m_selectOnClick = false;
        selectAll();
    }
}
