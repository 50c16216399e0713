#pragma once

#include "uCaptions.h"
#include "uCodes.h"

#include <QDialog>
#include <QSqlRecord>

#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TAccountListQuery;
class TAgentListQuery;
class TBankAccount;
class TGridColumns;
class TMessageBoxes;
class TPaymentAgent;
enum class TAgentFilterColumn;

// What the selection dialog hands back on OK: the rows on which its two
// lists stood.
struct TAgentChoice {
    TAgentType AgentType = TAgentType::None;
    QSqlRecord Agent;   // the PAYMENT_AGENTS row of the chosen party
    QSqlRecord Account; // its chosen active BANK_ACCOUNTS row; empty when it has none

    bool HasAccount() const { return !Account.isEmpty(); }

    // The party as a document takes it: its type and the row's ID, the texts
    // through the setters, LNC as stored. Its account is accountToRefill (a
    // new one when null) filled from the chosen account row, whose ID it
    // takes last; without an account row a new empty account (ID -1). Either
    // way the account's AgentID is the party's ID. The caller passes the
    // account of the document's current party of that side, which is taken
    // over rather than replaced.
    std::shared_ptr<TPaymentAgent> MakeAgent(std::shared_ptr<TBankAccount> accountToRefill = nullptr) const;
};

// The party selection dialog of F7 (senders) and F8 (recipients): the live
// parties of one type, narrowed by a part of the name, the BULSTAT or the EGN,
// and the active accounts of the party on which the list stands. It only
// reads the store. Each edit rebuilds the filter from its own text alone.
//
// The main window's entry point is Choose(); the members below it are the
// steps Choose runs, public for the tests.
class TfmSelectAgent : public QDialog {
    Q_OBJECT
public:
    // Shows the dialog modally over parent for the senders or the
    // recipients, opened narrowed to the parties whose name contains name
    // (every party of the type when it is blank). The choice when the dialog
    // closes with OK on a party; nothing on Cancel, on OK with an empty list,
    // or when the lists cannot be read (the error has been shown).
    static std::optional<TAgentChoice> Choose(TAgentType agentType, const QString& name, TMessageBoxes& boxes,
                                              QWidget* parent = nullptr);

    explicit TfmSelectAgent(TMessageBoxes& boxes, QWidget* parent = nullptr);
    ~TfmSelectAgent() override;

    // The party type shown; set before InitForm.
    TAgentType FAgentType = TAgentType::Sender;

    // Captions for the type, then every live party of the type. False when
    // the store could not be read (the error has been shown).
    bool InitForm();

    void edNameFilterChange();
    void edBulstatChange();
    void edEGNChange();
    // The account list follows the party on which the party list stands.
    void tblAgentsAfterScroll();

    // The rows the two lists stand on; empty when a list is empty.
    QSqlRecord CurrentAgent() const;
    QSqlRecord CurrentAccount() const;

    QLabel* lblNameFilter = nullptr;
    QLabel* lblBulstat = nullptr;
    QLabel* lblEGN = nullptr;
    QLineEdit* edNameFilter = nullptr;
    QLineEdit* edBulstat = nullptr;
    QLineEdit* edEGN = nullptr;
    QTableView* grdAgents = nullptr;
    QTableView* grdAccounts = nullptr;
    QPushButton* bnOK = nullptr;
    QPushButton* bnCancel = nullptr;
    TAgentListQuery* tblAgents = nullptr;
    TAccountListQuery* tblAccounts = nullptr;

private:
    // The live parties of the type, narrowed by one column; the list then
    // stands on its first row.
    bool FilterAgents(TAgentFilterColumn column, const QString& text);

    TMessageBoxes& m_boxes;
    TCaptions m_captions;
    std::unique_ptr<TGridColumns> m_agentColumns;
    std::unique_ptr<TGridColumns> m_accountColumns;
};
