/*
 * Builds the party selection dialog and turns the rows it ends on into a payment agent with its
 * account. Choose creates the dialog, sets the party type, runs InitForm to load every live party,
 * applies the preset name, runs the dialog modally and copies the rows the two grids stand on.
 * Each filter edit reselects the party list by its own column. A change of current party row runs
 * tblAgentsAfterScroll, which reloads the account list for that party. MakeAgent then copies the
 * chosen rows' fields into a TPaymentAgent and its TBankAccount.
 */
#include "uSelectAgent.h"

#include "MessageBoxes.h"
#include "uBusinessObjects.h"
#include "uDM.h"
#include "uEditRules.h"
#include "uGridColumns.h"
#include "uPageLayout.h"
#include "uReportErrors.h"
#include "uResources.h"
#include "uSearchData.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

std::shared_ptr<TPaymentAgent> TAgentChoice::MakeAgent(std::shared_ptr<TBankAccount> accountToRefill) const
{
    // The concrete agent class comes from AgentType, which Choose sets from the requested side;
    // the ID and the texts are read by column name from the party row.
    auto agent = TPaymentAgent::CreateWithType(AgentType);
    agent->ID = IntOf(Agent.value(QStringLiteral("ID")));
    agent->SetName(TextOf(Agent.value(QStringLiteral("AGENT_NAME"))));
    agent->SetBulstat(TextOf(Agent.value(QStringLiteral("AGENT_BULSTAT"))));
    agent->SetEGN(TextOf(Agent.value(QStringLiteral("AGENT_EGN"))));
    agent->SetPassport(TextOf(Agent.value(QStringLiteral("AGENT_PASSPORT"))));
    agent->SetAddress(TextOf(Agent.value(QStringLiteral("AGENT_ADDRESS"))));
    // LNC is assigned directly rather than through a setter like the other texts, so it is taken
    // exactly as stored.
    agent->LNC = TextOf(Agent.value(QStringLiteral("AGENT_LNC")));

    std::shared_ptr<TBankAccount> account;
    if (HasAccount()) {
        // The caller's account is moved in and refilled in place, so every other holder of that
        // shared pointer sees the new IBAN, bank and ID.
        account = accountToRefill ? std::move(accountToRefill) : TBankAccount::Create();
        account->AgentID = agent->ID;
        account->SetIBAN(TextOf(Account.value(QStringLiteral("IBAN"))));
        account->SetBankName(TextOf(Account.value(QStringLiteral("BANK_NAME"))));
        account->SetBankCode(TextOf(Account.value(QStringLiteral("BANK_CODE"))));
        account->SetAccountNumber(TextOf(Account.value(QStringLiteral("ACCOUNT_NUMBER"))));
        // Last, so that the row's ID holds even where the IBAN differed.
        account->ID = IntOf(Account.value(QStringLiteral("ID")));
    } else {
        // Without an account row, accountToRefill is not used: the agent gets a fresh account that
        // is tied to it only by AgentID.
        account = TBankAccount::Create();
        account->AgentID = agent->ID;
    }
    agent->SetBankAccount(account);
    return agent;
}

std::optional<TAgentChoice> TfmSelectAgent::Choose(TAgentType agentType, const QString& name, TMessageBoxes& boxes,
                                                   QWidget* parent)
{
    // The dialog lives on the stack; the choice built below holds QSqlRecord values, which stay
    // usable after the dialog is destroyed.
    TfmSelectAgent dialog(boxes, parent);
    dialog.FAgentType = agentType;
    // InitForm has already loaded the unfiltered list; when that read fails, no dialog is shown at
    // all.
    if (!dialog.InitForm())
        return std::nullopt;
    {
        // The filter is applied once, below, whether or not the text changed.
        const QSignalBlocker quiet(dialog.edNameFilter);
        dialog.edNameFilter->setText(name);
    }
    // With a blank name, this selects the same unfiltered list a second time; with a name, it
    // narrows the list before the dialog is first shown.
    dialog.edNameFilterChange();
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // Account is an empty record when the party has no active account or the account read failed;
    // HasAccount tells the two cases apart from a real row.
    TAgentChoice choice{agentType, dialog.CurrentAgent(), dialog.CurrentAccount()};
    // OK on an empty party list leaves no current index, so CurrentAgent is empty and the result
    // is the same as Cancel.
    if (choice.Agent.isEmpty())
        return std::nullopt;
    return choice;
}

