/*
 * User administration page: a one-column list of user names beside fields for the name, two
 * password entries and the admin and active marks. TDirectoryEditing drives the edit, save, cancel
 * and new cycle through the callbacks built in the constructor. Fill and Clear set the fields, and
 * Check validates them and builds m_entry. Taken and Store read that m_entry, so they rely on
 * Check having filled it for the same save. m_rows runs parallel to the rows of tUsers, each item
 * carrying its user ID under kIDRole, and m_refreshing keeps a rebuild of the list from counting
 * as a row move.
 */
#include "uUMAdmin.h"

#include "MessageBoxes.h"
#include "PasswordHash.h"
#include "uBusinessObjects.h"
#include "uDirectoryEditing.h"
#include "uDirectoryGrid.h"
#include "uKeyFilters.h"
#include "uLabeledEdit.h"
#include "uPageLayout.h"
#include "uReportErrors.h"
#include "uResources.h"
#include "uUMSimple.h"
#include "uUsers.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// What the password edits show for a stored password. Only the hash is
// stored, so this is no password: a save keeps the stored hash unless one
// of the two edits was typed into.
const QString kStoredPassword = QStringLiteral("********");

// USERNAME holds 50 characters; a longer name cannot be typed.
constexpr int kUserNameLength = 50;

// Each list item keeps its user's ID under this role, beside the displayed name.
constexpr int kIDRole = Qt::UserRole;

} // namespace

TfmUMAdmin::TfmUMAdmin(QWidget* parent, TMessageBoxes& boxes)
    : QWidget(parent)
    , m_boxes(boxes)
{
    setObjectName(QStringLiteral("fmUMAdmin"));
    setFont(QFont(QStringLiteral("Arial"), 8));
    resize(495, 271);

    // One column and no rows; RefreshUsers fills it.
    tUsers = new QStandardItemModel(0, 1, this);
    grdNames = new TDirectoryGrid(this);
    grdNames->setModel(tUsers);
    grdNames->horizontalHeader()->setStretchLastSection(true);
    // While RefreshUsers rebuilds the model, the current row passes through invalid indexes;
    // m_refreshing drops those moves so the editing state is not reset partway through.
    connect(grdNames, &TDirectoryGrid::CurrentRowMoved, this, [this] {
        if (!m_refreshing)
            tUsersAfterScroll();
    });

    // Only the name edit gets the length limit; the password edits have none.
    edUsername = m_captions.Add(new TLabeledEdit(this, kUserNameLength), TRes::UsersUser);
    edNewPassword1 = m_captions.Add(new TLabeledEdit(this), TRes::UsersNewPassword1);
    edNewPassword2 = m_captions.Add(new TLabeledEdit(this), TRes::UsersNewPassword2);
    SetPasswordEcho(edNewPassword1);
    SetPasswordEcho(edNewPassword2);
    chkAdmin = m_captions.Add(new QCheckBox(this), TRes::UsersAdmin);
    chkActive = m_captions.Add(new QCheckBox(this), TRes::UsersActive);

    bnEdit = m_captions.Add(new QPushButton(this), TRes::AgentsEdit);
    bnSave = m_captions.Add(new QPushButton(this), TRes::AgentsSave);
    bnCancelEdit = m_captions.Add(new QPushButton(this), TRes::AgentsCancel);
    bnNew = m_captions.Add(new QPushButton(this), TRes::AgentsNew);
    connect(bnEdit, &QPushButton::clicked, this, &TfmUMAdmin::bnEditClick);
    connect(bnSave, &QPushButton::clicked, this, &TfmUMAdmin::bnSaveClick);
    connect(bnCancelEdit, &QPushButton::clicked, this, &TfmUMAdmin::bnCancelEditClick);
    connect(bnNew, &QPushButton::clicked, this, &TfmUMAdmin::bnNewClick);

    auto* fields = new QVBoxLayout;
    for (TLabeledEdit* edit : {edUsername, edNewPassword1, edNewPassword2}) {
        fields->addWidget(edit->EditLabel);
        fields->addWidget(edit);
        fields->addSpacing(4);
    }
    fields->addWidget(chkAdmin);
    fields->addWidget(chkActive);
    fields->addStretch();
    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {bnEdit, bnSave, bnCancelEdit, bnNew})
        buttons->addWidget(button);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(grdNames, 1);
    layout->addLayout(fields, 1);
    layout->addLayout(buttons);

    NameControls({{NAMED(grdNames)},
                  {NAMED(edUsername)},
                  {NAMED(edNewPassword1)},
                  {NAMED(edNewPassword2)},
                  {NAMED(chkAdmin)},
                  {NAMED(chkActive)},
                  {NAMED(bnEdit)},
                  {NAMED(bnSave)},
                  {NAMED(bnCancelEdit)},
                  {NAMED(bnNew)}});
    SetTabOrderChain({grdNames, edUsername, edNewPassword1, edNewPassword2, chkAdmin, chkActive, bnEdit, bnSave,
                      bnCancelEdit, bnNew});

    (new TEnterAsTab(this))->InstallOn(this);

    m_editing = new TDirectoryEditing(
        {
            .Screen = this,
            .List = grdNames,
            .Locked = QList<QWidget*>{grdNames},
            .Fields = QList<QWidget*>{edUsername, edNewPassword1, edNewPassword2, chkAdmin, chkActive},
            .Edit = bnEdit,
            .Save = bnSave,
            .Cancel = bnCancelEdit,
            .New = bnNew,
        },
        {
            .Fill = [this] { FillFromRow(); },
            .Clear =
                [this] {
                    // Clear readies the fields for a new user: a blank name and passwords, active
                    // checked and admin unchecked.
                    edUsername->clear();
                    edNewPassword1->clear();
                    edNewPassword2->clear();
                    chkActive->setChecked(true);
                    chkAdmin->setChecked(false);
                },
            .Taken = [this](int editedID) { return UserTaken(editedID); },
            .TellTaken = [this] { TellUserTaken(); },
            .Store = [this](int editedID) { return StoreUser(editedID); },
            .Refresh = [this] { RefreshUsers(); },
            .CurrentID = [this] { return CurrentID(); },
            .RowOfID = [this](int id) { return RowOfID(id); },
            .Check = [this](int editedID) { return CheckUser(editedID); },
        });
}

