#include "StoreWait.h"

#include <QApplication>
#include <QKeyEvent>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <sqlite3.h>

namespace {

// Tries a millisecond apart. SQLite's own wait sleeps ever longer between
// tries, up to 100 ms, while the writers it waits for each hold the lock for
// a few milliseconds: under a steady load a waiting save lost the lock again
// and again, for 20 s and more. Trying every millisecond lets it in between
// two others' saves; it gives up after about 30 s.
constexpr int kSaveTries = 30000;
// A read gives up sooner: the clerk is told to try again instead of facing
// a frozen screen.
constexpr int kReadTries = 2000;
// When the clerk is shown that the program waits.
constexpr int kShownAfterTries = 500;
// How long the keys typed during a wait are taken from the queue at most.
constexpr int kDeliveryMs = 200;

// Whether the field takes what is typed into it.
bool TakesTyping(const QWidget* field)
{
    return field && field->isVisible() && field->isEnabled() && !field->inputMethodQuery(Qt::ImReadOnly).toBool();
}

} // namespace

TStoreWait::TStoreWait(QObject* driver)
    : QObject(driver)
{
}

TStoreWait* TStoreWait::Of(const QSqlDatabase& db)
{
    if (!db.isValid() || !db.driver())
        return nullptr;
    return db.driver()->findChild<TStoreWait*>(QString(), Qt::FindDirectChildrenOnly);
}

bool TStoreWait::KeepWaiting(int tries)
{
    if (tries >= (m_kind == TStoreWaitKind::Save ? kSaveTries : kReadTries))
        return false;
    if (tries == kShownAfterTries && !m_shown)
        Shown();
    sqlite3_sleep(1);
    return true;
}

void TStoreWait::Shown()
{
    // Only the screen thread of a program with screens has a cursor to show.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())
        || QThread::currentThread() != QCoreApplication::instance()->thread())
        return;
    m_shown = true;
    m_field = QApplication::focusWidget();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Where no action reports its end, the next turn of the event loop does.
    QTimer::singleShot(0, this, &TStoreWait::Over);
}

void TStoreWait::ActionEnds()
{
    if (m_actions > 0)
        --m_actions;
    if (m_actions == 0)
        Over();
}

void TStoreWait::Over()
{
    if (!m_shown || m_delivering)
        return;
    m_delivering = true;
    // The keys typed during the wait wait in the window system's queue: they
    // are taken now, before the action's outcome moves the focus or shows a
    // box that would swallow them.
    qApp->installEventFilter(this);
    QCoreApplication::processEvents(QEventLoop::AllEvents, kDeliveryMs);
    qApp->removeEventFilter(this);
    m_delivering = false;
    m_shown = false;
    m_field.clear();
    QApplication::restoreOverrideCursor();
}

bool TStoreWait::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // A shortcut pressed during the wait (F10 again, say) starts no
        // second action: the key goes to the field like any other.
        event->accept();
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        // Taken where the window gets it, once, before it finds a target.
        if (!watched->isWindowType())
            return false;
        if (!TakesTyping(m_field)) {
            if (event->type() == QEvent::KeyPress)
                ++m_refused;
            return true;
        }
        const auto* key = static_cast<QKeyEvent*>(event);
        QWidget* focusBefore = QApplication::focusWidget();
        QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(),
                       ushort(key->count()));
        QCoreApplication::sendEvent(m_field, &copy);
        // A key that moves on (Enter as Tab) takes the next keys with it.
        if (QApplication::focusWidget() != focusBefore && QApplication::focusWidget())
            m_field = QApplication::focusWidget();
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        // A click during the wait, under the wait cursor, is not acted on.
        return watched->isWindowType();
    default: return false;
    }
}