TfmSelectAgent::TfmSelectAgent(TMessageBoxes& boxes, QWidget* parent)
    // A dialog with the system menu only: no minimise, maximise or resizing.
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                  | Qt::WindowCloseButtonHint)
    , m_boxes(boxes)
{
    setObjectName(QStringLiteral("fmSelectAgent"));
    setModal(true);
    setFixedSize(465, 339);
    setFont(QFont(QStringLiteral("Arial"), 8));

    // Builds a caption above its edit in a vertical column and returns that layout for the caller
    // to place. The buddy link lets the caption's mnemonic move focus to the edit.
    auto labelled = [this](const char* labelName, QLabel*& label, const char* editName, QLineEdit*& edit, int width) {
        label = new QLabel(this);
        label->setObjectName(QLatin1String(labelName));
        edit = new QLineEdit(this);
        TEditRules::Of(edit);
        edit->setObjectName(QLatin1String(editName));
        edit->setFixedWidth(width);
        label->setBuddy(edit);
        auto* column = new QVBoxLayout;
        column->setSpacing(2);
        column->addWidget(label);
        column->addWidget(edit);
        return column;
    };
    auto* filters = new QHBoxLayout;
    filters->addLayout(labelled("lblNameFilter", lblNameFilter, "edNameFilter", edNameFilter, 190));
    filters->addLayout(labelled("lblBulstat", lblBulstat, "edBulstat", edBulstat, 121));
    filters->addLayout(labelled("lblEGN", lblEGN, "edEGN", edEGN, 121));
    // The name's caption names the side, which InitForm learns.
    m_captions.Add(lblBulstat, TRes::ChooseBulstat);
    m_captions.Add(lblEGN, TRes::ChooseEGN);
    filters->addStretch();

    // Both queries are children of the dialog, so they are destroyed with it; each grid shows
    // exactly one of them.
    tblAgents = new TAgentListQuery(this);
    tblAccounts = new TAccountListQuery(this);
    grdAgents = new QTableView(this);
    grdAgents->setModel(tblAgents);
    SetupReadOnlyGrid(grdAgents);
    grdAccounts = new QTableView(this);
    grdAccounts->setModel(tblAccounts);
    SetupReadOnlyGrid(grdAccounts);
    // The grids show only these named fields; FilterAgents and tblAgentsAfterScroll later find
    // AGENT_NAME and IBAN through IndexOf to place the current cell.
    m_agentColumns = std::make_unique<TGridColumns>(
        grdAgents,
        QList<TGridColumn>{{QStringLiteral("AGENT_NAME"), ResStr(TRes::ChooseColName), 40},
                           {QStringLiteral("AGENT_BULSTAT"), ResStr(TRes::ChooseColBulstat), 19},
                           {QStringLiteral("AGENT_EGN"), ResStr(TRes::ChooseColEGN), 13},
                           {QStringLiteral("AGENT_PASSPORT"), ResStr(TRes::ChooseColPassport), 20}});
    m_accountColumns =
        std::make_unique<TGridColumns>(grdAccounts,
                                       QList<TGridColumn>{{QStringLiteral("IBAN"), QStringLiteral("IBAN"), 40},
                                                          {QStringLiteral("BANK_NAME"), ResStr(TRes::ChooseColBank),
                                                           58}});

    bnOK = new QPushButton(QStringLiteral("OK"), this);
    bnOK->setDefault(true); // Enter in an edit or a list presses it
    // Cancel's caption is registered here and written when InitForm calls m_captions.Show; OK
    // keeps its fixed text.
    bnCancel = m_captions.Add(new QPushButton(this), TRes::LoginCancel);
    connect(bnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(bnCancel, &QPushButton::clicked, this, &QDialog::reject); // Esc rejects as well

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bnOK);
    buttons->addWidget(bnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(grdAgents, 3);
    layout->addWidget(grdAccounts, 2);
    layout->addLayout(buttons);

    NameControls({{NAMED(grdAgents)}, {NAMED(grdAccounts)}, {NAMED(bnOK)}, {NAMED(bnCancel)}});
    SetTabOrderChain({edNameFilter, edBulstat, edEGN, grdAgents, grdAccounts, bnOK, bnCancel});

    // Typing in one edit filters by that column only, so a name typed earlier no longer narrows
    // the list once the BULSTAT or EGN edit changes.
    connect(edNameFilter, &QLineEdit::textChanged, this, &TfmSelectAgent::edNameFilterChange);
    connect(edBulstat, &QLineEdit::textChanged, this, &TfmSelectAgent::edBulstatChange);
    connect(edEGN, &QLineEdit::textChanged, this, &TfmSelectAgent::edEGNChange);
    // Connected to currentRowChanged, so only a move to another row reloads the accounts; moving
    // between cells of one row does not.
    connect(grdAgents->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TfmSelectAgent::tblAgentsAfterScroll);
}

TfmSelectAgent::~TfmSelectAgent() = default;

bool TfmSelectAgent::InitForm()
{
    // Every type other than Sender, including None, gets the recipient captions.
    const bool sender = FAgentType == TAgentType::Sender;
    setWindowTitle(ResStr(sender ? TRes::ChooseIssuerCaption : TRes::ChooseRecipientCaption));
    lblNameFilter->setText(ResStr(sender ? TRes::ChooseIssuerName : TRes::ChooseRecipientName));
    m_captions.Show();
    // Empty text by name: every live party of the type.
    return FilterAgents(TAgentFilterColumn::Name, QString());
}

void TfmSelectAgent::edNameFilterChange()
{
    FilterAgents(TAgentFilterColumn::Name, edNameFilter->text());
}

void TfmSelectAgent::edBulstatChange()
{
    FilterAgents(TAgentFilterColumn::Bulstat, edBulstat->text());
}

void TfmSelectAgent::edEGNChange()
{
    FilterAgents(TAgentFilterColumn::EGN, edEGN->text());
}

bool TfmSelectAgent::FilterAgents(TAgentFilterColumn column, const QString& text)
{
    // The grid's column set-up is remembered before the query reselects and applied again after
    // it. On a failure the error is reported and false is returned without moving the current row.
    if (!RunReportingErrors(this, m_boxes, TRes::OpLookingUpParties, [&] {
            m_agentColumns->Remember();
            tblAgents->Select(FAgentType, column, text);
            m_agentColumns->Apply();
        }))
        return false;
    // Standing on the first row moves the account list with it; an empty
    // list moves nothing, so the accounts are emptied here.
    if (tblAgents->rowCount() > 0)
        grdAgents->setCurrentIndex(tblAgents->index(0, m_agentColumns->IndexOf(QStringLiteral("AGENT_NAME"))));
    else
        tblAgentsAfterScroll();
    return true;
}

void TfmSelectAgent::tblAgentsAfterScroll()
{
    // The party row is read before the account query runs; an empty record means the party list
    // has no current row.
    const QSqlRecord agent = CurrentAgent();
    if (!RunReportingErrors(this, m_boxes, TRes::OpLookingUpAccounts, [&] {
            m_accountColumns->Remember();
            // An empty party list empties the account list as well, so no account from an earlier
            // party remains on show.
            if (agent.isEmpty())
                tblAccounts->SelectNone();
            else
                tblAccounts->SelectActiveOf(IntOf(agent.value(QStringLiteral("ID"))));
            m_accountColumns->Apply();
        }))
        return;
    // With no account rows, no current index is set, so CurrentAccount returns an empty record and
    // the choice has no account.
    if (tblAccounts->rowCount() > 0)
        grdAccounts->setCurrentIndex(tblAccounts->index(0, m_accountColumns->IndexOf(QStringLiteral("IBAN"))));
}

QSqlRecord TfmSelectAgent::CurrentAgent() const
{
    const QModelIndex current = grdAgents->currentIndex();
    // An invalid index, for an empty list or no current row, gives a default QSqlRecord, whose
    // isEmpty() is true.
    return current.isValid() ? tblAgents->record(current.row()) : QSqlRecord();
}

QSqlRecord TfmSelectAgent::CurrentAccount() const
{
    const QModelIndex current = grdAccounts->currentIndex();
    return current.isValid() ? tblAccounts->record(current.row()) : QSqlRecord();
}
