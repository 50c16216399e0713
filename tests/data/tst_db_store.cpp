// The store on the engine under test: schema, defaults, NULLs, the one text
// comparison and the transaction guard.

#include "EDatabaseError.h"
#include "StoreConnection.h"
#include "StoreTestTools.h"
#include "TestStore.h"
#include "uDM.h"
#include "uStoreSetup.h"

#include <QScopeGuard>
#include <QSqlQuery>
#include <QtTest>

// Tests the store on the engine under test: a new store's bank list, defaults and NULLs read as
// empty, the name lookup, the literal contains match, active accounts, nested transactions, dates,
// failed commits and unique names on new and old stores. One store is made for the whole run in
// initTestCase and dropped in cleanupTestCase. init empties the accounts and parties before each
// test, so every count starts from zero. Tests that touch USERS, the journal mode or the store's
// version put them back themselves.
class TestStore : public QObject {
    Q_OBJECT

private:
    // Holds the store open for every test in this class; it is reset only after the last test.
    std::unique_ptr<TTestStore> m_store;

    int AddAccount(int agent, const QString& iban, int status)
    {
        // Returns the ID of the new account; status 0 counts as active in
        // accountViewShowsActiveAccountsOfTheParty.
        return DM->InsertReturningID(QStringLiteral(
                                         "INSERT INTO BANK_ACCOUNTS (AGENT_ID, IBAN, STATUS) VALUES (?, ?, ?)"),
                                     {agent, iban, status});
    }

private slots:
    void initTestCase() { m_store = std::make_unique<TTestStore>(); }
    void cleanupTestCase() { m_store.reset(); }
    void init()
    {
        // Accounts are emptied before the parties that their AGENT_ID points at.
        DM->Exec(QStringLiteral("DELETE FROM BANK_ACCOUNTS"));
        DM->Exec(QStringLiteral("DELETE FROM PAYMENT_AGENTS"));
    }

    void newDatabaseHoldsTheBankList()
    {
        bool found = false;
        // The BIC is given in lower case and still found, so the lookup ignores case; found is set
        // on each call, true here and false for the unknown code below, which gives an empty name.
        QCOMPARE(DM->BankNameByBIC(QStringLiteral("stsabgsf"), &found), QStringLiteral("БАНКА ДСК АД"));
        QVERIFY(found);
        QCOMPARE(DM->BankNameByBIC(QStringLiteral("NONE0000"), &found), QString());
        QVERIFY(!found);
    }

    void newRowsAreLiveAndNullsReadAsEmpty()
    {
        // Only AGENT_TYPE is given: STATUS must come back as its default 0, and the NULL name and
        // EGN must read as an empty string and 0 through TextOf and IntOf.
        const int id = DM->InsertReturningID(QStringLiteral("INSERT INTO PAYMENT_AGENTS (AGENT_TYPE) VALUES (?)"), {1});
        QSqlQuery q =
            DM->Exec(QStringLiteral("SELECT STATUS, AGENT_NAME, AGENT_EGN FROM PAYMENT_AGENTS WHERE ID = ?"), {id});
        QVERIFY(q.next());
        QCOMPARE(IntOf(q.value(0)), 0);
        QVERIFY(q.value(1).isNull());
        QCOMPARE(TextOf(q.value(1)), QString());
        QCOMPARE(IntOf(q.value(2)), 0);
        // An absent date reads as 0.0, the same value as the base day in the date tests below.
        QCOMPARE(DateFromSql(QVariant()), 0.0);
    }

