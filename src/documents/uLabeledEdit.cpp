#include "uLabeledEdit.h"

#include <QKeyEvent>
#include <QLabel>

TLabeledEdit::TLabeledEdit(QWidget* parent, int maxLength)
    : QLineEdit(parent)
    , EditLabel(new QLabel(parent))
{
    if (maxLength > 0)
        setMaxLength(maxLength);
    EditLabel->setBuddy(this);
    // Pasted text reaches us only as a whole edit; bring it to upper case
    // afterwards. Typed characters never get here in lower case.
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString upper = text.toUpper();
        if (m_upperCase && upper != text) {
            const int cursor = cursorPosition();
            setText(upper);
            setCursorPosition(cursor);
        }
    });
}

void TLabeledEdit::SetUpperCase(bool value)
{
    m_upperCase = value;
}

void TLabeledEdit::keyPressEvent(QKeyEvent* event)
{
    const QString typed = event->text();
    if (m_upperCase && !typed.isEmpty() && typed != typed.toUpper()) {
        QKeyEvent upper(event->type(), event->key(), event->modifiers(), typed.toUpper(),
                        event->isAutoRepeat(), event->count());
        QLineEdit::keyPressEvent(&upper);
        event->setAccepted(upper.isAccepted());
        return;
    }
    QLineEdit::keyPressEvent(event);
}
