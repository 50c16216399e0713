#include "uKeyFilters.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QRadioButton>

TEnterAsTab::TEnterAsTab(QObject* parent)
    : QObject(parent)
{
}

void TEnterAsTab::InstallOn(QWidget* root)
{
    m_root = root;
    for (QWidget* w : root->findChildren<QWidget*>())
        w->installEventFilter(this);
}

bool TEnterAsTab::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    if (key->modifiers() & ~Qt::KeypadModifier)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // Popups (a combo's open list, the calendar) keep their own Enter.
    if (!widget || !m_root || widget->window() != m_root->window() || !widget->isEnabled())
        return false;
    // A check box or radio button is a field, not a button: Enter moves on.
    auto* button = qobject_cast<QAbstractButton*>(widget);
    if (button && !qobject_cast<QCheckBox*>(widget) && !qobject_cast<QRadioButton*>(widget)) {
        button->click();
        return true;
    }
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &tab);
    return true;
}
