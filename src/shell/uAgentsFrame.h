#pragma once

#include "uCaptions.h"
#include "uCodes.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class TAgentsListModel;
class TDirectoryEditing;
class TDirectoryGrid;
class TLabeledEdit;
class TMessageBoxes;

// The directory of payment parties: senders and recipients apart, the live
// parties of the chosen type listed by name, one edited at a time; Accounts
// opens the bank accounts of the party shown. The main window hosts it on its
// other-pages sheet and calls InitForm once.
class TfrmAgents : public QWidget {
    Q_OBJECT
public:
    TfrmAgents(QWidget* parent, TMessageBoxes& boxes);

    // Captions, the type list, and the list of the first type.
    void InitForm();

    QLabel* lblAgentType = nullptr;
    QComboBox* cbAgentType = nullptr;
    TDirectoryGrid* grdNames = nullptr;
    TLabeledEdit* edName = nullptr;
    TLabeledEdit* edBulstat = nullptr;
    TLabeledEdit* edEGN = nullptr;
    QLabel* lblEGN = nullptr;
    TLabeledEdit* edAddress = nullptr;
    TLabeledEdit* edLNC = nullptr;
    QLabel* lblLNC = nullptr;
    QPushButton* bnEdit = nullptr;
    QPushButton* bnSave = nullptr;
    QPushButton* bnCancel = nullptr;
    QPushButton* bnNew = nullptr;
    QPushButton* bnDelete = nullptr;
    QPushButton* bnAccounts = nullptr;

    void cbAgentTypeChange();
    // The row fill: the edits show the current row unless an edit is going on.
    void tblAgentsAfterScroll();
    void bnEditClick();
    void bnSaveClick();
    void bnCancelClick();
    void bnNewClick();
    void bnDeleteClick();
    void bnAccountsClick();

private:
    void BuildLayout();
    // The edits show the list's current row.
    void FillFromRow();
    // Whether another party of the type has the name (its key locked).
    bool NameTaken(int editedID);
    void TellNameTaken();
    // Writes the edits into a new (-1) or the edited row; gives the row's ID.
    int StoreAgent(int editedID);
    void ApplyTypeFilter();
    // The code of the chosen type, 0 when none is chosen.
    TAgentType SelectedType() const;

    TMessageBoxes& m_boxes;
    TCaptions m_captions;
    TAgentsListModel* tblAgents = nullptr;
    TDirectoryEditing* m_editing = nullptr;
    int FAgentID = -1;
};
