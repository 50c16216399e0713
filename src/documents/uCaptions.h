#pragma once

#include <QList>

#include <utility>

class QObject;
class TLabeledEdit;
enum class TRes;

// The captions of a screen from the message catalogue: each control gets its
// entry where it is made, and preparing the screen sets them all at once.
class TCaptions {
public:
    // A labeled edit's caption is its own label.
    TLabeledEdit* Add(TLabeledEdit* edit, TRes key);
    // A label, a button, a check box, a group box or an action shows the
    // text itself.
    template <class TControl>
    TControl* Add(TControl* control, TRes key)
    {
        Keep(control, key);
        return control;
    }

    // Sets every caption from the catalogue.
    void Show() const;

private:
    void Keep(QObject* caption, TRes key);

    QList<std::pair<QObject*, TRes>> m_keys;
};
