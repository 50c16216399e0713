/*
 * Builds the directory screen for payment parties. A type combo box sits over a grid filled from
 * TAgentsListModel, with edits for the current row and a column of buttons beside them.
 * TDirectoryEditing runs the edit, save, cancel and new cycle; it reaches this screen through the
 * widgets and callbacks given in the constructor, and most button slots only forward to it. A type
 * change reopens the model for that type at row 0, and each grid move calls RowMoved so the editor
 * can refill the edits. FAgentID follows the row shown and is handed to the accounts dialog that
 * Accounts opens.
 */
#include "uAgentsFrame.h"

#include "uAgentsData.h"
#include "uBankAccountsForm.h"
#include "uBusinessObjects.h"
#include "uDirectoryEditing.h"
#include "uDirectoryGrid.h"
#include "uEditRules.h"
#include "uLabeledEdit.h"
#include "uPageLayout.h"
#include "uReportErrors.h"
#include "uResources.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {
// AGENT_NAME and AGENT_ADDRESS hold 50 characters; longer text is not typed.
constexpr int kTextColumnWidth = 50;
} // namespace

TfrmAgents::TfrmAgents(QWidget* parent, TMessageBoxes& boxes)
    : QWidget(parent)
    , m_boxes(boxes)
    , tblAgents(new TAgentsListModel(this))
{
    setObjectName(QStringLiteral("frmAgents"));
    setFont(QFont(QStringLiteral("Arial"), 8));
    resize(525, 498);
    BuildLayout();
    // Locked holds the widgets that must not move the current party while an edit is open: the
    // grid and the type list. RowActions are the buttons that act on a selected row. The callbacks
    // are the editor's only access to this screen's fields and model, so a new field has to be
    // added both to Fields and to Fill, Clear and Store.
    m_editing = new TDirectoryEditing(
        {
            .Screen = this,
            .List = grdNames,
            .Locked = QList<QWidget*>{grdNames, cbAgentType},
            .Fields = QList<QWidget*>{edName, edBulstat, edEGN, edLNC, edAddress},
            .Edit = bnEdit,
            .Save = bnSave,
            .Cancel = bnCancel,
            .New = bnNew,
            .RowActions = {bnDelete, bnAccounts},
        },
        {
            .Fill = [this] { FillFromRow(); },
            .Clear =
                [this] {
                    // Clear empties the five edits but leaves FAgentID alone; bnNewClick resets
                    // that to -1 itself.
                    for (TLabeledEdit* edit : {edName, edBulstat, edEGN, edAddress, edLNC})
                        edit->clear();
                },
            .Taken = [this](int editedID) { return NameTaken(editedID); },
            .TellTaken = [this] { TellNameTaken(); },
            .Store = [this](int editedID) { return StoreAgent(editedID); },
            .Refresh = [this] { tblAgents->Refresh(); },
            .CurrentID = [this] { return tblAgents->IDAt(grdNames->CurrentRow()); },
            .RowOfID = [this](int id) { return tblAgents->RowOfID(id); },
            .EditModeChanged = [this](bool editing) { bnDelete->setEnabled(!editing && tblAgents->rowCount() > 0); },
            .ReadRow =
                [this] {
                    // A store failure is shown in a message box and turned into false instead of
                    // an exception. The result tells the editor whether the row could be read.
                    return RunReportingErrors(this, m_boxes, TRes::OpReadingAgent,
                                              [this] { tblAgents->ReadRow(grdNames->CurrentRow()); });
                },
        });

    // A type change reloads the list. InitForm fills the combo box under a QSignalBlocker, so this
    // does not fire while the items are being added.
    connect(cbAgentType, &QComboBox::currentIndexChanged, this, [this] { cbAgentTypeChange(); });
    connect(grdNames, &TDirectoryGrid::CurrentRowMoved, this, &TfrmAgents::tblAgentsAfterScroll);
    connect(bnEdit, &QPushButton::clicked, this, &TfrmAgents::bnEditClick);
    connect(bnSave, &QPushButton::clicked, this, &TfrmAgents::bnSaveClick);
    connect(bnCancel, &QPushButton::clicked, this, &TfrmAgents::bnCancelClick);
    connect(bnNew, &QPushButton::clicked, this, &TfrmAgents::bnNewClick);
    connect(bnDelete, &QPushButton::clicked, this, &TfrmAgents::bnDeleteClick);
    connect(bnAccounts, &QPushButton::clicked, this, &TfrmAgents::bnAccountsClick);
}

