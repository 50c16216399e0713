#pragma once

#include <QString>

class QWidget;

// The platform's modal message boxes and the default beep, behind one small
// interface so that tests can replace them with a recorder.
class TMessageBoxes {
public:
    virtual ~TMessageBoxes() = default;
    // "Error" box with OK.
    virtual void ShowError(QWidget* parent, const QString& text) = 0;
    // "Information" box with OK.
    virtual void ShowInfo(QWidget* parent, const QString& text) = 0;
    // "Confirm" box with OK and Cancel; true on OK.
    virtual bool Confirm(QWidget* parent, const QString& text) = 0;
    // A plain box without title text (the data layer's own error at start-up).
    virtual void ShowPlain(QWidget* parent, const QString& text) = 0;
    virtual void Beep() = 0;
};

// The real boxes (QMessageBox) and the real beep.
class TQtMessageBoxes : public TMessageBoxes {
public:
    void ShowError(QWidget* parent, const QString& text) override;
    void ShowInfo(QWidget* parent, const QString& text) override;
    bool Confirm(QWidget* parent, const QString& text) override;
    void ShowPlain(QWidget* parent, const QString& text) override;
    void Beep() override;
};