TfmUMAdmin::~TfmUMAdmin()
{
    // The children outlive this part of the page: their last signals (a
    // field's focus leaving as the window closes) must not reach it.
    for (QObject* child : findChildren<QObject*>())
        child->disconnect(this);
}

void TfmUMAdmin::InitForm()
{
    // The header caption is set here, together with the other captions, rather than in the
    // constructor.
    tUsers->setHorizontalHeaderLabels({ResStr(TRes::UsersColUser)});
    m_captions.Show();

    RunReportingErrors(this, m_boxes, TRes::OpListingUsers, [this] { RefreshUsers(); });
    // Standing on row 0 fires CurrentRowMoved and so tUsersAfterScroll; an empty list has no row
    // to move to, so the fields are updated by a direct call.
    if (tUsers->rowCount() > 0)
        grdNames->setCurrentIndex(tUsers->index(0, 0));
    else
        tUsersAfterScroll();
}

bool TfmUMAdmin::New() const
{
    return m_editing->New();
}

bool TfmUMAdmin::Editing() const
{
    return m_editing->Editing();
}

int TfmUMAdmin::CurrentID() const
{
    const QModelIndex current = grdNames->currentIndex();
    // Returns -1 when the list has no current row; otherwise the ID is read from column 0 of that
    // row.
    return current.isValid() ? tUsers->item(current.row())->data(kIDRole).toInt() : -1;
}

const TUserListRow* TfmUMAdmin::CurrentRow() const
{
    const QModelIndex current = grdNames->currentIndex();
    // The model row indexes m_rows directly, because RefreshUsers builds both lists in the same
    // order.
    return current.isValid() ? &m_rows.at(current.row()) : nullptr;
}

void TfmUMAdmin::RefreshUsers()
{
    // The list is read before the model is touched, so a failed read leaves the previous rows,
    // m_rows and m_refreshing as they were.
    QList<TUserListRow> rows = ListUsers();
    m_refreshing = true;
    // The current index is cleared both before the rows are removed and after the new ones are
    // added, so the list ends with no current row and the caller chooses where it stands.
    grdNames->setCurrentIndex(QModelIndex());
    tUsers->removeRows(0, tUsers->rowCount());
    m_rows = std::move(rows);
    for (const TUserListRow& row : std::as_const(m_rows)) {
        auto* item = new QStandardItem(row.UserName);
        item->setData(row.ID, kIDRole);
        tUsers->appendRow(item);
    }
    grdNames->setCurrentIndex(QModelIndex());
    m_refreshing = false;
}

