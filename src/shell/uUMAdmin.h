#pragma once

#include "uCaptions.h"
#include "uUsers.h"

#include <QList>
#include <QWidget>

class QCheckBox;
class QPushButton;
class QStandardItemModel;
class TDirectoryEditing;
class TDirectoryGrid;
class TLabeledEdit;
class TMessageBoxes;

// The administrator's users page: the list of every user on the left, the
// selected user's name, password and marks in the middle, Edit, Save, Cancel
// and New on the right. Passwords are stored as hashes, so the password edits
// show a stand-in for a stored password; left untouched, the stored password
// stays.
//
// The main window creates it on its sheet for other pages (filling it) and
// calls InitForm once.
class TfmUMAdmin : public QWidget {
    Q_OBJECT
public:
    TfmUMAdmin(QWidget* parent, TMessageBoxes& boxes);

    ~TfmUMAdmin() override;

    void InitForm();

    TDirectoryGrid* grdNames = nullptr;
    TLabeledEdit* edUsername = nullptr;
    TLabeledEdit* edNewPassword1 = nullptr;
    TLabeledEdit* edNewPassword2 = nullptr;
    QCheckBox* chkAdmin = nullptr;
    QCheckBox* chkActive = nullptr;
    QPushButton* bnEdit = nullptr;
    QPushButton* bnSave = nullptr;
    QPushButton* bnCancelEdit = nullptr;
    QPushButton* bnNew = nullptr;

    // The users as listed; one column, the user name, with the ID under Qt::UserRole.
    QStandardItemModel* tUsers = nullptr;

    bool New() const;
    bool Editing() const;
    // ID of the list's current row, -1 when there is none.
    int CurrentID() const;

    void tUsersAfterScroll();
    void bnEditClick();
    void bnSaveClick();
    void bnCancelEditClick();
    void bnNewClick();

private:
    // The edits and marks show the list's current user.
    void FillFromRow();
    // The password rules; a refusal is told. Otherwise readies the entry
    // that StoreUser writes, its password hashed.
    bool CheckUser(int editedID);
    // Whether another user has the name (its key locked).
    bool UserTaken(int editedID);
    void TellUserTaken();
    // Inserts the new user (-1) or updates the edited one; gives the row's ID.
    int StoreUser(int editedID);
    // Re-reads the users; the list then has no current row.
    void RefreshUsers();
    // The list's row of the user with this ID; -1 when it is gone.
    int RowOfID(int id) const;
    // Focus after a refused save: the name, or the first password field on
    // the administrator's own row, where the name is locked.
    void FocusName();
    const TUserListRow* CurrentRow() const;

    TMessageBoxes& m_boxes;
    TCaptions m_captions;
    TDirectoryEditing* m_editing = nullptr;
    bool m_storedHasPassword = false; // the row shown has a password hash
    bool m_refreshing = false;        // the list is being refilled: no row fill
    QList<TUserListRow> m_rows;       // the rows of tUsers, in its order
    TUserEntry m_entry;               // what the save under way writes
};
