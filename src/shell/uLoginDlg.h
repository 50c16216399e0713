#pragma once

#include "uCaptions.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// The login dialog: user name and password, OK and Cancel. The start-up
// shows it modally, up to three times, and reads the two texts as typed.
class TfmLoginDlg : public QDialog {
    Q_OBJECT
public:
    explicit TfmLoginDlg(QWidget* parent = nullptr);

    QLabel* lblUsername = nullptr;
    QLabel* lblPassword = nullptr;
    QLineEdit* edUserName = nullptr;
    QLineEdit* edPassword = nullptr;
    QPushButton* bnOK = nullptr;
    QPushButton* bnCancel = nullptr;

private:
    void FormCreate();

    TCaptions m_captions;
};
