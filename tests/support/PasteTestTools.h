#pragma once

// Pasting and dropping text into a real line edit, each way a clerk has.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QString>
#include <QStringList>
#include <QTest>

enum class TPasteWay { ContextMenu, CtrlV, MiddleClick, Drop };

inline const char* PasteWayName(TPasteWay way)
{
    switch (way) {
    case TPasteWay::ContextMenu: return "context menu";
    case TPasteWay::CtrlV: return "Ctrl+V";
    case TPasteWay::MiddleClick: return "middle click";
    case TPasteWay::Drop: return "drop";
    }
    return "";
}

inline const TPasteWay AllPasteWays[] = {TPasteWay::ContextMenu, TPasteWay::CtrlV, TPasteWay::MiddleClick,
                                         TPasteWay::Drop};

// A test's data: one row for each way, in the column "way".
inline void AddPasteWayRows()
{
    QTest::addColumn<int>("way");
    for (const TPasteWay way : AllPasteWays)
        QTest::addRow("%s", PasteWayName(way)) << int(way);
}

// Whether the platform offers the way (a middle click pastes the selection
// clipboard, which not every platform has).
inline bool PlatformPastes(TPasteWay way)
{
    return way != TPasteWay::MiddleClick || QGuiApplication::clipboard()->supportsSelection();
}

// Pastes text at the edit's cursor (a drop: where the edit's text ends) the
// way given; false when the way did not run to its end.
inline bool PasteInto(QLineEdit* edit, const QString& text, TPasteWay way)
{
    const QPoint end(edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x(), edit->height() / 2);
    switch (way) {
    case TPasteWay::ContextMenu: {
        QGuiApplication::clipboard()->setText(text);
        QContextMenuEvent event(QContextMenuEvent::Keyboard, end, edit->mapToGlobal(end));
        QCoreApplication::sendEvent(edit, &event);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QAction* paste = nullptr;
        for (QAction* action : menu ? menu->actions() : QList<QAction*>())
            if (action->text().startsWith(QLineEdit::tr("&Paste")))
                paste = action;
        if (!paste || !paste->isEnabled())
            return false;
        paste->trigger();
        menu->close();
        return true;
    }
    case TPasteWay::CtrlV:
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        return true;
    case TPasteWay::MiddleClick:
        if (!PlatformPastes(way))
            return false;
        QGuiApplication::clipboard()->setText(text, QClipboard::Selection);
        QTest::mouseClick(edit, Qt::MiddleButton, Qt::NoModifier, end);
        return true;
    case TPasteWay::Drop: {
        // A drop reaches only the widget that took the drag when it came in.
        QMimeData data;
        data.setText(text);
        QDragEnterEvent enter(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(edit, &enter);
        QDropEvent drop(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(edit, &drop);
        return enter.isAccepted() && drop.isAccepted();
    }
    }
    return false;
}
