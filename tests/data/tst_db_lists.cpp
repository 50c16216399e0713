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
        QList<int> expected;
        QSqlQuery q =
            DM->Exec(QStringLiteral("SELECT ID FROM PAYMENT_AGENTS WHERE STATUS = 0 AND AGENT_TYPE = 2 "
                                    "ORDER BY KFOLD(COALESCE(AGENT_NAME, '')), COALESCE(AGENT_NAME, ''), ID"));
        while (q.next())
            expected << q.value(0).toInt();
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
};

QTEST_GUILESS_MAIN(TestLists)
#include "tst_db_lists.moc"
