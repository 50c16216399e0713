/*
 * Builds the modal bank-accounts dialog for one payment party. It has a grid of that party's
 * accounts from TAccountsListModel, edits for IBAN, bank name and BIC, an active check box, and
 * edit buttons. As in the party screen, TDirectoryEditing runs the edit cycle through callbacks
 * into this class. The caller sets FAgentID, FAgentName and FAgentType and then calls InitForm,
 * which opens the list. Before the duplicate check, the IBAN key is locked across every party of
 * the type.
 */
#include "uBankAccountsForm.h"

#include "uAgentsData.h"
#include "uBusinessObjects.h"
#include "uDirectoryEditing.h"
#include "uDirectoryGrid.h"
#include "uLabeledEdit.h"
#include "uPageLayout.h"
#include "uReportErrors.h"
#include "uResources.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// BANK_NAME and BANK_CODE hold 50 characters; longer text is not typed.
constexpr int kTextColumnWidth = 50;
} // namespace

TfmBankAccounts::TfmBankAccounts(QWidget* parent, TMessageBoxes& boxes)
    // A fixed dialog box without system menu or close box.
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_boxes(boxes)
    , tblAccounts(new TAccountsListModel(this))
{
    setObjectName(QStringLiteral("fmBankAccounts"));
    setModal(true);
    setFont(QFont(QStringLiteral("Arial"), 8));
    setFixedSize(436, 358);
    BuildLayout();
    // Only the grid is locked during an edit, and no row actions are given: the dialog has no
    // Delete.
    m_editing = new TDirectoryEditing(
        {
            .Screen = this,
            .List = grdNames,
            .Locked = QList<QWidget*>{grdNames},
            .Fields = QList<QWidget*>{edIBAN, edBankName, edBankBIC, chkActive},
            .Edit = bnEdit,
            .Save = bnSave,
            .Cancel = bnCancelEdit,
            .New = bnNew,
        },
        {
            .Fill = [this] { FillFromRow(); },
            .Clear =
                [this] {
                    // A new entry starts out active.
                    edIBAN->clear();
                    edBankName->clear();
                    edBankBIC->clear();
                    chkActive->setChecked(true);
                },
            .Taken = [this](int editedID) { return IBANTaken(editedID); },
            .TellTaken = [this] { TellIBANTaken(); },
            .Store = [this](int editedID) { return StoreAccount(editedID); },
            .Refresh = [this] { tblAccounts->Refresh(); },
            .CurrentID = [this] { return tblAccounts->IDAt(grdNames->CurrentRow()); },
            .RowOfID = [this](int id) { return tblAccounts->RowOfID(id); },
            .ReadRow =
                [this] {
                    // A read failure is reported in a box and returned as false to the editor.
                    return RunReportingErrors(this, m_boxes, TRes::OpReadingAccount,
                                              [this] { tblAccounts->ReadRow(grdNames->CurrentRow()); });
                },
        });

    // A first account saved stays in the edits as it was typed.
    m_editing->SetKeepsFirstEntryAsTyped(true);
    connect(grdNames, &TDirectoryGrid::CurrentRowMoved, this, &TfmBankAccounts::tblAccountsAfterScroll);
    connect(bnEdit, &QPushButton::clicked, this, &TfmBankAccounts::bnEditClick);
    connect(bnSave, &QPushButton::clicked, this, &TfmBankAccounts::bnSaveClick);
    connect(bnCancelEdit, &QPushButton::clicked, this, &TfmBankAccounts::bnCancelEditClick);
    connect(bnNew, &QPushButton::clicked, this, &TfmBankAccounts::bnNewClick);
    // Close accepts the dialog directly, without going through the editor, so an open edit is
    // neither saved nor cancelled by it.
    connect(bnClose, &QPushButton::clicked, this, &QDialog::accept);
}

