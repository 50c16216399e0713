#pragma once

#include "uCodes.h"

#include <QFrame>

class QAction;
class TActionButton;

// The button strip that the main window docks under every document page:
// Save, Print, Edit and Cancel, each showing and running one action of the
// main window.
class TfmControls : public QFrame {
    Q_OBJECT
public:
    explicit TfmControls(QWidget* parent = nullptr);

    TActionButton* bnPrint;
    TActionButton* bnEdit;
    TActionButton* bnSave;
    TActionButton* bnCancel;
    // Document type of the page the strip serves.
    TReportType FormType = TReportType::None;

    // Binds the four buttons to acSaveForm, acPrintForm, acEditForm and
    // acCancelFormEdit.
    void BindActions(QAction* save, QAction* print, QAction* edit, QAction* cancel);
};