void TfrmAgents::BuildLayout()
{
    // m_captions.Add returns the widget it is given, so each control is created and registered for
    // its caption in one step. The captions appear only when InitForm calls Show.
    lblAgentType = m_captions.Add(new QLabel(this), TRes::AgentsType);
    cbAgentType = new QComboBox(this);
    cbAgentType->setEditable(false);
    lblAgentType->setBuddy(cbAgentType);
    grdNames = new TDirectoryGrid(this);
    grdNames->setModel(tblAgents);
    // The width arguments cap typing: 50 for name and address, 13 for BULSTAT, 10 for EGN and LNC.
    edName = m_captions.Add(new TLabeledEdit(this, kTextColumnWidth), TRes::AgentsName);
    edBulstat = m_captions.Add(new TLabeledEdit(this, 13), TRes::AgentsBulstat);
    edEGN = m_captions.Add(new TLabeledEdit(this, 10), TRes::AgentsEGN);
    lblEGN = edEGN->EditLabel;
    edAddress = m_captions.Add(new TLabeledEdit(this, kTextColumnWidth), TRes::AgentsAddress);
    edLNC = m_captions.Add(new TLabeledEdit(this, 10), TRes::AgentsLNC);
    lblLNC = edLNC->EditLabel;
    // Only EGN and LNC are held to digits; BULSTAT takes any character.
    TEditRules::Of(edEGN)->SetDigitsOnly(true);
    TEditRules::Of(edLNC)->SetDigitsOnly(true);
    bnEdit = m_captions.Add(new QPushButton(this), TRes::AgentsEdit);
    bnSave = m_captions.Add(new QPushButton(this), TRes::AgentsSave);
    bnCancel = m_captions.Add(new QPushButton(this), TRes::AgentsCancel);
    bnNew = m_captions.Add(new QPushButton(this), TRes::AgentsNew);
    bnDelete = m_captions.Add(new QPushButton(this), TRes::SearchDelete);
    bnAccounts = m_captions.Add(new QPushButton(this), TRes::AgentsAccounts);
    NameControls({{NAMED(lblAgentType)},
                  {NAMED(cbAgentType)},
                  {NAMED(grdNames)},
                  {NAMED(edName)},
                  {NAMED(edBulstat)},
                  {NAMED(edEGN)},
                  {NAMED(lblEGN)},
                  {NAMED(edAddress)},
                  {NAMED(edLNC)},
                  {NAMED(lblLNC)},
                  {NAMED(bnEdit)},
                  {NAMED(bnSave)},
                  {NAMED(bnCancel)},
                  {NAMED(bnNew)},
                  {NAMED(bnDelete)},
                  {NAMED(bnAccounts)}});

    // The left column holds the type list, then the grid taking all spare height (stretch 1), then
    // the five labelled edits. The right column holds the buttons, pushed to the top by a stretch.
    auto* left = new QVBoxLayout;
    left->addWidget(lblAgentType);
    left->addWidget(cbAgentType);
    left->addWidget(grdNames, 1);
    auto* fields = new QFormLayout;
    for (TLabeledEdit* edit : {edName, edBulstat, edEGN, edAddress, edLNC})
        fields->addRow(edit->EditLabel, edit);
    left->addLayout(fields);

    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {bnEdit, bnSave, bnCancel, bnNew, bnDelete, bnAccounts})
        buttons->addWidget(button);
    buttons->addStretch();

    auto* layout = new QGridLayout(this);
    layout->addLayout(left, 0, 0);
    layout->addLayout(buttons, 0, 1);
    // Only column 0 grows, so the buttons keep their width when the screen is resized.
    layout->setColumnStretch(0, 1);

    SetTabOrderChain({cbAgentType, grdNames, edName, edBulstat, edEGN, edAddress, edLNC, bnEdit, bnSave, bnCancel,
                      bnNew, bnDelete, bnAccounts});
}

void TfrmAgents::InitForm()
{
    m_captions.Show();

    {
        // Without the blocker, clear() and addItem would fire cbAgentTypeChange on a half-built
        // list. Here the list is loaded once, below, inside error reporting.
        const QSignalBlocker quiet(cbAgentType);
        cbAgentType->clear();
        // Each item carries its type's code as data, which SelectedType maps back with
        // AgentTypeOfCode.
        cbAgentType->addItem(ResStr(TRes::AgentsTypeSender), CodeOf(TAgentType::Sender));
        cbAgentType->addItem(ResStr(TRes::AgentsTypeRecipient), CodeOf(TAgentType::Recipient));
        cbAgentType->setCurrentIndex(0);
    }
    RunReportingErrors(this, m_boxes, TRes::OpListingAgents, [this] {
        ApplyTypeFilter();
        // Only InitForm sets this caption; ApplyTypeFilter runs again on every type change without
        // setting it.
        tblAgents->setHeaderData(tblAgents->Column("AGENT_NAME"), Qt::Horizontal, ResStr(TRes::AgentsColName));
    });
}

TAgentType TfrmAgents::SelectedType() const
{
    // Index -1 (no item) gives None. Otherwise the item's stored code is used; for example, the
    // second item gives Recipient.
    return cbAgentType->currentIndex() < 0 ? TAgentType::None : AgentTypeOfCode(cbAgentType->currentData().toInt());
}

void TfrmAgents::cbAgentTypeChange()
{
    RunReportingErrors(this, m_boxes, TRes::OpListingAgents, [this] { ApplyTypeFilter(); });
}

