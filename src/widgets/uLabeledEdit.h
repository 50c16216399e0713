#pragma once

#include <QLineEdit>

class QLabel;

// A text edit with its own caption label. The label is a sibling on the same
// parent, so that the page lays it out (left of or above the edit) and
// enables it together with the other controls.
//
// The length limit is for typing only: a text that the program writes (a
// party or an account from the directory, a stored document) is kept whole
// and shown from its start, and typing may bring a text back to the length
// that the program wrote, never beyond the longer of that and the limit.
// Pastes and drops keep to the edit's rules (TEditRules).
class TLabeledEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TLabeledEdit(QWidget* parent, int maxLength = 0);

    QLabel* EditLabel;

    // Writes the text whole, however long (QLineEdit::setText would cut it),
    // with the cursor at its start; while the clerk types or pastes into the
    // edit (a look-up writing the stored name back), where the clerk is.
    void setText(const QString& text);
    // The limit for typing; 0 for none.
    int TypingLimit() const { return m_typingLimit; }

    // Upper-cases what the user types or pastes; text written by the program
    // is left as it is.
    void SetUpperCase(bool value);
    bool UpperCase() const { return m_upperCase; }
    // Drops the blanks of a paste (an IBAN or a BIC in its printed groups);
    // typed blanks stay.
    void SetDropsPastedBlanks(bool value);

    // Wide enough for a whole value of the limit's length in the edit's font.
    QSize minimumSizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The line edit's own limit: the typing limit, or the length of a longer
    // text that the program wrote.
    void SetLimit(int length);

    int m_typingLimit = 0;
    bool m_upperCase = false;
    // A key is being handled just now.
    bool m_typing = false;
};

// The width a line edit needs to show the sample text whole, with its frame,
// margins and any buttons inside it.
int LineEditWidthFor(const QLineEdit* edit, const QString& sample);
