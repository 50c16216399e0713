#include "uSearchData.h"

#include "EDatabaseError.h"
#include "uDM.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

bool IsBlank(const QString& text)
{
    return text.trimmed().isEmpty();
}

// A date's midnight as the store's date-time value.
QVariant Midnight(const QDate& date)
{
    return DateToSql(DateTimeToDouble(QDateTime(date, QTime(0, 0))));
}

const QString AccountColumns = QStringLiteral("IBAN, BANK_NAME, ID, AGENT_ID, BANK_CODE, ACCOUNT_NUMBER, STATUS");

} // namespace

void TAgentListQuery::Select(TAgentType agentType, TAgentFilterColumn column, const QString& text)
{
    TPagedQuery query;
    query.Columns = QStringLiteral(
        "AGENT_NAME, AGENT_BULSTAT, AGENT_EGN, AGENT_PASSPORT, AGENT_TYPE, ID, STATUS, AGENT_ADDRESS, AGENT_LNC");
    query.From = QStringLiteral("FROM PAYMENT_AGENTS");
    query.Where = QStringLiteral("STATUS = 0 AND AGENT_TYPE = ?");
    query.Binds = {CodeOf(agentType)};
    if (!IsBlank(text)) {
        const char* name = column == TAgentFilterColumn::Name ? "AGENT_NAME"
            : column == TAgentFilterColumn::Bulstat           ? "AGENT_BULSTAT"
                                                              : "AGENT_EGN";
        query.Where += QStringLiteral(" AND KCONTAINS(%1, ?) = 1").arg(QLatin1String(name));
        query.Binds << text;
    }
    // IX_AGENTS_PICK holds this order.
    query.Keys = {{QStringLiteral("ID")}};
    OpenQuery(query);
}

void TAccountListQuery::SelectActiveOf(int agentID)
{
    OpenQuery({AccountColumns,
               QStringLiteral("FROM BANK_ACCOUNTS"),
               QStringLiteral("STATUS = 0 AND AGENT_ID = ?"),
               {agentID},
               {{QStringLiteral("ID")}}});
}

void TAccountListQuery::SelectNone()
{
    OpenQuery(
        {AccountColumns, QStringLiteral("FROM BANK_ACCOUNTS"), QStringLiteral("1 = 0"), {}, {{QStringLiteral("ID")}}});
}

void TSearchQuery::Select(const TSearchFilter& filter, TSearchSortColumn column, Qt::SortOrder order)
{
    TPagedQuery query;
    query.Columns =
        QStringLiteral("M.REPORT_TYPE, M.ISSUER_NAME, M.RECEIVER_NAME, D.PAYMENT_REASON, M.ISSUE_DATE, M.ID, M.STATUS");
    // The first line is looked up per document as the list is read, so a
    // page costs its own rows, not a pass over every payment line.
    query.From = QStringLiteral(
        "FROM MASTER_RECORDS M "
        "JOIN DETAIL_RECORDS D ON D.ID = (SELECT MIN(L.ID) FROM DETAIL_RECORDS L WHERE L.MASTER_ID = M.ID)");
    QString& where = query.Where;
    QVariantList& binds = query.Binds;
    where = QStringLiteral("M.STATUS = 0");
    if (filter.ReportType != TReportType::None) {
        where += QStringLiteral(" AND M.REPORT_TYPE = ?");
        binds << CodeOf(filter.ReportType);
    }
    if (filter.DateFrom.isValid()) {
        where += QStringLiteral(" AND M.ISSUE_DATE >= ?");
        binds << Midnight(filter.DateFrom);
    }
    // Every stored date lies before the midnight after 31.12.9999.
    if (filter.DateTo.isValid() && filter.DateTo < QDate(9999, 12, 31)) {
        where += QStringLiteral(" AND M.ISSUE_DATE <= ?");
        binds << Midnight(filter.DateTo.addDays(1));
    }
    if (!IsBlank(filter.RecipientPart)) {
        where += QStringLiteral(" AND KCONTAINS(M.RECEIVER_NAME, ?) = 1");
        binds << filter.RecipientPart;
    }
    // Names sort by the store's comparison, so letter case does not split them;
    // the ID keeps equal keys in a stable order. IX_MASTER_ISSUER_NAME,
    // IX_MASTER_RECEIVER_NAME and the date index hold these orders. A server's
    // date-time is read back as its text, which it takes again as it stands.
    if (column == TSearchSortColumn::IssuerName)
        query.Keys = {{QStringLiteral("KFOLD(COALESCE(M.ISSUER_NAME, ''))")}, {QStringLiteral("M.ID")}};
    else if (column == TSearchSortColumn::ReceiverName)
        query.Keys = {{QStringLiteral("KFOLD(COALESCE(M.RECEIVER_NAME, ''))")}, {QStringLiteral("M.ID")}};
    else
        query.Keys = {{QStringLiteral("M.ISSUE_DATE"), QStringLiteral("CAST(M.ISSUE_DATE AS VARCHAR(40))"), true},
                      {QStringLiteral("M.ID")}};
    query.Descending = order == Qt::DescendingOrder;
    OpenQuery(query);
}

void DisableDocument(int id)
{
    DM->Write(QStringLiteral("UPDATE MASTER_RECORDS SET STATUS = 1 WHERE ID = ?"), {id});
}
