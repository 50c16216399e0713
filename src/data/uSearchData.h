#pragma once

#include "uCodes.h"
#include "uPagedQueryModel.h"

#include <QDate>
#include <QString>

// The lists of the party selection dialog and of the document search, as
// read-only query models on the data module's connection, read a page at a
// time. Every typed value
// is bound; a contains-condition matches the typed text literally ('%', '_'
// and quotes are data) by the store's one text comparison. A text that is
// blank (empty after trimming) adds no condition; any other is matched as
// typed, blanks included. Every Select throws EDatabaseError on failure.

// The column of the party list that a typed part narrows.
enum class TAgentFilterColumn { Name, Bulstat, EGN };

// Live parties (STATUS 0) of one type, in ID order. Columns, by name:
// AGENT_NAME, AGENT_BULSTAT, AGENT_EGN, AGENT_PASSPORT (shown), then
// AGENT_TYPE, ID, STATUS, AGENT_ADDRESS, AGENT_LNC.
class TAgentListQuery : public TPagedQueryModel {
    Q_OBJECT
public:
    using TPagedQueryModel::TPagedQueryModel;
    void Select(TAgentType agentType, TAgentFilterColumn column, const QString& text);
};

// The active accounts (STATUS 0) of one party, in ID order. Columns, by
// name: IBAN, BANK_NAME (shown), then ID, AGENT_ID, BANK_CODE,
// ACCOUNT_NUMBER, STATUS.
class TAccountListQuery : public TPagedQueryModel {
    Q_OBJECT
public:
    using TPagedQueryModel::TPagedQueryModel;
    void SelectActiveOf(int agentID);
    // The same columns without a row: the list of no party.
    void SelectNone();
};

// What narrows the document list; every condition set applies at once.
struct TSearchFilter {
    TReportType ReportType = TReportType::None; // None: every type
    QDate DateFrom;                             // invalid: no earliest change date
    QDate DateTo;                               // invalid: no latest change date; the whole day counts
    QString RecipientPart;                      // part of RECEIVER_NAME; blank: no condition
};

// The columns the document list can be ordered by.
enum class TSearchSortColumn { IssueDate, IssuerName, ReceiverName };

// The stored, not deleted documents that have at least one payment line, with
// the payment reason of their first line (lowest line ID). Columns, by name:
// REPORT_TYPE, ISSUER_NAME, RECEIVER_NAME, PAYMENT_REASON, ISSUE_DATE
// (shown), then ID, STATUS. The change date range runs from the first
// date's midnight up to and including the midnight after the last date.
class TSearchQuery : public TPagedQueryModel {
    Q_OBJECT
public:
    using TPagedQueryModel::TPagedQueryModel;
    void Select(const TSearchFilter& filter, TSearchSortColumn column = TSearchSortColumn::IssueDate,
                Qt::SortOrder order = Qt::DescendingOrder);
};

// Marks a document deleted (STATUS 1); its payment lines stay.
void DisableDocument(int id);