void TfrmAgents::ApplyTypeFilter()
{
    // An empty combo box leaves the list as it is instead of opening it for None.
    if (cbAgentType->currentIndex() < 0)
        return;
    // Every call reopens the model, shows only the name column and goes to row 0. This is why the
    // list returns to its first row after a delete.
    tblAgents->Open(SelectedType());
    grdNames->ShowColumns({tblAgents->Column("AGENT_NAME")});
    grdNames->MoveTo(0);
}

void TfrmAgents::tblAgentsAfterScroll()
{
    m_editing->RowMoved();
}

void TfrmAgents::FillFromRow()
{
    const int row = grdNames->CurrentRow();
    edName->setText(tblAgents->TextAt(row, "AGENT_NAME"));
    edBulstat->setText(tblAgents->TextAt(row, "AGENT_BULSTAT"));
    edEGN->setText(tblAgents->TextAt(row, "AGENT_EGN"));
    edLNC->setText(tblAgents->TextAt(row, "AGENT_LNC"));
    edAddress->setText(tblAgents->TextAt(row, "AGENT_ADDRESS"));
    // When the grid is past its last row, Accounts is disabled and FAgentID keeps the ID of the
    // last party shown.
    if (grdNames->AtEnd()) {
        bnAccounts->setEnabled(false);
    } else {
        // FAgentID is what bnAccountsClick passes to the dialog, so it must follow the row in the
        // edits.
        FAgentID = tblAgents->IDAt(row);
        bnAccounts->setEnabled(true);
    }
}

void TfrmAgents::bnEditClick()
{
    // The type list is locked with the list: the party keeps its type, so
    // the directory cannot change under the edit.
    m_editing->Edit();
    // Accounts stays off while the edit is open; the next FillFromRow turns it back on.
    bnAccounts->setEnabled(false);
}

void TfrmAgents::bnNewClick()
{
    // With -1, no accounts dialog can be opened for the previous party while the new entry is
    // typed.
    FAgentID = -1;
    m_editing->NewEntry();
    bnAccounts->setEnabled(false);
}

void TfrmAgents::bnCancelClick()
{
    m_editing->Cancel();
}

void TfrmAgents::bnSaveClick()
{
    RunStoringReportingErrors(this, m_boxes, TRes::OpSavingAgent, bnSave, [this] { m_editing->Save(); });
}

bool TfrmAgents::NameTaken(int editedID)
{
    // The name is trimmed before the check, just as StoreAgent trims it before storing. So " North
    // " and "North" collide.
    return AgentNameTaken(SelectedType(), TrimText(edName->text()), editedID);
}

void TfrmAgents::TellNameTaken()
{
    // Any type other than Sender gets the recipient message. Focus returns to the name so it can
    // be corrected.
    m_boxes.ShowError(this,
                      ResStr(SelectedType() == TAgentType::Sender ? TRes::AgentsSenderExists
                                                                  : TRes::AgentsRecipientExists));
    edName->setFocus();
}

int TfrmAgents::StoreAgent(int editedID)
{
    TAgentFields fields;
    fields.Name = TrimText(edName->text());
    fields.Address = TrimText(edAddress->text());
    fields.Bulstat = TrimText(edBulstat->text());
    fields.EGN = TrimText(edEGN->text());
    fields.LNC = TrimText(edLNC->text());
    // A negative editedID inserts the party under the chosen type and returns the new ID.
    // Otherwise the row is updated in place and keeps its type.
    if (editedID < 0)
        return InsertAgent(SelectedType(), fields);
    UpdateAgent(editedID, fields);
    return editedID;
}

void TfrmAgents::bnDeleteClick()
{
    const int id = tblAgents->IDAt(grdNames->CurrentRow());
    // Only a non-negative ID is offered for deletion, so an empty list asks nothing.
    if (id >= 0 && m_boxes.Confirm(this, ResStr(TRes::SearchConfirmDelete))) {
        // The delete and the reload share one reporting call. A failed delete skips the reload and
        // is reported under OpDeletingAgent.
        RunStoringReportingErrors(this, m_boxes, TRes::OpDeletingAgent, bnDelete, [this, id] {
            DeleteAgent(id);
            ApplyTypeFilter();
        });
    }
    update();
}

void TfrmAgents::bnAccountsClick()
{
    // A dialog for this one showing; it goes when it is closed.
    QPointer<TfmBankAccounts> dialog = new TfmBankAccounts(this, m_boxes);
    // The guard deletes the dialog on every way out, also when InitForm fails and exec never runs.
    // If the dialog is already gone, QPointer gives null and the delete does nothing.
    const auto release = qScopeGuard([&dialog] { delete dialog.data(); });
    // These three must be set before InitForm, which uses them to open the account list and word
    // the caption.
    dialog->FAgentID = FAgentID;
    dialog->FAgentName = edName->text();
    dialog->FAgentType = SelectedType();
    if (RunReportingErrors(this, m_boxes, TRes::OpListingAccounts, [&] { dialog->InitForm(); }))
        dialog->exec();
}
