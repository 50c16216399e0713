#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QContextMenuEvent;
class QDropEvent;
class QKeyEvent;
class QLineEdit;

// What a line edit takes from the user, by every way that text reaches it:
// typed keys, a paste (Ctrl+V, Shift+Insert, the context menu, a middle
// click) and a drop. A line edit's own key handling, validator and input
// mask see typing only in part: a paste or a drop goes straight into the
// text. So the rules own those ways too, and put a paste in as the rules
// make it, before the edit's length limit and validator take their share.
//
// Every edit keeps to one line: tabs and line breaks of a paste become a
// single blank (and are dropped at its ends), and other control characters
// (a NUL of a paste from a binary source) are dropped, typed or pasted; a
// password edit takes a paste as it is. Text that the program writes is
// never touched.
class TEditRules : public QObject {
    Q_OBJECT
public:
    // The rules of the edit, made on first use; they live as long as it does.
    static TEditRules* Of(QLineEdit* edit);

    // Only the digits 0 to 9: other typed characters are swallowed, control
    // combinations on letters too, and a paste keeps just its digits.
    void SetDigitsOnly(bool value) { m_digitsOnly = value; }
    // A paste is put in upper case (typing is the edit's own business).
    void SetUpperCase(bool value) { m_upperCase = value; }
    // Blanks of a paste are dropped (an IBAN or a BIC pasted in its printed
    // groups); typed blanks stay.
    void SetDropsPastedBlanks(bool value) { m_dropsBlanks = value; }
    // The edit's own last step for a paste (the amount's notation).
    void SetPasteFilter(std::function<QString(const QString&)> filter) { m_filter = std::move(filter); }

    // The text that a paste or a drop of text puts into the edit.
    QString Pasted(const QString& text) const;
    // Puts text in at the cursor as a paste does: over the selection, cut to
    // the edit's limit, through its validator.
    void Paste(const QString& text);
    // A paste or a drop is going into the edit just now.
    bool Pasting() const { return m_pasting; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit TEditRules(QLineEdit* edit);
    bool SwallowsKey(const QKeyEvent* key) const;
    void ShowContextMenu(const QContextMenuEvent* event);
    bool Drop(QDropEvent* event);

    QLineEdit* m_edit;
    bool m_digitsOnly = false;
    bool m_upperCase = false;
    bool m_dropsBlanks = false;
    std::function<QString(const QString&)> m_filter;
    // Set while a paste or a drop goes in (a drop is handed on to the edit
    // with the text that the rules make, and comes back here).
    bool m_pasting = false;
};
