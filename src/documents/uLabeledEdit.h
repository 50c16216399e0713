#pragma once

#include <QLineEdit>

class QLabel;

// A text edit with its own caption label. The label is a sibling on the same
// parent, so that the page lays it out (left of or above the edit) and
// enables it together with the other controls.
class TLabeledEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TLabeledEdit(QWidget* parent, int maxLength = 0);

    QLabel* EditLabel;

    // Upper-cases what the user types or pastes; text written by the program
    // is left as it is.
    void SetUpperCase(bool value);
    bool UpperCase() const { return m_upperCase; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_upperCase = false;
};
