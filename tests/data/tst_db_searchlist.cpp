// The search's document list, row for row, against the list as the plain
// grouped query gives it: the same documents, the same first payment line,
// the same order, for every filter and every order, also past the first
// batch of rows.

#include "StoreTestTools.h"
#include "TestStore.h"
#include "uDM.h"
#include "uSearchData.h"

#include <QtTest>

namespace {

// The list as the grouped query over every payment line gives it.
QStringList Reference(const TSearchFilter& filter, TSearchSortColumn column, Qt::SortOrder order)
{
    QString sql = QStringLiteral(
        "SELECT M.REPORT_TYPE, M.ISSUER_NAME, M.RECEIVER_NAME, D.PAYMENT_REASON, M.ISSUE_DATE, M.ID, M.STATUS "
        "FROM MASTER_RECORDS M, DETAIL_RECORDS D, "
        "(SELECT MIN(ID) AS MIN_ID, MASTER_ID FROM DETAIL_RECORDS GROUP BY MASTER_ID) T "
        "WHERE M.ID = D.MASTER_ID AND D.ID = T.MIN_ID AND D.MASTER_ID = T.MASTER_ID AND M.STATUS = 0");
    QVariantList binds;
    if (filter.ReportType != TReportType::None) {
        sql += QStringLiteral(" AND M.REPORT_TYPE = ?");
        binds << CodeOf(filter.ReportType);
    }
    if (filter.DateFrom.isValid()) {
        sql += QStringLiteral(" AND M.ISSUE_DATE >= ?");
        binds << DateToSql(DateTimeToDouble(QDateTime(filter.DateFrom, QTime(0, 0))));
    }
    if (filter.DateTo.isValid()) {
        sql += QStringLiteral(" AND M.ISSUE_DATE <= ?");
        binds << DateToSql(DateTimeToDouble(QDateTime(filter.DateTo.addDays(1), QTime(0, 0))));
    }
    if (!filter.RecipientPart.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND KCONTAINS(M.RECEIVER_NAME, ?) = 1");
        binds << filter.RecipientPart;
    }
    const QString dir = order == Qt::AscendingOrder ? QStringLiteral("ASC") : QStringLiteral("DESC");
    // A document without a date sorts below every date, on either engine.
    const QString undatedLowest = QStringLiteral("CASE WHEN M.ISSUE_DATE IS NULL THEN 0 ELSE 1 END %1, ").arg(dir);
    const QString key = column == TSearchSortColumn::IssuerName ? QStringLiteral("KFOLD(COALESCE(M.ISSUER_NAME, ''))")
        : column == TSearchSortColumn::ReceiverName             ? QStringLiteral("KFOLD(COALESCE(M.RECEIVER_NAME, ''))")
                                                                : undatedLowest + QStringLiteral("M.ISSUE_DATE");
    sql += QStringLiteral(" ORDER BY %1 %2, M.ID %2").arg(key, dir);
    QSqlQuery q = DM->Exec(sql, binds);
    QStringList rows;
    while (q.next()) {
        QStringList cells;
        for (int c = 0; c < 7; ++c)
            cells << (c == 4 ? QString::number(DateFromSql(q.value(c)), 'f', 8) : TextOf(q.value(c)));
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// A row of the list in the same form.
QString Cells(const QSqlRecord& r)
{
    QStringList cells;
    for (const char* field :
         {"REPORT_TYPE", "ISSUER_NAME", "RECEIVER_NAME", "PAYMENT_REASON", "ISSUE_DATE", "ID", "STATUS"}) {
        const QVariant v = r.value(QLatin1String(field));
        cells << (qstrcmp(field, "ISSUE_DATE") == 0 ? QString::number(DateFromSql(v), 'f', 8) : TextOf(v));
    }
    return cells.join(QLatin1Char('|'));
}

// Every row the list holds, read to its end, in the same form.
QStringList Listed(TSearchQuery& model)
{
    while (model.FetchedMore()) {
    }
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row)
        rows << Cells(model.record(row));
    return rows;
}

// The rows from the row on, as a view scrolling down shows them.
QStringList ScrolledFrom(TSearchQuery& model, int row)
{
    QStringList rows;
    for (; row < model.rowCount() || model.FetchedMore(); ++row)
        rows << Cells(model.record(row));
    return rows;
}

int AddLine(int master, const QString& reason)
{
    return DM->InsertReturningID(QStringLiteral(
                                     "INSERT INTO DETAIL_RECORDS (MASTER_ID, PAYMENT_REASON, AMOUNT) VALUES (?, ?, 1)"),
                                 {master, reason});
}

} // namespace

class TestSearchList : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TTestStore> m_store;

private slots:
    // Documents of every kind the list must tell apart: more than two batches
    // of rows, equal change times, no change time (more than a page of them),
    // names differing in case only, NULL names,
    // changes at midnight, deleted ones, ones without lines, and lines stored
    // in between other documents' lines, so a document's first line is not
    // next to it.
    void initTestCase()
    {
        m_store = std::make_unique<TTestStore>();
        const QStringList names{QStringLiteral("Иван"),       QStringLiteral("иван"),
                                QStringLiteral("ИВАН ООД"),   QStringLiteral("Petrov"),
                                QStringLiteral("petrov 50%"), QStringLiteral("O'Brien"),
                                QStringLiteral("Ъгъл_1"),     QString()};
        QList<int> masters;
        TTransaction tx;
        for (int i = 0; i < 700; ++i) {
            const QDateTime at(QDate(2024, 3, 1 + i % 20), QTime((i / 20) % 3 == 0 ? 0 : 13, 0, 0));
            const QString receiver = names[i % names.size()];
            const QString issuer = names[(i / 3) % names.size()];
            const int id = DM->InsertReturningID(
                QStringLiteral(
                    "INSERT INTO MASTER_RECORDS (REPORT_TYPE, ISSUER_NAME, RECEIVER_NAME, ISSUE_DATE, STATUS) "
                    "VALUES (?, ?, ?, ?, ?)"),
                {1 + i % 6, issuer.isNull() ? QVariant() : QVariant(issuer),
                 receiver.isNull() ? QVariant() : QVariant(receiver),
                 i % 5 < 2 ? QVariant() : DateToSql(DateTimeToDouble(at)), i % 17 == 0 ? 1 : 0});
            masters << id;
            if (i % 23 != 5) // some documents never got a line
                AddLine(id, QStringLiteral("първи %1").arg(i));
            if (i > 0 && i % 4 == 0) // a later line of an earlier document
                AddLine(masters[i - 1], QStringLiteral("по-късен %1").arg(i));
        }
        tx.Commit();
    }
    void cleanupTestCase() { m_store.reset(); }

