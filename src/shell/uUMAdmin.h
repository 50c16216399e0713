#pragma once

#include "uUsers.h"

#include <QList>
#include <QWidget>

class QCheckBox;
class QPushButton;
class QStandardItemModel;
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

    bool New() const { return FNew; }
    bool Editing() const { return FEditing; }
    // ID of the list's current row, -1 when there is none.
    int CurrentID() const;

    void tUsersAfterScroll();
    void bnEditClick();
    void bnSaveClick();
    void bnCancelEditClick();
    void bnNewClick();

private:
    void SetEditMode(bool value);
    // Inserts the new user or updates the edited one; gives the row's ID.
    int StoreUser(int editedID);
    // Re-reads the users; the list then has no current row.
    void RefreshUsers();
    // Makes the row of the user with this ID current; false when it is gone.
    bool MoveToID(int id);
    // Focus after a refused save: the name, or the first password field on
    // the administrator's own row, where the name is locked.
    void FocusName();
    // The save after the password rules: duplicate check, store, back to the list.
    void SaveChecked();
    const TUserListRow* CurrentRow() const;

    TMessageBoxes& m_boxes;
    bool FNew = false;
    bool FEditing = false;
    bool m_storedHasPassword = false;   // the row shown has a password hash
    bool m_refreshing = false;          // the list is being refilled: no row fill
    QList<TUserListRow> m_rows;         // the rows of tUsers, in its order
};