void TfmBankAccounts::BuildLayout()
{
    lblAgent = new QLabel(this);
    grdNames = new TDirectoryGrid(this);
    grdNames->setModel(tblAccounts);
    edIBAN = m_captions.Add(new TLabeledEdit(this, 22), TRes::AccountsIBAN);
    // The bank name is not registered with m_captions. InitForm sets its label itself, with a
    // colon appended.
    edBankName = new TLabeledEdit(this, kTextColumnWidth);
    edBankBIC = m_captions.Add(new TLabeledEdit(this, kTextColumnWidth), TRes::AccountsBIC);
    // IBAN and BIC drop blanks from pasted text, so an IBAN pasted in groups of four arrives as
    // one run of characters.
    for (TLabeledEdit* code : {edIBAN, edBankBIC})
        code->SetDropsPastedBlanks(true);
    chkActive = m_captions.Add(new QCheckBox(this), TRes::AccountsActive);
    bnEdit = m_captions.Add(new QPushButton(this), TRes::AgentsEdit);
    bnSave = m_captions.Add(new QPushButton(this), TRes::AgentsSave);
    bnCancelEdit = m_captions.Add(new QPushButton(this), TRes::AgentsCancel);
    bnNew = m_captions.Add(new QPushButton(this), TRes::AgentsNew);
    bnClose = m_captions.Add(new QPushButton(this), TRes::AccountsClose);
    // Enter in an edit closes the dialog, like pressing Close.
    bnClose->setDefault(true);
    NameControls({{NAMED(lblAgent)},
                  {NAMED(grdNames)},
                  {NAMED(edIBAN)},
                  {NAMED(edBankName)},
                  {NAMED(edBankBIC)},
                  {NAMED(chkActive)},
                  {NAMED(bnEdit)},
                  {NAMED(bnSave)},
                  {NAMED(bnCancelEdit)},
                  {NAMED(bnNew)},
                  {NAMED(bnClose)}});

    auto* fields = new QFormLayout;
    // Captions above the edits: beside them, the edits that take a whole
    // bank name would leave the captions no room in the dialog's fixed width.
    fields->setRowWrapPolicy(QFormLayout::WrapAllRows);
    for (TLabeledEdit* edit : {edIBAN, edBankName, edBankBIC})
        fields->addRow(edit->EditLabel, edit);
    fields->addRow(chkActive);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {bnEdit, bnSave, bnCancelEdit, bnNew})
        buttons->addWidget(button);
    buttons->addStretch();
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(bnClose);

    auto* layout = new QGridLayout(this);
    layout->addWidget(lblAgent, 0, 0, 1, 2);
    layout->addWidget(grdNames, 1, 0, 1, 2);
    layout->addLayout(fields, 2, 0);
    layout->addLayout(buttons, 2, 1);
    layout->addLayout(bottom, 3, 0, 1, 2);
    layout->setRowStretch(1, 1);
    layout->setColumnStretch(0, 1);

    SetTabOrderChain(
        {grdNames, edIBAN, edBankName, edBankBIC, chkActive, bnEdit, bnSave, bnCancelEdit, bnNew, bnClose});
}

void TfmBankAccounts::InitForm()
{
    setWindowTitle(ResStr(TRes::AccountsCaption));
    m_captions.Show();
    edBankName->EditLabel->setText(ResStr(TRes::AccountsBankName) + QLatin1Char(':'));
    // Any other type leaves the heading label as it was.
    if (FAgentType == TAgentType::Sender)
        lblAgent->setText(QStringLiteral("Сметки (подател) на ") + FAgentName);
    else if (FAgentType == TAgentType::Recipient)
        lblAgent->setText(QStringLiteral("Сметки (получател) на ") + FAgentName);

    tblAccounts->Open(FAgentID);
    const int iban = tblAccounts->Column("IBAN");
    const int bankName = tblAccounts->Column("BANK_NAME");
    tblAccounts->setHeaderData(iban, Qt::Horizontal, QStringLiteral("IBAN"));
    tblAccounts->setHeaderData(bankName, Qt::Horizontal, ResStr(TRes::AccountsBankName));
    grdNames->ShowColumns({iban, bankName});
    grdNames->MoveTo(0);
}

void TfmBankAccounts::tblAccountsAfterScroll()
{
    m_editing->RowMoved();
}

void TfmBankAccounts::FillFromRow()
{
    const int row = grdNames->CurrentRow();
    edIBAN->setText(tblAccounts->TextAt(row, "IBAN"));
    edBankName->setText(tblAccounts->TextAt(row, "BANK_NAME"));
    edBankBIC->setText(tblAccounts->TextAt(row, "BANK_CODE"));
    // STATUS 0 counts as active. With no current row (row < 0) the box is cleared.
    chkActive->setChecked(row >= 0 && tblAccounts->IntAt(row, "STATUS") == 0);
}

void TfmBankAccounts::bnEditClick()
{
    m_editing->Edit();
}

void TfmBankAccounts::bnNewClick()
{
    m_editing->NewEntry();
}

void TfmBankAccounts::bnCancelEditClick()
{
    m_editing->Cancel();
}

void TfmBankAccounts::bnSaveClick()
{
    RunStoringReportingErrors(this, m_boxes, TRes::OpSavingAccount, bnSave, [this] { m_editing->Save(); });
}

bool TfmBankAccounts::IBANTaken(int editedID)
{
    // The check and the lock use the trimmed, upper-cased IBAN, while StoreAccount keeps the typed
    // case.
    const QString iban = TrimText(edIBAN->text()).toUpper();
    // The check looks across every party of the type: its lock holds the
    // IBAN among them, not only this party's.
    LockAccountKey(FAgentType, FAgentID, iban);
    // Only the first holder is compared below. An edited account passes when that holder is this
    // party.
    const QList<int> holders = qCheckIBAN(iban, FAgentType);
    // A new account may take no IBAN that is held; an edited one only one
    // that this party holds.
    return editedID < 0 ? !holders.isEmpty() : (!holders.isEmpty() && holders.first() != FAgentID);
}

void TfmBankAccounts::TellIBANTaken()
{
    // Focus goes back to the IBAN so it can be corrected.
    m_boxes.ShowError(this, ResStr(TRes::AccountsIBANExists));
    edIBAN->setFocus();
}

int TfmBankAccounts::StoreAccount(int editedID)
{
    TAccountFields fields;
    fields.IBAN = TrimText(edIBAN->text()); // stored in the case typed
    fields.BankName = TrimText(edBankName->text());
    fields.BankCode = TrimText(edBankBIC->text());
    fields.Active = chkActive->isChecked();
    // A negative editedID inserts the account under FAgentID and returns its new ID. Otherwise the
    // account is updated in place.
    if (editedID < 0)
        return InsertAccount(FAgentID, fields);
    UpdateAccount(editedID, fields);
    return editedID;
}
