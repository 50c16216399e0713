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

const QString AccountColumns =
    QStringLiteral("SELECT IBAN, BANK_NAME, ID, AGENT_ID, BANK_CODE, ACCOUNT_NUMBER, STATUS FROM BANK_ACCOUNTS ");

} // namespace

void TAgentListQuery::Select(TAgentType agentType, TAgentFilterColumn column, const QString& text)
{
    QString sql = QStringLiteral(
        "SELECT AGENT_NAME, AGENT_BULSTAT, AGENT_EGN, AGENT_PASSPORT, AGENT_TYPE, ID, STATUS, AGENT_ADDRESS, AGENT_LNC "
        "FROM PAYMENT_AGENTS WHERE STATUS = 0 AND AGENT_TYPE = ?");
    QVariantList binds{CodeOf(agentType)};
    if (!IsBlank(text)) {
        const char* name = column == TAgentFilterColumn::Name ? "AGENT_NAME"
            : column == TAgentFilterColumn::Bulstat           ? "AGENT_BULSTAT"
                                                              : "AGENT_EGN";
        sql += QStringLiteral(" AND KCONTAINS(%1, ?) = 1").arg(QLatin1String(name));
        binds << text;
    }
    OpenQuery(sql + QStringLiteral(" ORDER BY ID"), binds);
}

void TAccountListQuery::SelectActiveOf(int agentID)
{
    OpenQuery(AccountColumns + QStringLiteral("WHERE STATUS = 0 AND AGENT_ID = ? ORDER BY ID"), {agentID});
}

void TAccountListQuery::SelectNone()
{
    OpenQuery(AccountColumns + QStringLiteral("WHERE 1 = 0"), {});
}

void TSearchQuery::Select(const TSearchFilter& filter, TSearchSortColumn column, Qt::SortOrder order)
{
    // The first line is looked up per document as the list is read, so a
    // page costs its own rows, not a pass over every payment line.
    QString sql = QStringLiteral(
        "SELECT M.REPORT_TYPE, M.ISSUER_NAME, M.RECEIVER_NAME, D.PAYMENT_REASON, M.ISSUE_DATE, M.ID, M.STATUS "
        "FROM MASTER_RECORDS M "
        "JOIN DETAIL_RECORDS D ON D.ID = (SELECT MIN(L.ID) FROM DETAIL_RECORDS L WHERE L.MASTER_ID = M.ID) "
        "WHERE M.STATUS = 0");
    QVariantList binds;
    if (filter.ReportType != TReportType::None) {
        sql += QStringLiteral(" AND M.REPORT_TYPE = ?");
        binds << CodeOf(filter.ReportType);
    }
    if (filter.DateFrom.isValid()) {
        sql += QStringLiteral(" AND M.ISSUE_DATE >= ?");
        binds << Midnight(filter.DateFrom);
    }
    // Every stored date lies before the midnight after 31.12.9999.
    if (filter.DateTo.isValid() && filter.DateTo < QDate(9999, 12, 31)) {
        sql += QStringLiteral(" AND M.ISSUE_DATE <= ?");
        binds << Midnight(filter.DateTo.addDays(1));
    }
    if (!IsBlank(filter.RecipientPart)) {
        sql += QStringLiteral(" AND KCONTAINS(M.RECEIVER_NAME, ?) = 1");
        binds << filter.RecipientPart;
    }
    // Names sort by the store's comparison, so letter case does not split them;
    // the ID keeps equal keys in a stable order.
    const QString direction = order == Qt::AscendingOrder ? QStringLiteral("ASC") : QStringLiteral("DESC");
    const QString key = column == TSearchSortColumn::IssuerName ? QStringLiteral("KFOLD(COALESCE(M.ISSUER_NAME, ''))")
        : column == TSearchSortColumn::ReceiverName             ? QStringLiteral("KFOLD(COALESCE(M.RECEIVER_NAME, ''))")
                                                                : QStringLiteral("M.ISSUE_DATE");
    sql += QStringLiteral(" ORDER BY %1 %2, M.ID %2").arg(key, direction);
    OpenQuery(sql, binds);
}

void DisableDocument(int id)
{
    DM->Write(QStringLiteral("UPDATE MASTER_RECORDS SET STATUS = 1 WHERE ID = ?"), {id});
}
