#pragma once

#include <QObject>
#include <QPointer>

#include <utility>

class QEvent;
class QSqlDatabase;
class QWidget;

// What a statement on an SQLite store waits for when another connection
// holds the file's write lock: a save waits its turn behind the others'
// saves; a read waits only briefly, as readers of the write-ahead log never
// wait for a writer and only a store that cannot use it keeps them out.
enum class TStoreWaitKind { Save, Read };

// The wait of one SQLite connection, SQLite's busy handler. Once a wait has
// lasted about half a second on the screen thread, the clerk sees the wait
// cursor; keys typed meanwhile are kept for the field that had the focus,
// and reach it once the action is over (or are refused, and counted for the
// screen to tell, when that field takes no typing by then). Lives as long as
// the connection's driver.
class TStoreWait : public QObject {
    Q_OBJECT
public:
    explicit TStoreWait(QObject* driver);

    void SetKind(TStoreWaitKind kind) { m_kind = kind; }
    TStoreWaitKind Kind() const { return m_kind; }
    // Called by SQLite between tries; false ends the wait, the statement
    // then fails as busy.
    bool KeepWaiting(int tries);
    // An action of the clerk begins and ends (nested ones inside it too). At
    // the end of the outermost one, keys typed during its waits go to their
    // field, then the cursor is the usual one again.
    void ActionBegins() { ++m_actions; }
    void ActionEnds();
    // Does that now; nothing when no wait was shown.
    void Over();
    // How many keys found their field no longer taking typing; the count
    // starts again.
    int TakeRefused() { return std::exchange(m_refused, 0); }

    // The wait that governs an open SQLite connection; nullptr for others.
    static TStoreWait* Of(const QSqlDatabase& db);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Shown();

    TStoreWaitKind m_kind = TStoreWaitKind::Save;
    int m_actions = 0;
    bool m_shown = false;
    bool m_delivering = false;
    int m_refused = 0;
    QPointer<QWidget> m_field;
};