int TfmUMAdmin::RowOfID(int id) const
{
    // A linear search over m_rows; it returns -1 when no listed user has the ID.
    for (int row = 0; row < m_rows.size(); ++row)
        if (m_rows.at(row).ID == id)
            return row;
    return -1;
}

void TfmUMAdmin::tUsersAfterScroll()
{
    m_editing->RowMoved();
}

void TfmUMAdmin::FillFromRow()
{
    const TUserListRow* row = CurrentRow();
    m_storedHasPassword = row && row->HasPassword;
    edUsername->setText(row ? row->UserName : QString());
    // A user without a stored password has to be given one before a save.
    const QString password = m_storedHasPassword ? kStoredPassword : QString();
    edNewPassword1->setText(password);
    edNewPassword2->setText(password);
    chkAdmin->setChecked(row && row->Role == TUserRole::Admin);
    // Only a stored Active of exactly 1 checks the box; any other value shows it unchecked.
    chkActive->setChecked(row && row->Active == 1);
}

void TfmUMAdmin::bnEditClick()
{
    m_editing->Edit();
    // An exact text comparison of the name loaded by Edit with CurrentUserName decides whether
    // this is the signed-in administrator's own row.
    if (edUsername->text() == CurrentUserName) {
        // The administrator's own row: nobody renames himself, takes his own
        // administrator mark away or deactivates himself.
        chkAdmin->setEnabled(false);
        chkActive->setEnabled(false);
        edUsername->setEnabled(false);
        // The name edit is disabled on this row, so focus goes to the first password edit.
        edNewPassword1->setFocus();
    }
}

void TfmUMAdmin::bnNewClick()
{
    m_editing->NewEntry();
}

void TfmUMAdmin::bnCancelEditClick()
{
    m_editing->Cancel();
}

void TfmUMAdmin::bnSaveClick()
{
    // A failure of the store leaves the page in edit mode with the typed
    // values, like a refused save.
    RunStoringReportingErrors(this, m_boxes, TRes::OpSavingUser, bnSave, [this] { m_editing->Save(); });
}

bool TfmUMAdmin::CheckUser(int editedID)
{
    // A password problem stops the check before m_entry is touched, so the entry from an earlier
    // check stays as it was.
    if (const std::optional<TRes> problem = NewPasswordProblem(edNewPassword1->text(), edNewPassword2->text())) {
        m_boxes.ShowError(this, ResStr(*problem));
        return false;
    }
    TUserEntry entry;
    entry.UserName = TrimText(edUsername->text());
    // The stand-in of a stored password is no password: untouched, the
    // stored hash stays. Hashed here, before the save's transaction, so that
    // no other clerk waits for it.
    if (editedID < 0 || edNewPassword1->isModified() || edNewPassword2->isModified() || !m_storedHasPassword)
        entry.PasswordHash = HashPassword(TrimText(edNewPassword1->text()));
    // The administrator's own row (its box locked) keeps a mark that logs in,
    // whatever value another writer stored for it: nobody deactivates himself.
    const TUserListRow* stored = editedID < 0 ? nullptr : CurrentRow();
    entry.Active = stored && !chkActive->isEnabled() ? stored->Active != 0 : chkActive->isChecked();
    entry.Role = chkAdmin->isChecked() ? TUserRole::Admin : TUserRole::User;
    m_entry = std::move(entry);
    return true;
}

bool TfmUMAdmin::UserTaken(int editedID)
{
    // The trimmed name from CheckUser is tested, together with the edited ID, which is -1 for a
    // new user.
    return UserNameTaken(m_entry.UserName, editedID);
}

void TfmUMAdmin::TellUserTaken()
{
    m_boxes.ShowError(this, ResStr(TRes::UsersUserExists));
    FocusName();
}

int TfmUMAdmin::StoreUser(int editedID)
{
    // A new user takes the ID InsertUser returns; an update keeps the edited ID. Either way, the
    // returned ID is the one RowOfID can look up after the refresh.
    if (editedID < 0)
        return InsertUser(m_entry);
    UpdateUser(editedID, m_entry);
    return editedID;
}

void TfmUMAdmin::FocusName()
{
    // Falls back to the first password edit when the name edit is locked on the administrator's
    // own row.
    if (edUsername->isEnabled())
        edUsername->setFocus();
    else
        edNewPassword1->setFocus();
}
