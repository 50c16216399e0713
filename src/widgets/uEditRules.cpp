#include "uEditRules.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

#include <algorithm>
#include <utility>

namespace {

// Tabs and line breaks: a blank between words.
bool BreaksLine(QChar c)
{
    switch (c.unicode()) {
    case '\t':
    case '\n':
    case '\v':
    case '\f':
    case '\r':
    case 0x0085:
    case QChar::LineSeparator:
    case QChar::ParagraphSeparator: return true;
    default: return false;
    }
}

// Any other control character (a NUL of a paste from a binary source) is no
// text: it goes.
bool IsControl(QChar c)
{
    return c.category() == QChar::Other_Control && !BreaksLine(c);
}

// Each run of tabs and line breaks inside the text as one blank; those at
// its ends go, and so do other control characters.
QString OneLine(const QString& text)
{
    QString line;
    bool broken = false;
    for (const QChar c : text) {
        if (IsControl(c))
            continue;
        if (BreaksLine(c)) {
            broken = !line.isEmpty();
            continue;
        }
        if (broken)
            line += QLatin1Char(' ');
        broken = false;
        line += c;
    }
    return line;
}

bool HoldsControl(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

QString WithoutControls(QString text)
{
    text.removeIf([](QChar c) { return c.category() == QChar::Other_Control; });
    return text;
}

} // namespace

TEditRules::TEditRules(QLineEdit* edit)
    : QObject(edit)
    , m_edit(edit)
{
    edit->installEventFilter(this);
}

TEditRules* TEditRules::Of(QLineEdit* edit)
{
    if (auto* rules = edit->findChild<TEditRules*>(QString(), Qt::FindDirectChildrenOnly))
        return rules;
    return new TEditRules(edit);
}

QString TEditRules::Pasted(const QString& text) const
{
    // A password is compared exactly as it was given, whichever way.
    if (m_edit->echoMode() != QLineEdit::Normal)
        return text;
    QString pasted = OneLine(text);
    if (m_dropsBlanks)
        pasted.removeIf([](QChar c) { return c.isSpace(); });
    if (m_digitsOnly)
        pasted.removeIf([](QChar c) { return c < QLatin1Char('0') || c > QLatin1Char('9'); });
    if (m_upperCase)
        pasted = pasted.toUpper();
    if (m_filter)
        pasted = m_filter(pasted);
    return pasted;
}

void TEditRules::Paste(const QString& text)
{
    if (m_edit->isReadOnly())
        return;
    const QString pasted = Pasted(text);
    if (pasted.isEmpty())
        return;
    m_pasting = true;
    m_edit->insert(pasted);
    m_pasting = false;
}

bool TEditRules::eventFilter(QObject*, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Paste)) {
            Paste(QGuiApplication::clipboard()->text(QClipboard::Clipboard));
            return true;
        }
        if (SwallowsKey(key))
            return true;
        // A key of one control character edits or moves (Delete, Escape);
        // one that types more, the edit would take whole: it types the rest.
        if (key->text().size() < 2 || !HoldsControl(key->text()) || m_edit->echoMode() != QLineEdit::Normal)
            return false;
        if (!m_edit->isReadOnly())
            m_edit->insert(WithoutControls(key->text()));
        return true;
    }
    case QEvent::InputMethod: {
        auto* input = static_cast<QInputMethodEvent*>(event);
        if (HoldsControl(input->commitString()) && m_edit->echoMode() == QLineEdit::Normal)
            input->setCommitString(WithoutControls(input->commitString()), input->replacementStart(),
                                   input->replacementLength());
        return false;
    }
    case QEvent::ContextMenu:
        if (m_edit->contextMenuPolicy() != Qt::DefaultContextMenu)
            return false;
        ShowContextMenu(static_cast<QContextMenuEvent*>(event));
        return true;
    case QEvent::MouseButtonRelease: {
        // A middle click pastes the selection, where the platform has one.
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::MiddleButton || m_edit->isReadOnly()
            || !QGuiApplication::clipboard()->supportsSelection())
            return false;
        m_edit->deselect();
        Paste(QGuiApplication::clipboard()->text(QClipboard::Selection));
        return true;
    }
    case QEvent::Drop: return Drop(static_cast<QDropEvent*>(event));
    default: return false;
    }
}

bool TEditRules::SwallowsKey(const QKeyEvent* key) const
{
    if (!m_digitsOnly || key->key() == Qt::Key_Backspace)
        return false;
    // A control combination types a control character (Ctrl+X, Ctrl+Z, ...);
    // those on letters are swallowed like any other non-digit.
    if (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
        return key->key() >= Qt::Key_A && key->key() <= Qt::Key_Z;
    for (const QChar c : key->text()) {
        // Keys such as Delete or Escape may carry a control character; they
        // edit or navigate, they type nothing.
        if (c.category() == QChar::Other_Control)
            continue;
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return true;
    }
    return false;
}

void TEditRules::ShowContextMenu(const QContextMenuEvent* event)
{
    QMenu* menu = m_edit->createStandardContextMenu();
    if (!menu)
        return;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The menu's Paste is the one action wired to the edit's own paste (by
    // name in some Qt versions, by member in others).
    for (QAction* action : menu->actions()) {
        if (disconnect(action, SIGNAL(triggered()), m_edit, SLOT(paste()))
            || disconnect(action, &QAction::triggered, m_edit, &QLineEdit::paste))
            connect(action, &QAction::triggered, this,
                    [this] { Paste(QGuiApplication::clipboard()->text(QClipboard::Clipboard)); });
    }
    menu->popup(event->globalPos());
}

bool TEditRules::Drop(QDropEvent* event)
{
    if (m_pasting || !event->mimeData()->hasText())
        return false;
    // The edit drops as it always does (where the text lands, a move within
    // the edit), only with the text that the rules make.
    QMimeData data;
    data.setText(Pasted(event->mimeData()->text()));
    QDropEvent made(event->position(), event->possibleActions(), &data, event->buttons(), event->modifiers());
    made.setDropAction(event->dropAction());
    const QString before = m_edit->text();
    if (!data.text().isEmpty()) {
        m_pasting = true;
        QCoreApplication::sendEvent(m_edit, &made);
        m_pasting = false;
    }
    // Nothing went in (the rules left nothing, or the limit or the validator
    // refused it): a drop not taken, so that a move leaves the text where it
    // was dragged from.
    if (data.text().isEmpty() || m_edit->text() == before) {
        event->setDropAction(Qt::IgnoreAction);
        event->ignore();
        return true;
    }
    event->setDropAction(made.dropAction());
    event->setAccepted(made.isAccepted());
    return true;
}
