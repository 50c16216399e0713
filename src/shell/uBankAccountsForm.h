#pragma once

#include "uCaptions.h"
#include "uCodes.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QLabel;
class QPushButton;
class TAccountsListModel;
class TDirectoryEditing;
class TDirectoryGrid;
class TLabeledEdit;
class TMessageBoxes;

// The bank accounts of one payment party, active or not: listed, added and
// edited one at a time; an IBAN that another party of the same type holds is
// refused. The caller sets the three fields, calls InitForm and shows it
// modally; Close drops whatever was not saved.
class TfmBankAccounts : public QDialog {
    Q_OBJECT
public:
    TfmBankAccounts(QWidget* parent, TMessageBoxes& boxes);

    // Set by the caller before InitForm.
    int FAgentID = -1;
    QString FAgentName; // only for the title
    TAgentType FAgentType = TAgentType::None;

    // Captions, the title and the party's accounts.
    void InitForm();

    QLabel* lblAgent = nullptr;
    TDirectoryGrid* grdNames = nullptr;
    TLabeledEdit* edIBAN = nullptr;
    TLabeledEdit* edBankName = nullptr;
    TLabeledEdit* edBankBIC = nullptr;
    QCheckBox* chkActive = nullptr;
    QPushButton* bnEdit = nullptr;
    QPushButton* bnSave = nullptr;
    QPushButton* bnCancelEdit = nullptr;
    QPushButton* bnNew = nullptr;
    QPushButton* bnClose = nullptr;

    // The row fill: the edits show the current account unless an edit is
    // going on.
    void tblAccountsAfterScroll();
    void bnEditClick();
    void bnSaveClick();
    void bnCancelEditClick();
    void bnNewClick();

private:
    void BuildLayout();
    // The edits show the list's current account.
    void FillFromRow();
    // Whether the IBAN is held where it may not be (the party's key locked).
    bool IBANTaken(int editedID);
    void TellIBANTaken();
    // Writes the edits into a new (-1) or the edited row; gives the row's ID.
    int StoreAccount(int editedID);

    TMessageBoxes& m_boxes;
    TCaptions m_captions;
    TAccountsListModel* tblAccounts = nullptr;
    TDirectoryEditing* m_editing = nullptr;
};
