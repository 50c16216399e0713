// The store's lists and statements at size: a list reads only the page it
// shows, the parties page finds a party's row without reading the list up to
// it, statements are prepared once per connection, and a store made before
// an index existed gets it when the program connects.

#include "StoreTestTools.h"
#include "TestStore.h"
#include "uAgentsData.h"
#include "uDM.h"
#include "uSearchData.h"

#include <QtTest>

namespace {

// Names that sort apart only by the store's comparison, by case, or by ID.
const QStringList Names{QStringLiteral("иван"),         QStringLiteral("Иван"),   QStringLiteral("ИВАН"),
                        QStringLiteral("Ivan"),         QStringLiteral("ivan"),   QStringLiteral(""),
                        QStringLiteral("Ъгъл"),         QStringLiteral("ябълка"), QStringLiteral("O'Brien"),
                        QStringLiteral("50% отстъпка"), QStringLiteral("а_б")};

// Every ID of the list, read to its end.
QList<int> AllIDs(TDirectoryListModel& model)
{
    model.AllRowCount();
    QList<int> ids;
    for (int row = 0; row < model.rowCount(); ++row)
        ids << model.IDAt(row);
    return ids;
}

} // namespace

class TestLists : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TTestStore> m_store;
    QList<int> m_deleted;
    QList<int> m_otherType;

