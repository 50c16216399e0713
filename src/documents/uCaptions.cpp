/*
 * Collects caption objects with their catalogue keys in the order they are added, and Show sets
 * each one's text from ResStr.
 */
#include "uCaptions.h"

#include "uLabeledEdit.h"
#include "uResources.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>

TLabeledEdit* TCaptions::Add(TLabeledEdit* edit, TRes key)
{
    // For a labeled edit the key goes to its EditLabel, not to the edit.
    Keep(edit->EditLabel, key);
    return edit;
}

void TCaptions::Keep(QObject* caption, TRes key)
{
    m_keys.append({caption, key});
}

void TCaptions::Show() const
{
    for (const auto& [caption, key] : m_keys) {
        // The kind of each caption is tried in turn; any other kind trips the assertion in debug
        // builds and is skipped otherwise.
        if (auto* label = qobject_cast<QLabel*>(caption))
            label->setText(ResStr(key));
        else if (auto* button = qobject_cast<QAbstractButton*>(caption))
            button->setText(ResStr(key));
        else if (auto* box = qobject_cast<QGroupBox*>(caption))
            box->setTitle(ResStr(key));
        else if (auto* action = qobject_cast<QAction*>(caption))
            action->setText(ResStr(key));
        else
            Q_ASSERT_X(false, "TCaptions::Show", "a caption is a label, a button, a group box or an action");
    }
}
