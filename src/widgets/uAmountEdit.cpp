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

// The text without the locale's group separators (and plain or no-break
// spaces, which some locales group with).
QString Ungrouped(const QString& text, const QLocale& locale)
{
    QString s = text;
    s.remove(locale.groupSeparator());
    s.remove(QChar(0x00A0));
    s.remove(QChar(0x202F));
    s.remove(QLatin1Char(' '));
    return s;
}

// A pasted amount without what a printed one carries besides: blanks around
// it and between its groups, and its group separators. With both "." and ","
// in it the later one separates the decimals; either one repeated separates
// groups. What is left goes through the rules of typing.
QString PastedAmount(const QString& text)
{
    QString s = text;
    s.removeIf([](QChar c) { return c.isSpace(); });
    const QString group = QLocale().groupSeparator();
    if (!group.isEmpty() && group != QLatin1String(".") && group != QLatin1String(","))
        s.remove(group);
    const qsizetype point = s.lastIndexOf(QLatin1Char('.'));
    const qsizetype comma = s.lastIndexOf(QLatin1Char(','));
    if (point >= 0 && comma >= 0) {
        s.remove(point > comma ? QLatin1Char(',') : QLatin1Char('.'));
        return s;
    }
    for (const QLatin1Char separator : {QLatin1Char('.'), QLatin1Char(',')})
        if (s.count(separator) > 1)
            s.remove(separator);
    return s;
}

class TAmountValidator : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int&) const override
    {
        const QLocale locale;
        // The amount as the edit shows it out of focus.
        if (input == Grouped(input, locale))
            return Acceptable;
        const QString decimal = locale.decimalPoint();
        QString typed;
        int digitsBefore = 0;
        int digitsAfter = -1; // -1: no decimal separator yet
        for (qsizetype i = 0; i < input.size(); ++i) {
            const QChar c = input[i];
            if (i == 0 && (c == QLatin1Char('-') || c == QLatin1Char('+'))) {
                typed += c;
            } else if (c == QLatin1Char('.') || c == QLatin1Char(',') || input.mid(i, decimal.size()) == decimal) {
                if (digitsAfter >= 0)
                    return Invalid;
                digitsAfter = 0;
                typed += decimal;
                if (c != QLatin1Char('.') && c != QLatin1Char(','))
                    i += decimal.size() - 1;
            } else if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
                if (digitsAfter >= 0 ? ++digitsAfter > TAmountEdit::Decimals
                                     : ++digitsBefore > TAmountEdit::IntegerDigits)
                    return Invalid;
                typed += c;
            } else {
                return Invalid;
            }
        }
        input = typed;
        return Acceptable;
    }

private:
    // The text's amount written with group separators, or nothing when the
    // text holds no amount.
    static QString Grouped(const QString& text, const QLocale& locale)
    {
        bool ok = false;
        const double value = locale.toDouble(Ungrouped(text, locale), &ok);
        return ok ? locale.toString(value, 'f', TAmountEdit::Decimals) : QString();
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
    const QLocale locale;
    QString s = Ungrouped(text(), locale);
    if (s.startsWith(QLatin1Char('+')))
        s.remove(0, 1);
    bool ok = false;
    const double value = locale.toDouble(s, &ok);
    if (!ok || !std::isfinite(value))
        return 0;
    return std::round(value * 100.0) / 100.0;
}

void TAmountEdit::SetValue(double value)
{
    setText(Format(value, !hasFocus()));
}

QString TAmountEdit::Format(double value, bool grouped)
{
    QLocale locale;
    locale.setNumberOptions(grouped ? QLocale::DefaultNumberOptions : QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', Decimals);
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
    if (!text().isEmpty() && event->reason() != Qt::PopupFocusReason)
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
    if (event->reason() != Qt::PopupFocusReason)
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
