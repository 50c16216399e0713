/*
 * A line edit for money amounts. TAmountValidator vets each keystroke against the locale's digits,
 * sign and decimal separator, with at most Decimals places. Value strips grouping, parses with the
 * locale and rounds to cents. The focus handlers switch the text between an ungrouped form for
 * editing and a grouped form for display.
 */
#include "uAmountEdit.h"

#include <QLocale>
#include <QValidator>

#include <cmath>

namespace {

// The text without the locale's group separators (and plain or no-break
// spaces, which some locales group with).
QString Ungrouped(const QString& text, const QLocale& locale)
{
    QString s = text;
    // The locale's own separator is removed first, then the space forms that other locales group
    // with.
    s.remove(locale.groupSeparator());
    s.remove(QChar(0x00A0));
    s.remove(QChar(0x202F));
    s.remove(QLatin1Char(' '));
    return s;
}

class TAmountValidator : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int&) const override
    {
        const QLocale locale;
        const QString s = Ungrouped(input, locale);
        const QString decimal = locale.decimalPoint();
        int digitsAfter = -1;  // -1: no decimal separator yet
        int i = 0;
        // A sign is allowed only at index 0. A sign anywhere later fails the digit test below.
        if (!s.isEmpty() && (s[0] == QLatin1Char('-') || s[0] == QLatin1Char('+')))
            i = 1;
        while (i < s.size()) {
            // The decimal point is compared as a string of its own length, not as one character.
            if (s.mid(i, decimal.size()) == decimal) {
                if (digitsAfter >= 0)
                    return Invalid;
                digitsAfter = 0;
                i += decimal.size();
                continue;
            }
            if (s[i] < QLatin1Char('0') || s[i] > QLatin1Char('9'))
                return Invalid;
            // For example, with '.' as the decimal point, "12.345" fails at the third digit after
            // the point.
            if (digitsAfter >= 0 && ++digitsAfter > TAmountEdit::Decimals)
                return Invalid;
            ++i;
        }
        // Intermediate is never returned, so "", "-" and "1." are all Acceptable; Value then reads
        // "" and "-" as 0.
        return Acceptable;
    }
};

} // namespace

TAmountEdit::TAmountEdit(QWidget* parent)
    : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setValidator(new TAmountValidator(this));
}

double TAmountEdit::Value() const
{
    const QLocale locale;
    QString s = Ungrouped(text(), locale);
    if (s.startsWith(QLatin1Char('+')))
        s.remove(0, 1);
    bool ok = false;
    const double value = locale.toDouble(s, &ok);
    if (!ok || !std::isfinite(value))
        return 0;
    // Rounds to cents: 3.14159 gives round(314.159) = 314, which is 3.14.
    return std::round(value * 100.0) / 100.0;
}

void TAmountEdit::SetValue(double value)
{
    // The text is grouped only when the edit has no focus, matching what the focus handlers show.
    setText(Format(value, !hasFocus()));
}

QString TAmountEdit::Format(double value, bool grouped) const
{
    QLocale locale;
    locale.setNumberOptions(grouped ? QLocale::DefaultNumberOptions : QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', Decimals);
}

void TAmountEdit::focusInEvent(QFocusEvent* event)
{
    // Edit without group separators; an empty edit stays empty for typing.
    if (!text().isEmpty())
        setText(Format(Value(), false));
    QLineEdit::focusInEvent(event);
}

void TAmountEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // Runs after the base handler. An empty edit comes back as the locale's zero with two
    // decimals, since Value reads it as 0.
    setText(Format(Value(), true));
}