private slots:
    // Over 1,000 senders, several with each name (a store made before names
    // were kept unique), one with a NULL name, some deleted, and recipients.
    void initTestCase()
    {
        m_store = std::make_unique<TTestStore>();
        QVERIFY(AllowTwinParties());
        TTransaction tx;
        for (int i = 0; i < 1100; ++i) {
            const QString name =
                i % 3 == 0 ? Names[i % Names.size()] : Names[i % Names.size()] + QStringLiteral(" %1").arg(i % 97);
            const int id = AddParty(1, name, i % 50 == 7 ? 1 : 0);
            if (i % 50 == 7)
                m_deleted << id;
        }
        DM->Exec(QStringLiteral("INSERT INTO PAYMENT_AGENTS (AGENT_TYPE, STATUS) VALUES (1, 0)"));
        m_otherType << AddParty(2, QStringLiteral("иван"));
        tx.Commit();
    }
    void cleanupTestCase() { m_store.reset(); }

    void aListReadsOnlyThePageItShows()
    {
        TAgentsListModel model;
        model.Open(TAgentType::Sender);
        QVERIFY(model.RowsRead() <= TPagedQueryModel::PageRows);
        QVERIFY(model.canFetchMore());
        const QList<int> ids = AllIDs(model);
        QCOMPARE(ids.size(), 1100 + 1 - m_deleted.size());
        QCOMPARE(QSet<int>(ids.begin(), ids.end()).size(), ids.size());
    }

    // The row found by counting is the row at which the whole list, read
    // from its start, holds the party: for every party of the list.
    void partiesPageFindsEveryPartysRow()
    {
        TAgentsListModel whole;
        whole.Open(TAgentType::Sender);
        const QList<int> ids = AllIDs(whole);
        for (int expected = 0; expected < ids.size(); ++expected) {
            TAgentsListModel model;
            model.Open(TAgentType::Sender);
            const int row = model.RowOfID(ids[expected]);
            QCOMPARE(row, expected);
            QVERIFY(model.rowCount() > row);
            QCOMPARE(model.IDAt(row), ids[expected]);
            // Only the pages around the row were read, not the list up to it.
            QVERIFY2(model.RowsRead() <= 3 * TPagedQueryModel::PageRows, qPrintable(QString::number(model.RowsRead())));
        }
        TAgentsListModel model;
        model.Open(TAgentType::Sender);
        for (const int id : m_deleted + m_otherType + QList<int>{-1, 999999})
            QCOMPARE(model.RowOfID(id), -1);
    }

    // Rows revealed far down leave the list whole: scrolling on to its end
    // gives every row once, in order.
    void listStaysWholeAfterFindingARow()
    {
        TAgentsListModel whole;
        whole.Open(TAgentType::Sender);
        const QList<int> ids = AllIDs(whole);
        TAgentsListModel model;
        model.Open(TAgentType::Sender);
        QCOMPARE(model.RowOfID(ids[700]), 700);
        QCOMPARE(AllIDs(model), ids);
    }

    // A page is kept as the engine sent it and a row converted when it is
    // shown: every value, NULL or not, of each type a list may read, is the
    // one a statement read to its end gives, and so is every row of a list.
    void rowsConvertedWhenShownHoldTheStoresValues()
    {
        const auto same = [](const QVariant& shown, const QVariant& read) {
            return shown.metaType() == read.metaType() && shown.isNull() == read.isNull() && shown == read;
        };
        const QString sql = QStringLiteral(
            "SELECT ID, AGENT_NAME, AGENT_TYPE, CAST(NULL AS INTEGER) AS NO_NUMBER, CAST(NULL AS VARCHAR(5)) AS "
            "NO_TEXT, '' AS EMPTY, CAST(-7 AS SMALLINT) AS SMALL, CAST(9000000000 AS BIGINT) AS BIG, "
            "CAST(-5 AS BIGINT) AS NEGATIVE, CAST(2.5 AS NUMERIC(12, 2)) AS AMOUNT, CAST(ID AS DOUBLE PRECISION) / 4 "
            "AS QUARTER, CAST('2024-03-31 02:30:00' AS TIMESTAMP) AS STAMP, CAST(NULL AS TIMESTAMP) AS NO_STAMP, "
            "CAST('Ж' AS CHAR(3)) AS PADDED, CAST(NULL AS NUMERIC) AS NO_AMOUNT FROM PAYMENT_AGENTS ORDER BY ID");
        const TRows read = DM->Select(sql);
        const TLazyRows lazy = DM->SelectLazily(sql);
        QCOMPARE(lazy.Columns, read.Columns);
        QCOMPARE(lazy.Rows->Count(), read.Values.size());
        for (int row = 0; row < read.Values.size(); ++row) {
            for (int c = 0; c < read.Columns.count(); ++c)
                QVERIFY2(same(lazy.Rows->Value(row, c), read.Values[row][c]),
                         qPrintable(QStringLiteral("row %1, %2").arg(row).arg(read.Columns.fieldName(c))));
            QCOMPARE(lazy.Rows->Row(row), read.Values[row]);
        }

        TAgentsListModel model;
        model.Open(TAgentType::Sender);
        const QList<int> ids = AllIDs(model);
        const TRows parties = DM->Select(QStringLiteral("SELECT * FROM PAYMENT_AGENTS WHERE STATUS = 0 AND AGENT_TYPE = 1"));
        QHash<int, QSqlRecord> byID;
        for (const QVariantList& values : parties.Values)
            byID.insert(values.value(parties.Columns.indexOf(QStringLiteral("ID"))).toInt(),
                        RecordOf(parties.Columns, values));
        QCOMPARE(ids.size(), byID.size());
        for (int row = 0; row < model.rowCount(); ++row) {
            const QSqlRecord stored = byID.value(ids[row]);
            for (int c = 0; c < model.columnCount(); ++c)
                QVERIFY2(same(model.data(model.index(row, c)), stored.value(model.record().fieldName(c))),
                         qPrintable(QStringLiteral("row %1, %2").arg(row).arg(model.record().fieldName(c))));
        }
    }

    void statementsArePreparedOncePerConnection()
    {
        if (!TTestStore::UsePostgres())
            QSKIP("Only the server shows its prepared statements.");
        for (int i = 0; i < 3; ++i) {
            DM->LiveAgentIDsByName(TAgentType::Sender, QStringLiteral("иван"));
            DM->BankNameByBIC(QStringLiteral("STSABGSF"));
        }
        const auto prepared = [] {
            // Bound, so that this count's own statement does not match.
            return StoredCount(QStringLiteral("pg_prepared_statements"),
                               QStringLiteral("statement LIKE ? OR statement LIKE ?"),
                               {QStringLiteral("%FROM PAYMENT_AGENTS WHERE AGENT_TYPE = $1 AND KFOLD(AGENT_NAME)%"),
                                QStringLiteral("%FROM BANK_BIC WHERE KFOLD(BIC)%")});
        };
        QCOMPARE(prepared(), 2);
        // A connection made anew prepares its own, and the old ones are gone.
        DM->Connect(m_store->Link());
        QCOMPARE(DM->LiveAgentIDsByName(TAgentType::Recipient, QStringLiteral("ИВАН")), m_otherType);
        QCOMPARE(prepared(), 1);
    }

    void reconnectingKeepsEveryStatementWorking()
    {
        const QList<int> before = DM->LiveAgentIDsByName(TAgentType::Recipient, QStringLiteral("иван"));
        DM->Connect(m_store->Link());
        QCOMPARE(DM->LiveAgentIDsByName(TAgentType::Recipient, QStringLiteral("иван")), before);
        QCOMPARE(DM->Write(QStringLiteral("UPDATE PAYMENT_AGENTS SET STATUS = 0 WHERE ID = ?"), {m_otherType.first()}),
                 1);
        DM->Connect(m_store->Link());
        QCOMPARE(DM->Write(QStringLiteral("UPDATE PAYMENT_AGENTS SET STATUS = 0 WHERE ID = ?"), {m_otherType.first()}),
                 1);
    }

    // A store made by an earlier version lacks the newer indexes; connecting
    // adds them, and a store that has them is left as it is.
    void connectingAddsTheIndexesAStoreLacks()
    {
        const auto indexes = [] {
            return TTestStore::UsePostgres()
                ? StoredCount(QStringLiteral("pg_indexes"),
                              QStringLiteral(
                                  "indexname IN ('ix_accounts_iban', 'ix_agents_list', 'ix_master_receiver_name')"))
                : StoredCount(QStringLiteral("sqlite_master"),
                              QStringLiteral("type = 'index' AND name IN ('IX_ACCOUNTS_IBAN', 'IX_AGENTS_LIST', "
                                             "'IX_MASTER_RECEIVER_NAME')"));
        };
        QCOMPARE(indexes(), 3);
        QVERIFY(ForgetStoreVersion());
        QVERIFY(ExecUnprepared(QStringLiteral("DROP INDEX IX_ACCOUNTS_IBAN")));
        QVERIFY(ExecUnprepared(QStringLiteral("DROP INDEX IX_AGENTS_LIST")));
        QVERIFY(ExecUnprepared(QStringLiteral("DROP INDEX IX_MASTER_RECEIVER_NAME")));
        QCOMPARE(indexes(), 0);
        DM->Connect(m_store->Link());
        QCOMPARE(indexes(), 3);
        DM->Connect(m_store->Link());
        QCOMPARE(indexes(), 3);
    }

    // A list scrolled down to its end and back up holds a bounded window of
    // rows, not every row it read, and shows on the way back the rows it
    // showed on the way down: those of one plain query in its order.
    void scrolledFarAndBackHoldsAWindow()
    {
        {
            TTransaction tx;
            for (int i = 0; i < 3000; ++i)
                AddParty(2, QStringLiteral("Лице %1").arg(i % 700), i % 41 == 0 ? 1 : 0);
            tx.Commit();
        }
        const QList<int> expected = StoredPartyList(2);
        QVERIFY(expected.size() > 2 * TPagedQueryModel::HeldRows);
        TAgentsListModel model;
        model.Open(TAgentType::Recipient);
        int held = 0;
        QList<int> down;
        for (int row = 0; row < model.rowCount() || model.FetchedMore(); ++row) {
            down << model.IDAt(row);
            held = std::max(held, model.RowsRead());
        }
        QCOMPARE(down, expected);
        QList<int> up;
        for (int row = model.rowCount() - 1; row >= 0; --row) {
            up.prepend(model.IDAt(row));
            held = std::max(held, model.RowsRead());
        }
        QCOMPARE(up, expected);
        QVERIFY2(held <= TPagedQueryModel::HeldRows, qPrintable(QString::number(held)));

        // A party found far down, then rows far from every row read: each
        // comes from the nearest row known, and the list stays in order.
        TAgentsListModel placed;
        placed.Open(TAgentType::Recipient);
        const int far = int(expected.size()) - 10;
        QCOMPARE(placed.RowOfID(expected[far]), far);
        for (const int row : {far, int(expected.size()) / 2, far - 1, 300, 0, far - 700})
            QCOMPARE(placed.IDAt(row), expected[row]);
        QVERIFY(placed.RowsRead() <= TPagedQueryModel::HeldRows);
    }

    // After a save the list stands at a row far down and reads the rows up
    // to its first page back from there. Another clerk adds or deletes rows
    // in that stretch before this one scrolls up: scrolling up as a view
    // does (its current row follows the rows), every party still stored is
    // shown once, in order, and no row is blank.
    void scrollingUpFromARowFarDownWhileAnotherClerkWrites_data()
    {
        QTest::addColumn<int>("at"); // the first row changed, as the list stood
        QTest::addColumn<int>("added");
        QTest::addColumn<int>("deleted");
        const int page = TPagedQueryModel::PageRows;
        QTest::newRow("ten deleted after the first page") << page + 20 << 0 << 10;
        QTest::newRow("ten deleted across a page's edge") << 2 * page - 5 << 0 << 10;
        QTest::newRow("ten deleted near the row") << 3 * page + 50 << 0 << 10;
        QTest::newRow("ten added after the first page") << page + 20 << 10 << 0;
        QTest::newRow("ten added near the row") << 3 * page + 50 << 10 << 0;
        QTest::newRow("a page and more added") << 2 * page << page + 30 << 0;
    }
    void scrollingUpFromARowFarDownWhileAnotherClerkWrites()
    {
        QFETCH(int, at);
        QFETCH(int, added);
        QFETCH(int, deleted);
        const QList<int> before = StoredPartyList(1);
        const int far = int(before.size()) - 30;
        QVERIFY(far > 4 * TPagedQueryModel::PageRows);
        TAgentsListModel model;
        model.Open(TAgentType::Sender);
        QCOMPARE(model.RowOfID(before[far]), far);
        for (int row = far - 20; row <= far; ++row)
            QCOMPARE(model.IDAt(row), before[row]);
        {
            TOtherClerk other(m_store->Link());
            for (int i = 0; i < deleted; ++i)
                QVERIFY(other.Run(QStringLiteral("UPDATE PAYMENT_AGENTS SET STATUS = 1 WHERE ID = ?"), {before[at + i]}));
            // Names that sort right after the row's.
            for (int i = 0; i < added; ++i)
                QVERIFY(other.Run(QStringLiteral("INSERT INTO PAYMENT_AGENTS (AGENT_TYPE, AGENT_NAME, STATUS) SELECT 1, "
                                                 "COALESCE(AGENT_NAME, '') || ' нов ' || ?, 0 FROM PAYMENT_AGENTS "
                                                 "WHERE ID = ?"),
                                  {QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')), before[at + i % 3]}));
        }
        const QList<int> after = StoredPartyList(1);
        const auto restore = qScopeGuard([&] {
            TTransaction tx;
            for (int i = 0; i < deleted; ++i)
                DM->Write(QStringLiteral("UPDATE PAYMENT_AGENTS SET STATUS = 0 WHERE ID = ?"), {before[at + i]});
            for (const int id : after)
                if (!before.contains(id))
                    DM->Write(QStringLiteral("DELETE FROM PAYMENT_AGENTS WHERE ID = ?"), {id});
            tx.Commit();
        });
        QCOMPARE(after.size(), before.size() + added - deleted);
        QPersistentModelIndex current(model.index(far, 0));
        QList<int> shown{model.IDAt(current.row())};
        while (current.row() > 0) {
            current = model.index(current.row() - 1, 0);
            model.ReadRow(current.row());
            shown.prepend(model.IDAt(current.row()));
        }
        QCOMPARE(shown, after.mid(0, after.indexOf(before[far]) + 1));
        QCOMPARE(AllIDs(model), after);
    }
};

QTEST_GUILESS_MAIN(TestLists)
#include "tst_db_lists.moc"