    void nameLookupIgnoresCaseAndSeesLiveRowsOfOneType_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("hits");
        QTest::newRow("exact") << QStringLiteral("Иван Петров ЕООД") << 1 << 1;
        QTest::newRow("cyrillic lower") << QStringLiteral("иван петров еоод") << 1 << 1;
        QTest::newRow("cyrillic upper") << QStringLiteral("ИВАН ПЕТРОВ ЕООД") << 1 << 1;
        QTest::newRow("latin case") << QStringLiteral("acme ltd") << 1 << 1;
        // A trailing blank gives no hit, so the typed name is not trimmed before it is compared.
        QTest::newRow("trailing blank") << QStringLiteral("Иван Петров ЕООД ") << 1 << 0;
        QTest::newRow("other type") << QStringLiteral("Иван Петров ЕООД") << 2 << 0;
        // The only row with this name is added with a third argument of 1, and the lookup must not
        // count it as live.
        QTest::newRow("deleted only") << QStringLiteral("Стара фирма") << 1 << 0;
        // The apostrophe is passed as data; a hit shows that it did not break the statement.
        QTest::newRow("quote is data") << QStringLiteral("O'Brien") << 1 << 1;
    }

    void nameLookupIgnoresCaseAndSeesLiveRowsOfOneType()
    {
        QFETCH(QString, typed);
        QFETCH(int, type);
        QFETCH(int, hits);
        AddParty(1, QStringLiteral("Иван Петров ЕООД"));
        AddParty(1, QStringLiteral("ACME Ltd"));
        AddParty(1, QStringLiteral("Стара фирма"), 1);
        AddParty(1, QStringLiteral("O'Brien"));
        // Four rows of type 1 are added before every data row; "other type" gets no hits only
        // because it asks for type 2.
        QCOMPARE(DM->LiveAgentIDsByName(AgentTypeOfCode(type), typed).size(), hits);
    }

    void containsMatchesTypedTextLiterally()
    {
        AddParty(2, QStringLiteral("100% Лимонада"));
        AddParty(2, QStringLiteral("1000 Лимона"));
        AddParty(2, QStringLiteral("a_b"));
        auto count = [](const QString& part) {
            return StoredCount(QStringLiteral("PAYMENT_AGENTS"), QStringLiteral("KCONTAINS(AGENT_NAME, ?) = 1"),
                               {part});
        };
        // The % in "0% лимон" must match only itself, so only "100% Лимонада" counts; the
        // lower-case "лимон" still finds it, so case is ignored.
        QCOMPARE(count(QStringLiteral("0% лимон")), 1);
        QCOMPARE(count(QStringLiteral("лимон")), 2);
        // As a pattern wildcard, "_" would match all three names; literally it matches only "a_b".
        QCOMPARE(count(QStringLiteral("_")), 1);
        QCOMPARE(count(QStringLiteral("%")), 1);
    }

    void accountViewShowsActiveAccountsOfTheParty()
    {
        const int a = AddParty(1, QStringLiteral("A"));
        const int b = AddParty(1, QStringLiteral("B"));
        const int a1 = AddAccount(a, QStringLiteral("BG01"), 0);
        AddAccount(a, QStringLiteral("BG02"), 1);
        const int a3 = AddAccount(a, QStringLiteral("BG03"), 0);
        AddAccount(b, QStringLiteral("BG04"), 1);
        // BG02 and BG04 have status 1 and are left out; the IDs come back in the order they were
        // added.
        QCOMPARE(DM->ActiveAccountIDsOf(a), (QList<int>{a1, a3}));
        QVERIFY(DM->ActiveAccountIDsOf(b).isEmpty());
        // A party ID that no row has gives an empty list, not an error.
        QVERIFY(DM->ActiveAccountIDsOf(-1).isEmpty());
    }

    void nestedTransactionRollsBackAsOne()
    {
        try {
            TTransaction outer;
            AddParty(1, QStringLiteral("outer"));
            {
                TTransaction inner;
                AddParty(1, QStringLiteral("inner"));
                // The inner commit must not store anything on its own: the count after the throw
                // shows that the outer failure undid both rows.
                inner.Commit();
            }
            // The missing table makes Exec throw, so outer.Commit is never reached and outer ends
            // uncommitted.
            DM->Exec(QStringLiteral("INSERT INTO NO_SUCH_TABLE VALUES (1)"));
            outer.Commit();
            QFAIL("no error");
        } catch (const EDatabaseError& e) {
            QVERIFY(!e.Message().isEmpty());
        }
        QCOMPARE(StoredCount(QStringLiteral("PAYMENT_AGENTS")), 0);
        // After the rollback no transaction may remain open for later tests.
        QVERIFY(!DM->InTransaction());
    }

    void datesRoundTripThroughTheEngine_data()
    {
        QTest::addColumn<double>("value");
        QTest::newRow("zero is 30 Dec 1899") << 0.0;
        // The value counts days from the base day, with the fraction as the time of day: 0.75 of
        // 24 hours is 18:00.
        QTest::newRow("a day with time") << 46367.75; // 12 Dec 2026 18:00
        // A negative value lies before the base day and must come back unchanged too.
        QTest::newRow("before the base") << -1.25;
    }

    void datesRoundTripThroughTheEngine()
    {
        QFETCH(double, value);
        const int id = DM->InsertReturningID(QStringLiteral("INSERT INTO MASTER_RECORDS (ACTION_DATE) VALUES (?)"),
                                             {DateToSql(value)});
        QSqlQuery q = DM->Exec(QStringLiteral("SELECT ACTION_DATE FROM MASTER_RECORDS WHERE ID = ?"), {id});
        QVERIFY(q.next());
        QCOMPARE(DateFromSql(q.value(0)), value);
    }

    // An insert outside a transaction commits when its statement ends, after
    // its new ID has been read. When another connection's read keeps the
    // commit from happening, the row is not stored: the insert must fail,
    // never give the ID of a row that is not there.
    void insertWhoseCommitFailsIsAnError_data()
    {
        QTest::addColumn<QString>("table");
        QTest::newRow("a row of the data module") << "PAYMENT_AGENTS";
        QTest::newRow("a user with a password") << "USERS";
    }

    void insertWhoseCommitFailsIsAnError()
    {
        QFETCH(QString, table);
        // The reader's hold on the file only blocks a commit on SQLite.
        if (TTestStore::UsePostgres())
            QSKIP("SQLite's locking of the file");
        auto insert = [&table](const QString& name) {
            return table == QLatin1String("USERS") ? AddUser(DM->Database(), name, QStringLiteral("таен"), 1, 1)
                                                   : AddParty(1, name);
        };
        // A reader keeps a commit from happening only in a store that keeps
        // its rollback journal, as one in a folder the program cannot write to.
        QVERIFY(ExecUnprepared(QStringLiteral("PRAGMA journal_mode = DELETE")));
        // The guard puts the write-ahead log back even when a check below ends the test early.
        auto log = qScopeGuard([] { ExecUnprepared(QStringLiteral("PRAGMA journal_mode = WAL")); });
        const int before = StoredCount(table);
        const QString readerName = QStringLiteral("reader");
        {
            // A second, separate connection; its BEGIN and SELECT keep a read open on the table
            // while the insert is tried.
            QSqlDatabase reader = OpenStore(m_store->Link(), readerName);
            QVERIFY(ExecUnprepared(QStringLiteral("BEGIN"), reader));
            QSqlQuery read(reader);
            QVERIFY(read.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)) && read.next());
            // The writer's wait for the reader, cut short.
            QVERIFY(ExecUnprepared(QStringLiteral("PRAGMA busy_timeout = 100")));

            QVERIFY_THROWS_EXCEPTION(EDatabaseError, insert(QStringLiteral("незаписан")));

            // The longer wait is restored before the reader lets go, so later writes wait as
            // usual.
            QVERIFY(ExecUnprepared(QStringLiteral("PRAGMA busy_timeout = 5000")));
            read.finish();
            QVERIFY(ExecUnprepared(QStringLiteral("ROLLBACK"), reader));
        }
        // Runs only once the reader's handle has left its block, so the connection is no longer in
        // use when it is removed.
        QSqlDatabase::removeDatabase(readerName);
        // An unchanged count proves that the failed insert left no row.
        QCOMPARE(StoredCount(table), before);
        // The store takes the next insert as usual.
        const int id = insert(QStringLiteral("записан"));
        QVERIFY(!StoredRow(table, id).isEmpty());
    }

    void newStoreKeepsNamesUnique_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("columns");
        QTest::newRow("parties") << QStringLiteral("PAYMENT_AGENTS") << QStringLiteral("AGENT_TYPE, AGENT_NAME");
        QTest::newRow("users") << QStringLiteral("USERS") << QStringLiteral("ROLE, USERNAME");
    }
    void newStoreKeepsNamesUnique()
    {
        QFETCH(QString, table);
        QFETCH(QString, columns);
        const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (?, ?)").arg(table, columns);
        DM->Write(insert, {1, QStringLiteral("Петър")});
        // The second name differs only in case, so the unique index must treat names without
        // regard to case.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, DM->Write(insert, {1, QStringLiteral("ПЕТЪР")}));
        // init does not empty USERS, so the user added here is removed by the test itself.
        DM->Exec(QStringLiteral("DELETE FROM USERS"));
    }

    // A store made by the previous version has the name indexes without
    // UNIQUE. Start-up makes each unique where its rows allow; where they
    // hold twins, the store stays as it is.
    void oldStoreGetsUniqueNamesUnlessItHoldsTwins_data()
    {
        QTest::addColumn<bool>("twinParties");
        QTest::addColumn<bool>("twinUsers");
        QTest::newRow("no twins") << false << false;
        QTest::newRow("twin parties") << true << false;
        QTest::newRow("twin users") << false << true;
    }
    void oldStoreGetsUniqueNamesUnlessItHoldsTwins()
    {
        QFETCH(bool, twinParties);
        QFETCH(bool, twinUsers);
        // Runs after every data row, even after a failed check, so the next test starts from a
        // store that has been connected again.
        auto restore = qScopeGuard([this] {
            DM->Exec(QStringLiteral("DELETE FROM USERS"));
            DM->Exec(QStringLiteral("DELETE FROM PAYMENT_AGENTS"));
            DM->Connect(m_store->Link());
        });
        // After these three calls the inserts below may add names that differ only in case, as the
        // old store allowed.
        QVERIFY(ForgetStoreVersion());
        QVERIFY(AllowTwinParties());
        QVERIFY(AllowTwinUsers());
        const QString addUser = QStringLiteral("INSERT INTO USERS (USERNAME) VALUES (?)");
        AddParty(2, QStringLiteral("Близнак"));
        DM->Write(addUser, {QStringLiteral("двойник")});
        if (twinParties)
            AddParty(2, QStringLiteral("БЛИЗНАК"));
        if (twinUsers)
            DM->Write(addUser, {QStringLiteral("ДВОЙНИК")});

        // Connecting again runs the start-up that is meant to make the indexes unique.
        DM->Connect(m_store->Link());

        const QString parties = IndexDefinition(QStringLiteral("IX_AGENTS_TYPE_NAME"));
        const QString users = IndexDefinition(QStringLiteral("IX_USERS_NAME"));
        // Whether or not it becomes unique, each index must still be there.
        QVERIFY2(!parties.isEmpty() && !users.isEmpty(), "an index was lost");
        QCOMPARE(parties.contains(QLatin1String("UNIQUE"), Qt::CaseInsensitive), !twinParties);
        QCOMPARE(users.contains(QLatin1String("UNIQUE"), Qt::CaseInsensitive), !twinUsers);
        // The twins are kept, not deleted, when their index is left without UNIQUE.
        QCOMPARE(StoredCount(QStringLiteral("PAYMENT_AGENTS")), twinParties ? 2 : 1);
        QCOMPARE(StoredCount(QStringLiteral("USERS")), twinUsers ? 2 : 1);
    }

    void closedConnectionIsAnError()
    {
        TDM other;
        // This TDM is never connected, so Exec must throw rather than return an empty result.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, other.Exec(QStringLiteral("SELECT 1")));
    }
};

QTEST_GUILESS_MAIN(TestStore)
#include "tst_db_store.moc"
