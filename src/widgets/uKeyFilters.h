#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// Enter in an edit, combo or check box moves the focus on exactly like Tab;
// Enter on a button presses the button. Installed on every widget below a page.
class TEnterAsTab : public QObject {
    Q_OBJECT
public:
    explicit TEnterAsTab(QObject* parent = nullptr);
    // Installs the filter on every widget below root that shares its window.
    void InstallOn(QWidget* root);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_root;
};
