#include "uLabeledEdit.h"

#include "uEditRules.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

namespace {

// What a field of the pages typically holds, to size it by: codes, IBANs and
// BICs in upper case, names and texts as the directory holds them.
const QString TypicalCode = QStringLiteral("BG80BNBG96611020345678UNCRBGSF");
const QString TypicalText = QStringLiteral("Община Стара Загора - дирекция Ж145826, ЦЕНТРАЛНА КООПЕРАТИВНА БАНКА АД");

QString Typical(const QString& sample, int length)
{
    QString text;
    while (text.size() < length)
        text += sample;
    return text.left(length);
}

} // namespace

TLabeledEdit::TLabeledEdit(QWidget* parent, int maxLength)
    : QLineEdit(parent)
    , EditLabel(new QLabel(parent))
    , m_typingLimit(std::max(maxLength, 0))
{
    if (m_typingLimit > 0)
        setMaxLength(m_typingLimit);
    EditLabel->setBuddy(this);
    TEditRules::Of(this);
    // Emptied, the edit holds nothing of the program's text any more.
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text.isEmpty())
            SetLimit(0);
    });
}

void TLabeledEdit::setText(const QString& text)
{
    const bool userEditing = m_typing || TEditRules::Of(this)->Pasting();
    const int cursor = cursorPosition();
    // Raised before the text goes in, lowered after: a limit below the text
    // would cut it, and the cut text would reach the look-ups.
    if (m_typingLimit > 0 && text.size() > maxLength())
        setMaxLength(int(text.size()));
    QLineEdit::setText(text);
    SetLimit(int(text.size()));
    setCursorPosition(userEditing ? std::min(cursor, int(text.size())) : 0);
}

void TLabeledEdit::SetLimit(int length)
{
    const int limit = std::max(m_typingLimit, length);
    if (m_typingLimit <= 0 || maxLength() == limit || text().size() > limit)
        return;
    // Setting the limit writes the text anew, which moves the cursor; the
    // text fits, so nothing else changes.
    const int cursor = cursorPosition();
    setMaxLength(limit);
    setCursorPosition(cursor);
}

void TLabeledEdit::SetUpperCase(bool value)
{
    m_upperCase = value;
    TEditRules::Of(this)->SetUpperCase(value);
    updateGeometry();
}

void TLabeledEdit::SetDropsPastedBlanks(bool value)
{
    TEditRules::Of(this)->SetDropsPastedBlanks(value);
}

QSize TLabeledEdit::minimumSizeHint() const
{
    QSize size = QLineEdit::minimumSizeHint();
    if (m_typingLimit > 0)
        size.setWidth(
            std::max(size.width(),
                     LineEditWidthFor(this, Typical(m_upperCase ? TypicalCode : TypicalText, m_typingLimit))));
    return size;
}

void TLabeledEdit::keyPressEvent(QKeyEvent* event)
{
    m_typing = true;
    const QString typed = event->text();
    if (m_upperCase && !typed.isEmpty() && typed != typed.toUpper()) {
        QKeyEvent upper(event->type(), event->key(), event->modifiers(), typed.toUpper(), event->isAutoRepeat(),
                        event->count());
        QLineEdit::keyPressEvent(&upper);
        event->setAccepted(upper.isAccepted());
    } else {
        QLineEdit::keyPressEvent(event);
    }
    m_typing = false;
}

void TLabeledEdit::changeEvent(QEvent* event)
{
    QLineEdit::changeEvent(event);
    // Read-only, the clerk cannot scroll: show where the text starts (a
    // focus passing through on the way out left it at the end).
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        setCursorPosition(0);
}

int LineEditWidthFor(const QLineEdit* edit, const QString& sample)
{
    // As QLineEdit sizes itself: the text, its two-pixel margins on either
    // side, the text margins, the buttons inside and the style's frame.
    constexpr int horizontalMargin = 2;
    const QMargins margins = edit->textMargins();
    // Each button inside takes a small icon, its padding and a margin.
    const int icon = edit->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, edit);
    int buttons = 0;
    for (const QAction* action : edit->actions())
        if (action->isVisible())
            buttons += icon + 6 + icon / 4;
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.lineWidth = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit);
    option.features = QStyleOptionFrame::None;
    const int text = edit->fontMetrics().horizontalAdvance(sample) + 1 + 2 * horizontalMargin + margins.left()
        + margins.right() + buttons;
    return edit->style()
        ->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(text, edit->fontMetrics().height()), edit)
        .width();
}
