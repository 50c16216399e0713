#include "uActionButton.h"

#include <QAction>
#include <QKeyEvent>

TActionButton::TActionButton(QWidget* parent)
    : QPushButton(parent)
{
    // Not a dialog default: Enter presses the focused button only.
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] {
        if (m_action && m_action->isEnabled())
            m_action->trigger();
    });
}

void TActionButton::SetAction(QAction* action)
{
    disconnect(m_changed);
    m_action = action;
    if (action)
        m_changed = connect(action, &QAction::changed, this, &TActionButton::SyncFromAction);
    SyncFromAction();
}

void TActionButton::SyncFromAction()
{
    if (!m_action)
        return;
    setText(m_action->text());
    // The action decides whether it can run; the page's own Enabled state
    // (SetEditable) is kept apart by QWidget's parent chain.
    setEnabled(m_action->isEnabled());
    setVisible(m_action->isVisible());
    QString tip = m_action->toolTip();
    if (!m_action->shortcut().isEmpty())
        tip += QStringLiteral(" (") + m_action->shortcut().toString(QKeySequence::NativeText) + QLatin1Char(')');
    setToolTip(tip);
}

void TActionButton::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && !(event->modifiers() & ~Qt::KeypadModifier)) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}