    void sameRowsInTheSameOrder_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QString>("part");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("order");
        const int date = int(TSearchSortColumn::IssueDate);
        const int issuer = int(TSearchSortColumn::IssuerName);
        const int receiver = int(TSearchSortColumn::ReceiverName);
        const int down = Qt::DescendingOrder;
        const int up = Qt::AscendingOrder;
        QTest::newRow("opening") << 0 << QDate() << QDate() << QString() << date << down;
        QTest::newRow("oldest first") << 0 << QDate() << QDate() << QString() << date << up;
        QTest::newRow("by sender") << 0 << QDate() << QDate() << QString() << issuer << up;
        QTest::newRow("by sender down") << 0 << QDate() << QDate() << QString() << issuer << down;
        QTest::newRow("by recipient") << 0 << QDate() << QDate() << QString() << receiver << up;
        QTest::newRow("by recipient down") << 0 << QDate() << QDate() << QString() << receiver << down;
        QTest::newRow("one type") << 4 << QDate() << QDate() << QString() << date << down;
        QTest::newRow("one day") << 0 << QDate(2024, 3, 5) << QDate(2024, 3, 5) << QString() << date << down;
        QTest::newRow("up to a day") << 0 << QDate() << QDate(2024, 3, 3) << QString() << date << down;
        QTest::newRow("from a day") << 0 << QDate(2024, 3, 18) << QDate() << QString() << date << down;
        QTest::newRow("recipient, any case") << 0 << QDate() << QDate() << QStringLiteral("иВа") << date << down;
        QTest::newRow("recipient, wildcard as data") << 0 << QDate() << QDate() << QStringLiteral("0%") << date << down;
        QTest::newRow("recipient, quote") << 0 << QDate() << QDate() << QStringLiteral("O'B") << date << down;
        QTest::newRow("recipient, blanks") << 0 << QDate() << QDate() << QStringLiteral("   ") << date << down;
        QTest::newRow("recipient, none") << 0 << QDate() << QDate() << QStringLiteral("няма") << date << down;
        QTest::newRow("all at once") << 2 << QDate(2024, 3, 2) << QDate(2024, 3, 12) << QStringLiteral("иван")
                                     << receiver << down;
    }

    void sameRowsInTheSameOrder()
    {
        QFETCH(int, type);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QString, part);
        QFETCH(int, column);
        QFETCH(int, order);
        TSearchFilter filter;
        filter.ReportType = ReportTypeOfCode(type);
        filter.DateFrom = from;
        filter.DateTo = to;
        filter.RecipientPart = part;
        const auto sortColumn = TSearchSortColumn(column);
        const auto sortOrder = Qt::SortOrder(order);
        TSearchQuery model;
        model.Select(filter, sortColumn, sortOrder);
        const QStringList expected = Reference(filter, sortColumn, sortOrder);
        QVERIFY(!expected.isEmpty() || part == QStringLiteral("няма"));
        QCOMPARE(Listed(model), expected);
    }

    // Documents without a date stand last newest first and first oldest
    // first, on both engines, and the list reads on across that edge (past
    // its first page newest first): each row once.
    void undatedSortBelowEveryDate_data()
    {
        QTest::addColumn<int>("order");
        QTest::newRow("newest first") << int(Qt::DescendingOrder);
        QTest::newRow("oldest first") << int(Qt::AscendingOrder);
    }
    void undatedSortBelowEveryDate()
    {
        QFETCH(int, order);
        TSearchQuery model;
        model.Select({}, TSearchSortColumn::IssueDate, Qt::SortOrder(order));
        const QStringList rows = Listed(model);
        QList<bool> undated;
        QSet<int> ids;
        for (const QString& row : rows) {
            undated << (row.section(QLatin1Char('|'), 4, 4).toDouble() == 0);
            ids.insert(row.section(QLatin1Char('|'), 5, 5).toInt());
        }
        QCOMPARE(ids.size(), rows.size());
        // Where the dates end and the undated begin, or the other way round.
        const bool undatedFirst = order == Qt::AscendingOrder;
        const int edge = int(undated.indexOf(!undatedFirst));
        QVERIFY(edge > 0);
        QVERIFY(!undated.mid(0, edge).contains(!undatedFirst));
        QVERIFY(!undated.mid(edge).contains(undatedFirst));
    }

    // Another clerk stores and deletes documents while the list shows its
    // first page: copies of rows read and not read (the same sort keys),
    // more than the rows a list holds, and deletes rows not read yet and the
    // last row read. Scrolling on, the list shows every row stored after the
    // last one read once, in order, as one plain query gives them.
    void pagesGoOnWhileOthersWrite_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("order");
        for (const auto& [column, name] :
             {std::pair{TSearchSortColumn::IssueDate, "date"}, std::pair{TSearchSortColumn::IssuerName, "sender"},
              std::pair{TSearchSortColumn::ReceiverName, "recipient"}}) {
            QTest::addRow("%s up", name) << int(column) << int(Qt::AscendingOrder);
            QTest::addRow("%s down", name) << int(column) << int(Qt::DescendingOrder);
        }
    }
    void pagesGoOnWhileOthersWrite()
    {
        QFETCH(int, column);
        QFETCH(int, order);
        const auto sortColumn = TSearchSortColumn(column);
        const auto sortOrder = Qt::SortOrder(order);
        TSearchQuery model;
        model.Select({}, sortColumn, sortOrder);
        const QStringList before = Reference({}, sortColumn, sortOrder);
        const int shown = model.rowCount();
        QCOMPARE(shown, TPagedQueryModel::PageRows);
        const QSqlRecord last = model.record(shown - 1);
        const auto idOf = [](const QString& row) { return row.section(QLatin1Char('|'), 5, 5).toInt(); };
        QList<int> copies;
        {
            TTransaction tx;
            for (int i = 0; i < 3 * TPagedQueryModel::PageRows + 10; ++i) {
                // Most of them copies of rows read, so that they sort before the last one.
                const int source =
                    idOf(i % 4 != 3 ? before[(i * 37) % shown] : before[shown + (i * 37) % (before.size() - shown)]);
                copies << DM->InsertReturningID(
                    QStringLiteral("INSERT INTO MASTER_RECORDS (REPORT_TYPE, ISSUER_NAME, RECEIVER_NAME, ISSUE_DATE, "
                                   "STATUS) SELECT REPORT_TYPE, ISSUER_NAME, RECEIVER_NAME, ISSUE_DATE, STATUS "
                                   "FROM MASTER_RECORDS WHERE ID = ?"),
                    {source});
                AddLine(copies.last(), QStringLiteral("копие %1").arg(i));
            }
            for (int i = shown + 3; i < before.size(); i += 11)
                DisableDocument(idOf(before[i]));
            tx.Commit();
        }
        const QStringList after = Reference({}, sortColumn, sortOrder);
        const int at = after.indexOf(Cells(last));
        QVERIFY(at >= 0);
        DisableDocument(last.value(QStringLiteral("ID")).toInt());
        QCOMPARE(ScrolledFrom(model, shown), after.mid(at + 1));
        // The store as it was, for the next order.
        TTransaction tx;
        DM->Write(QStringLiteral("UPDATE MASTER_RECORDS SET STATUS = 0 WHERE ID = ?"),
                  {last.value(QStringLiteral("ID"))});
        for (int i = shown + 3; i < before.size(); i += 11)
            DM->Write(QStringLiteral("UPDATE MASTER_RECORDS SET STATUS = ? WHERE ID = ?"),
                      {before[i].section(QLatin1Char('|'), 6, 6).toInt(), idOf(before[i])});
        for (const int id : copies) {
            DM->Write(QStringLiteral("DELETE FROM DETAIL_RECORDS WHERE MASTER_ID = ?"), {id});
            DM->Write(QStringLiteral("DELETE FROM MASTER_RECORDS WHERE ID = ?"), {id});
        }
        tx.Commit();
        QCOMPARE(Reference({}, sortColumn, sortOrder), before);
    }

    // The search opens newest first with one statement, one round trip to
    // the server, whether or not any document is undated.
    void openingIsOneStatement()
    {
        if (!TTestStore::UsePostgres())
            QSKIP("Only the server shows its prepared statements.");
        DM->Connect(m_store->Link());
        TSearchFilter dated;
        dated.DateFrom = QDate(2024, 3, 1);
        TSearchQuery model;
        model.Select(dated);
        QCOMPARE(model.rowCount(), TPagedQueryModel::PageRows);
        QCOMPARE(StoredCount(QStringLiteral("pg_prepared_statements"), QStringLiteral("statement LIKE ?"),
                             {QStringLiteral("%FROM MASTER_RECORDS M %")}),
                 1);
    }
};

QTEST_GUILESS_MAIN(TestSearchList)
#include "tst_db_searchlist.moc"
