#pragma once

#include <QPointer>
#include <QPushButton>

class QAction;

// A push button that stands for one action of the main window: it shows the
// action's caption and enabled state, follows its changes and triggers it
// when pressed. The button keeps its own glyph.
class TActionButton : public QPushButton {
    Q_OBJECT
public:
    explicit TActionButton(QWidget* parent = nullptr);

    void SetAction(QAction* action);
    QAction* Action() const { return m_action; }

protected:
    // Enter and Return press the button, as Space does.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void SyncFromAction();

    QPointer<QAction> m_action;
    QMetaObject::Connection m_changed;
};
