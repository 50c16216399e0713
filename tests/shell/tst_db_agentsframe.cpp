// The payment parties page as a real widget on a real store: list, row fill,
// the edit states, duplicate names, delete and the way to the accounts dialog.

#include "DirectoryTests.h"
#include "RecordingBoxes.h"
#include "StoreFailureShown.h"
#include "StoreTestTools.h"
#include "TestStore.h"
#include "WidgetTestTools.h"
#include "uAgentsFrame.h"
#include "uBankAccountsForm.h"
#include "uDirectoryEditing.h"
#include "uDirectoryGrid.h"
#include "uLabeledEdit.h"
#include "uPagedQueryModel.h"
#include "uResources.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// A party with every field filled in.
int AddFilledParty(int type, const QString& name, int status = 0, const QString& passport = {})
{
    // Inserts a party with every column filled and returns its ID. Bulstat and address are made
    // from the name with "B-" and "addr " in front, and EGN and LNC are fixed, so Fields() can
    // check what the page shows. In these tests STATUS 1 marks a deleted party.
    return DM->InsertReturningID(QStringLiteral("INSERT INTO PAYMENT_AGENTS (AGENT_TYPE, AGENT_NAME, AGENT_BULSTAT, "
                                                "AGENT_EGN, AGENT_PASSPORT, AGENT_ADDRESS, AGENT_LNC, STATUS) "
                                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                                 {type, name, QStringLiteral("B-") + name, QStringLiteral("1234567890"), passport,
                                  QStringLiteral("addr ") + name, QStringLiteral("0987654321"), status});
}

// The directory screens' wiring names each control and step: one left out or
// written in another order does not compile, where a list of values in order
// compiled with another meaning.
const auto aStep = [] {};
// Lambdas of the shapes the wiring expects: a plain step takes and returns nothing, Taken and
// RowOfID take an int and answer a bool, Store takes an int and returns an int, and CurrentID
// returns an int.
const auto aTaken = [](int) { return false; };
const auto aStore = [](int) { return 1; };
const auto aCurrentID = [] { return -1; };
// Holds only when TSteps can be built with designated initializers naming every step in the order
// listed here. Designated initializers must follow the order the members are declared in, and
// members that cannot be left out must be given.
template <class TSteps>
concept WiredWithEveryStep = requires
{
    TSteps{.Fill = aStep,
           .Clear = aStep,
           .Taken = aTaken,
           .TellTaken = aStep,
           .Store = aStore,
           .Refresh = aStep,
           .CurrentID = aCurrentID,
           .RowOfID = aTaken};
};
// Leaves out Store. The static_assert below requires this to fail, so a TSteps without a Store
// never compiles.
template <class TSteps>
concept WiredWithoutStore = requires
{
    TSteps{.Fill = aStep,
           .Clear = aStep,
           .Taken = aTaken,
           .TellTaken = aStep,
           .Refresh = aStep,
           .CurrentID = aCurrentID,
           .RowOfID = aTaken};
};
// Fill and Clear are written the other way round. This fails to compile as long as Fill is
// declared before Clear, which the static_assert below keeps true.
template <class TSteps>
concept WiredWithFillAndClearSwapped = requires
{
    TSteps{.Clear = aStep,
           .Fill = aStep,
           .Taken = aTaken,
           .TellTaken = aStep,
           .Store = aStore,
           .Refresh = aStep,
           .CurrentID = aCurrentID,
           .RowOfID = aTaken};
};
// Gives every control except Save. This must not compile, so a screen wired without its Save
// button is rejected.
template <class TControls>
concept WiredWithoutSave = requires(QWidget* w, TDirectoryGrid* g, QPushButton* b)
{
    TControls{.Screen = w,
              .List = g,
              .Locked = QList<QWidget*>{},
              .Fields = QList<QWidget*>{w},
              .Edit = b,
              .Cancel = b,
              .New = b};
};
// The four checks run at compile time, so a change to the member order or to which steps can be
// left out stops this file from building.
static_assert(WiredWithEveryStep<TDirectoryEditing::TSteps>);
static_assert(!WiredWithoutStore<TDirectoryEditing::TSteps>);
static_assert(!WiredWithFillAndClearSwapped<TDirectoryEditing::TSteps>);
static_assert(!WiredWithoutSave<TDirectoryEditing::TControls>);

QSqlRecord PartyRow(int id)
{
    return StoredRow("PAYMENT_AGENTS", id);
}
int PartyCount()
{
    return StoredCount("PAYMENT_AGENTS");
}
QStringList Listed(TDirectoryGrid* grid)
{
    return ListedValues(grid, "AGENT_NAME");
}
QString CurrentName(TDirectoryGrid* grid)
{
    return CurrentValue(grid, "AGENT_NAME");
}

// Schema changes cannot be prepared on PostgreSQL.
void RunDirect(const QString& sql)
{
    // The SQL text is printed when the statement fails, so the failing schema change can be seen
    // in the test output.
    QVERIFY2(ExecUnprepared(sql), qPrintable(sql));
}

// A Down key on the grid moves the current row one down, as a clerk's arrow key would.
void Down(TDirectoryGrid* grid)
{
    QTest::keyClick(grid, Qt::Key_Down);
}
void Up(TDirectoryGrid* grid)
{
    QTest::keyClick(grid, Qt::Key_Up);
}

} // namespace

// The store is created once for the whole test case and emptied before each test function. The
// page is built afresh by OpenPage and destroyed after each test function.
class TstAgentsFrame : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TTestStore> m_store;
    // The page is built with this object. init assigns a fresh value to the member instead of
    // making a new object, so each test starts with no recorded boxes and a default confirm
    // answer.
    TRecordingBoxes m_boxes;
    std::unique_ptr<TfrmAgents> m_page;

    // The order of steps matters: the page is built with the recording boxes, initialised with
    // InitForm, then shown.
    TfrmAgents& OpenPage()
    {
        m_page = std::make_unique<TfrmAgents>(nullptr, m_boxes);
        m_page->InitForm();
        m_page->show();
        return *m_page;
    }

    // The page over that many senders, its first one renamed and saved so
    // that it sorts last: the list stands at its last row.
    TfrmAgents& SavedFarDown(int parties)
    {
        {
            TTransaction tx;
            for (int i = parties - 1; i >= 0; --i)
                AddFilledParty(1, QStringLiteral("Лице %1").arg(i, 4, 10, QLatin1Char('0')));
            tx.Commit();
        }
        TfrmAgents& page = OpenPage();
        page.bnEdit->click();
        page.edName->setText(QStringLiteral("Явор"));
        page.bnSave->click();
        // Lets queued events run so the list has settled on the saved party before the caller
        // reads it.
        QApplication::processEvents();
        return page;
    }

    // Selects the item whose data is the type code: 1 for the first item and 2 for the second, as
    // emptyDirectoryOffersOnlyNew checks.
    void ChooseType(int code) { m_page->cbAgentType->setCurrentIndex(m_page->cbAgentType->findData(code)); }

    // Which of the buttons and the list can be used now, in a fixed order.
    QString Enabled() const
    {
        // The mask order is Edit, Save, Cancel, New, Delete, Accounts, the list and the name edit.
        // For example, "00010010" means that only New and the list can be used.
        return EnabledMask({m_page->bnEdit, m_page->bnSave, m_page->bnCancel, m_page->bnNew, m_page->bnDelete,
                            m_page->bnAccounts, m_page->grdNames, m_page->edName});
    }

    QStringList Fields() const
    {
        // The five edits in a fixed order. The identity document and the type are not among them,
        // so tests check those in the stored row.
        return {m_page->edName->text(), m_page->edBulstat->text(), m_page->edEGN->text(), m_page->edAddress->text(),
                m_page->edLNC->text()};
    }

private slots:
    void initTestCase() { m_store = std::make_unique<TTestStore>(); }
    void cleanupTestCase() { m_store.reset(); }
    void init()
    {
        m_store->Clear();
        m_boxes = TRecordingBoxes();
    }
    void cleanup() { m_page.reset(); }

    void emptyDirectoryOffersOnlyNew()
    {
        TfrmAgents& page = OpenPage();
        QCOMPARE(page.cbAgentType->count(), 2);
        QCOMPARE(page.cbAgentType->itemText(0), QStringLiteral("Подател"));
        QCOMPARE(page.cbAgentType->itemData(0).toInt(), 1);
        QCOMPARE(page.cbAgentType->itemText(1), QStringLiteral("Получател"));
        QCOMPARE(page.cbAgentType->itemData(1).toInt(), 2);
        QCOMPARE(page.lblEGN->text(), QStringLiteral("ЕГН:"));
        QCOMPARE(page.bnDelete->text(), QStringLiteral("Изтрий"));
        QCOMPARE(page.bnAccounts->text(), QStringLiteral("Сметки"));
        QCOMPARE(page.grdNames->model()->rowCount(), 0);
        QCOMPARE(Fields(), QStringList(5, QString()));
        //               Edit Save Cancel New Delete Accounts list edits
        QCOMPARE(Enabled(), QStringLiteral("00010010"));
    }

    // Only live parties of the chosen type are listed, sorted by name without regard to case:
    // "алфа" comes before "Ангел" because л sorts before н. The deleted party and the recipient
    // are left out.
    void listsLivePartiesOfTheChosenTypeByName()
    {
        AddFilledParty(1, QStringLiteral("Борис"));
        AddFilledParty(1, QStringLiteral("алфа"));
        AddFilledParty(1, QStringLiteral("Ангел"));
        AddFilledParty(1, QStringLiteral("Изтрит"), 1);
        AddFilledParty(2, QStringLiteral("Получател Един"));
        TfrmAgents& page = OpenPage();

        QCOMPARE(Listed(page.grdNames), (QStringList{"алфа", "Ангел", "Борис"}));
        // The header text is read from the column shown at position 0, whatever its logical index
        // in the model.
        QCOMPARE(page.grdNames->model()
                     ->headerData(page.grdNames->horizontalHeader()->logicalIndexAt(0), Qt::Horizontal)
                     .toString(),
                 QStringLiteral("Келварон лица"));
        int visible = 0;
        for (int c = 0; c < page.grdNames->model()->columnCount(); ++c)
            visible += page.grdNames->isColumnHidden(c) ? 0 : 1;
        QCOMPARE(visible, 1);
        QCOMPARE(Fields(), (QStringList{"алфа", "B-алфа", "1234567890", "addr алфа", "0987654321"}));
        // With a row shown, Edit, New, Delete, Accounts and the list can be used, while Save,
        // Cancel and the name edit cannot.
        QCOMPARE(Enabled(), QStringLiteral("10011110"));

        Down(page.grdNames);
        QCOMPARE(page.edName->text(), QStringLiteral("Ангел"));

        // Changing the type lists the other type and fills the edits from its first row.
        ChooseType(2);
        QCOMPARE(Listed(page.grdNames), QStringList{"Получател Един"});
        QCOMPARE(page.edName->text(), QStringLiteral("Получател Един"));
        QCOMPARE(page.edAddress->text(), QStringLiteral("addr Получател Един"));
    }

    // A Down on the last row keeps "Б" current and shown but marks the list as at its end. There
    // Edit and Accounts are off, while New, Delete and the list stay usable. An Up from there goes
    // to "А", one row above the last row, and everything is usable again.
    void movingPastTheLastRowReachesTheEnd()
    {
        AddFilledParty(1, QStringLiteral("А"));
        AddFilledParty(1, QStringLiteral("Б"));
        TfrmAgents& page = OpenPage();
        Down(page.grdNames);
        QCOMPARE(page.edName->text(), QStringLiteral("Б"));
        QCOMPARE(Enabled(), QStringLiteral("10011110"));
        Down(page.grdNames);
        // The last party stays shown, but it can be neither edited nor opened.
        QCOMPARE(CurrentName(page.grdNames), QStringLiteral("Б"));
        QCOMPARE(page.edName->text(), QStringLiteral("Б"));
        QCOMPARE(Enabled(), QStringLiteral("00011010"));
        Up(page.grdNames);
        QCOMPARE(page.edName->text(), QStringLiteral("А"));
        QCOMPARE(Enabled(), QStringLiteral("10011110"));
    }

    // Another clerk adds or deletes parties that sort before the rows this
    // page has not read yet; scrolling on, the list holds every party it
    // reads once, in order, and none drops out unseen.
    void scrollingOnWhileAnotherClerkChangesTheList_data()
    {
        // The "Ален" names sort before every "Лице" name, so added parties land above the rows
        // already read. deleted marks that many of the first parties as deleted. lastReadDeleted
        // deletes the last row of the first page, which has already been read.
        QTest::addColumn<int>("added");
        QTest::addColumn<int>("deleted");
        QTest::addColumn<bool>("lastReadDeleted");
        QTest::newRow("five added at the top") << 5 << 0 << false;
        QTest::newRow("five deleted at the top") << 0 << 5 << false;
        QTest::newRow("a page and more added") << TPagedQueryModel::PageRows + 3 << 0 << false;
        QTest::newRow("five added, the last row read deleted") << 5 << 0 << true;
    }
    // Stores 2 * PageRows + 40 parties and walks half a page down. Then another clerk's changes
    // are committed, and the walk goes on to the end. If PageRows were 100, the walk would start
    // at row 50 and must see 190 names, strictly ascending, beginning with the name shown before.
    void scrollingOnWhileAnotherClerkChangesTheList()
    {
        QFETCH(int, added);
        QFETCH(int, deleted);
        QFETCH(bool, lastReadDeleted);
        QList<int> ids;
        {
            TTransaction tx;
            for (int i = 0; i < 2 * TPagedQueryModel::PageRows + 40; ++i)
                ids << AddParty(1, QStringLiteral("Лице %1 с дълго име на кирилица").arg(i, 4, 10, QLatin1Char('0')));
            tx.Commit();
        }
        TfrmAgents& page = OpenPage();
        for (int i = 0; i < TPagedQueryModel::PageRows / 2; ++i)
            Down(page.grdNames);
        const QString shown = page.edName->text();
        {
            TTransaction tx;
            for (int i = 0; i < added; ++i)
                AddParty(1, QStringLiteral("Ален %1").arg(i, 4, 10, QLatin1Char('0')));
            for (int i = 0; i < deleted; ++i)
                DM->Write(QStringLiteral("UPDATE PAYMENT_AGENTS SET STATUS = 1 WHERE ID = ?"), {ids[i]});
            if (lastReadDeleted)
                DM->Write(QStringLiteral("UPDATE PAYMENT_AGENTS SET STATUS = 1 WHERE ID = ?"),
                          {ids[TPagedQueryModel::PageRows - 1]});
            tx.Commit();
        }
        QStringList seen;
        // The bound on seen stops the loop if the list never reports its end, and the final count
        // then fails.
        while (!page.grdNames->AtEnd() && seen.size() <= ids.size()) {
            seen << page.edName->text();
            Down(page.grdNames);
        }
        QCOMPARE(seen.first(), shown);
        for (int i = 1; i < seen.size(); ++i)
            QVERIFY2(seen[i - 1] < seen[i], qPrintable(seen[i - 1] + QStringLiteral(" / ") + seen[i]));
        // The deleted row was read before, so it is still shown once.
        QCOMPARE(seen.size(), ids.size() - TPagedQueryModel::PageRows / 2);
    }

    // The store cannot be read for a moment (the server restarts) just as
    // the clerk scrolls past the rows read so far: once it can be read
    // again, the list goes on instead of ending there for good.
    void listGoesOnOnceTheStoreCanBeReadAgain()
    {
        // Stores more than a page of parties and disconnects the store. The list is moved to the
        // last row of the first page, so the next Down needs a read the store cannot give.
        const int parties = TPagedQueryModel::PageRows + 44;
        {
            TTransaction tx;
            for (int i = 0; i < parties; ++i)
                AddParty(1, QStringLiteral("Лице %1").arg(i, 4, 10, QLatin1Char('0')));
            tx.Commit();
        }
        TfrmAgents& page = OpenPage();
        m_store->dm().Disconnect();
        page.grdNames->MoveTo(TPagedQueryModel::PageRows - 1);
        QApplication::processEvents();
        Down(page.grdNames);
        // The failed read leaves the current row where it was instead of ending the list.
        QCOMPARE(page.grdNames->CurrentRow(), TPagedQueryModel::PageRows - 1);
        m_store->dm().Connect(m_store->Link());
        Down(page.grdNames);
        // After reconnecting, the same Down reads the next page, so the failed read did not mark
        // the list's end for good.
        QCOMPARE(page.edName->text(),
                 QStringLiteral("Лице %1").arg(TPagedQueryModel::PageRows, 4, 10, QLatin1Char('0')));
        QCOMPARE(Listed(page.grdNames).size(), parties);
    }

    void savedPartyFarDownReadsOnlyItsPage()
    {
        // The list follows the saved party to its place without reading the
        // rows up to it, however many parties stand before it.
        const int parties = 6 * TPagedQueryModel::PageRows + 40;
        // Six pages and more stand before the saved party, yet at most three pages' worth of rows
        // may have been read to show it.
        TfrmAgents& page = SavedFarDown(parties);
        QCOMPARE(page.grdNames->CurrentRow(), parties - 1);
        QCOMPARE(page.edName->text(), QStringLiteral("Явор"));
        const auto* model = qobject_cast<const TPagedQueryModel*>(page.grdNames->model());
        QVERIFY(model);
        QVERIFY2(model->RowsRead() <= 3 * TPagedQueryModel::PageRows, qPrintable(QString::number(model->RowsRead())));
    }

    // After a save far down the list reads the rows above back from the
    // saved party. Another clerk deletes or adds parties between it and the
    // first page before the clerk walks up with the arrow key: every party
    // still stored comes once, in order, none blank, none left out.
    void walkingUpAfterASaveWhileAnotherClerkChangesTheList_data()
    {
        QTest::addColumn<int>("added");
        QTest::addColumn<int>("deleted");
        QTest::newRow("ten deleted") << 0 << 10;
        QTest::newRow("ten added") << 10 << 0;
    }
    void walkingUpAfterASaveWhileAnotherClerkChangesTheList()
    {
        QFETCH(int, added);
        QFETCH(int, deleted);
        // Stores 4 * PageRows + 40 parties, with the last one saved as current. Another clerk's
        // connection then deletes ten parties starting PageRows + 50 places into the stored order,
        // or adds ten named "Лице 0300 0" to "Лице 0300 9". The walk up must give exactly the
        // parties now stored, in order.
        const int parties = 4 * TPagedQueryModel::PageRows + 40;
        TfrmAgents& page = SavedFarDown(parties);
        QCOMPARE(page.grdNames->CurrentRow(), parties - 1);
        // The sender IDs in the order the list shows them; the final comparison with seen relies
        // on that order.
        const QList<int> before = StoredPartyList(1);
        {
            // The other clerk's connection lives only within this block, and its changes are on
            // the store before the walk up begins.
            TOtherClerk other(m_store->Link());
            for (int i = 0; i < deleted; ++i)
                QVERIFY(other.Run(QStringLiteral("UPDATE PAYMENT_AGENTS SET STATUS = 1 WHERE ID = ?"),
                                  {before[TPagedQueryModel::PageRows + 50 + i]}));
            for (int i = 0; i < added; ++i)
                QVERIFY(other.Run(QStringLiteral("INSERT INTO PAYMENT_AGENTS (AGENT_TYPE, AGENT_NAME, STATUS) "
                                                 "VALUES (1, ?, 0)"),
                                  {QStringLiteral("Лице 0300 %1").arg(i)}));
        }
        QStringList expected;
        for (const int id : StoredPartyList(1))
            expected << PartyRow(id).value(QStringLiteral("AGENT_NAME")).toString();
        QStringList seen{page.edName->text()};
        // Walks up until row 0 and prepends each name. The bound on seen stops the loop if the
        // first row is never reached.
        while (page.grdNames->CurrentRow() > 0 && seen.size() <= expected.size()) {
            Up(page.grdNames);
            // The view paints the rows it shows, reading them as it does.
            QApplication::processEvents();
            seen.prepend(page.edName->text());
        }
        QCOMPARE(seen, expected);
    }

    // The store stops answering (the server restarts) just after a save
    // that takes the list far down, before the rows shown there are read.
    // The row is no row then: the error is shown, the edits stay empty and
    // nothing can be edited, so that blanks are never saved over the party
    // once the store answers again; the next move reads it.
    void rowThatCannotBeReadIsNoRow()
    {
        // The parties are inserted from the highest number down, so first ends up as the ID of
        // "Лице 0000", and stored keeps its row for comparison after the failed read.
        const int parties = TPagedQueryModel::PageRows + 40;
        int first = -1;
        {
            TTransaction tx;
            for (int i = parties - 1; i >= 0; --i)
                first = AddFilledParty(1, QStringLiteral("Лице %1").arg(i, 4, 10, QLatin1Char('0')));
            tx.Commit();
        }
        const QSqlRecord stored = PartyRow(first);
        TfrmAgents& page = OpenPage();
        // Renamed, the first party sorts last; the list follows it there.
        page.bnEdit->click();
        page.edName->setText(QStringLiteral("Явор"));
        // Reconnects on every way out of this function, so a failed check does not leave the store
        // disconnected for the next test.
        const auto reconnect = qScopeGuard([this] {
            if (!m_store->dm().Connected())
                m_store->dm().Connect(m_store->Link());
        });
        // The model signals rowsInserted when the save brings new rows in, and the store is
        // disconnected right there. The save itself is thus written, but the rows at the new place
        // cannot be read. Qt::SingleShotConnection removes the connection after its first call.
        connect(
            page.grdNames->model(), &QAbstractItemModel::rowsInserted, this, [this] { m_store->dm().Disconnect(); },
            Qt::SingleShotConnection);
        page.bnSave->click();
        QVERIFY(!m_store->dm().Connected());
        QCOMPARE(page.grdNames->CurrentRow(), parties - 1);
        QCOMPARE(m_boxes.shown.size(), 1);
        QVERIFY2(ShowsStoreFailure(m_boxes.shown.first(), TRes::OpReadingAgent, QString()),
                 qPrintable(m_boxes.shown.first()));
        // With the row unread, the edits stay empty, and only New and the list can be used.
        QCOMPARE(Fields(), QStringList(5, QString()));
        //               Edit Save Cancel New Delete Accounts list edits
        QCOMPARE(Enabled(), QStringLiteral("00010010"));
        // Up onto a row above, not read either, the store still down.
        Up(page.grdNames);
        // The current row moves one up, and the failed read shows a second error box, again with
        // no row filled in.
        QCOMPARE(page.grdNames->CurrentRow(), parties - 2);
        QCOMPARE(m_boxes.shown.size(), 2);
        QCOMPARE(Fields(), QStringList(5, QString()));
        QCOMPARE(Enabled(), QStringLiteral("00010010"));

        m_store->dm().Connect(m_store->Link());
        // Edit and Save are disabled here, and click() on a disabled button does nothing. So after
        // reconnecting, the typed 999 is never saved and no blank fields reach the store.
        page.bnEdit->click();
        page.edBulstat->setText(QStringLiteral("999"));
        page.bnSave->click();
        // Neither a party with an empty name nor one with bulstat 999 may exist.
        QCOMPARE(StoredCount("PAYMENT_AGENTS", "COALESCE(AGENT_NAME, '') = '' OR AGENT_BULSTAT = '999'"), 0);
        const QSqlRecord now = PartyRow(first);
        QCOMPARE(now.value(QStringLiteral("AGENT_NAME")).toString(), QStringLiteral("Явор"));
        for (const char* column : {"AGENT_BULSTAT", "AGENT_EGN", "AGENT_ADDRESS", "AGENT_LNC"})
            QCOMPARE(now.value(QLatin1String(column)), stored.value(QLatin1String(column)));
        QCOMPARE(PartyCount(), parties);

        // Once the store answers, the next move reads the rows.
        Down(page.grdNames);
        // The next move reads the row. Only the name was changed by the save, so the bulstat and
        // address still carry the old name "Лице 0000".
        QCOMPARE(Fields(), (QStringList{"Явор", "B-Лице 0000", "1234567890", "addr Лице 0000", "0987654321"}));
        QCOMPARE(Enabled(), QStringLiteral("10011110"));
        Up(page.grdNames);
        // Row parties - 2 now holds the highest-numbered name, because "Лице 0000" became "Явор"
        // and moved to the end.
        QCOMPARE(page.edName->text(), QStringLiteral("Лице %1").arg(parties - 1, 4, 10, QLatin1Char('0')));
        QCOMPARE(Enabled(), QStringLiteral("10011110"));
        // Reads that succeed add no further error boxes.
        QCOMPARE(m_boxes.shown.size(), 2);
    }

    void newPartyNameCheck_data()
    {
        // refusal is the error text expected, or empty when the save must go through. The rows
        // show the name check works per type, counts deleted parties, ignores case (Cyrillic too)
        // and surrounding blanks, takes quote, percent and underscore as plain characters, and
        // treats an empty name like any other.
        QTest::addColumn<int>("storedType");
        QTest::addColumn<QString>("storedName");
        QTest::addColumn<int>("storedStatus");
        QTest::addColumn<int>("newType");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal"); // empty: accepted

        const QString sender = QStringLiteral("Вече има подател с това име.");
        const QString recipient = QStringLiteral("Вече има получател с това име.");
        QTest::newRow("same sender name") << 1 << "Иван Петров" << 0 << 1 << "Иван Петров" << sender;
        QTest::newRow("same name as a recipient") << 2 << "Иван Петров" << 0 << 1 << "Иван Петров"
                                                  << "";
        QTest::newRow("same recipient name") << 2 << "Иван Петров" << 0 << 2 << "Иван Петров" << recipient;
        QTest::newRow("deleted sender keeps the name") << 1 << "Иван Петров" << 1 << 1 << "Иван Петров" << sender;
        QTest::newRow("other case, Cyrillic") << 1 << "Иван Петров" << 0 << 1 << "иВАН пЕТРОВ" << sender;
        QTest::newRow("blanks around the name") << 1 << "Иван Петров" << 0 << 1 << "  Иван Петров  " << sender;
        QTest::newRow("another name") << 1 << "Иван Петров" << 0 << 1 << "Иван Петрова"
                                      << "";
        QTest::newRow("quote and percent are text") << 1 << "O%" << 0 << 1 << "O'Brien"
                                                    << "";
        QTest::newRow("like pattern is no wildcard") << 1 << "Obrien" << 0 << 1 << "O_rien"
                                                     << "";
        QTest::newRow("empty name taken") << 1 << "" << 0 << 1 << "" << sender;
    }

    // Starts a new party of newType with the typed name and a bulstat padded with blanks. If
    // accepted, the newest row holds the type, the trimmed bulstat, status 0, no identity document
    // and the trimmed name. If refused, one error box is shown, no row is added, and the entry
    // stays as typed with the focus on the name.
    void newPartyNameCheck()
    {
        QFETCH(int, storedType);
        QFETCH(QString, storedName);
        QFETCH(int, storedStatus);
        QFETCH(int, newType);
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        AddFilledParty(storedType, storedName, storedStatus);
        TfrmAgents& page = OpenPage();
        ChooseType(newType);
        page.bnNew->click();
        QCOMPARE(page.focusWidget(), page.edName);
        TypeInto(page.edName, typed);
        page.edBulstat->setText(QStringLiteral("  121212  "));
        const int before = PartyCount();
        page.bnSave->click();

        if (refusal.isEmpty()) {
            QCOMPARE(m_boxes.shown, QStringList());
            QCOMPARE(PartyCount(), before + 1);
            QSqlQuery q =
                DM->Exec(QStringLiteral("SELECT AGENT_TYPE, AGENT_BULSTAT, STATUS, AGENT_PASSPORT, AGENT_NAME FROM "
                                        "PAYMENT_AGENTS ORDER BY ID DESC"));
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toInt(), newType);
            QCOMPARE(q.value(1).toString(), QStringLiteral("121212"));
            QCOMPARE(q.value(2).toInt(), 0);
            QCOMPARE(q.value(3).toString(), QString());
            QCOMPARE(q.value(4).toString(), typed.trimmed());
            QCOMPARE(Enabled().left(4), QStringLiteral("1001"));
        } else {
            QCOMPARE(m_boxes.shown, QStringList{QStringLiteral("error: ") + refusal});
            QCOMPARE(PartyCount(), before);
            // Still typing, nothing lost.
            QCOMPARE(page.edName->text(), typed);
            QCOMPARE(page.edBulstat->text(), QStringLiteral("  121212  "));
            // While still entering, Save, Cancel, the list and the name edit can be used.
            QCOMPARE(Enabled(), QStringLiteral("01100011"));
            QCOMPARE(page.focusWidget(), page.edName);
        }
    }

    // After a refused save, moving the list does not end the entry. "Б" was typed, so the first
    // check cannot tell the row from the entry, but the text changed to "В" survives the move up
    // and Save stays enabled. Only Cancel ends the entry and shows the row now current.
    void refusedNewPartyIsKeptWhileMovingUntilCancel()
    {
        AddFilledParty(1, QStringLiteral("А"));
        AddFilledParty(1, QStringLiteral("Б"));
        TfrmAgents& page = OpenPage();
        page.bnNew->click();
        TypeInto(page.edName, QStringLiteral("Б"));
        page.bnSave->click();
        QCOMPARE(m_boxes.shown.size(), 1);
        Down(page.grdNames);
        QCOMPARE(CurrentName(page.grdNames), QStringLiteral("Б"));
        QCOMPARE(page.edName->text(), QStringLiteral("Б"));
        page.edName->setText(QStringLiteral("В"));
        Up(page.grdNames);
        QCOMPARE(page.edName->text(), QStringLiteral("В"));
        QVERIFY(page.bnSave->isEnabled());
        page.bnCancel->click();
        QCOMPARE(page.edName->text(), QStringLiteral("А"));
        QCOMPARE(Enabled(), QStringLiteral("10011110"));
    }

    // A new entry that has not been refused ends when the list moves or the type changes. The
    // typed text is dropped, the row moved to is shown, and nothing is stored, so three parties
    // remain.
    void newEntryEndsWhenTheListMoves()
    {
        AddFilledParty(1, QStringLiteral("А"));
        AddFilledParty(1, QStringLiteral("Б"));
        AddFilledParty(2, QStringLiteral("Я"));
        TfrmAgents& page = OpenPage();
        page.bnNew->click();
        QCOMPARE(Fields(), QStringList(5, QString()));
        QCOMPARE(Enabled(), QStringLiteral("01100011"));
        TypeInto(page.edName, QStringLiteral("Нов"));
        Down(page.grdNames);
        QCOMPARE(page.edName->text(), QStringLiteral("Б"));
        QCOMPARE(Enabled(), QStringLiteral("10011110"));

        page.bnNew->click();
        TypeInto(page.edName, QStringLiteral("Нов"));
        ChooseType(2);
        QCOMPARE(page.edName->text(), QStringLiteral("Я"));
        QCOMPARE(Enabled(), QStringLiteral("10011110"));
        QCOMPARE(PartyCount(), 3);
    }

    // After a new party is saved, the list goes back to the party shown before the entry began,
    // "В", and not to the party just saved.
    void savedNewPartyReturnsToThePartyShownBefore()
    {
        AddFilledParty(1, QStringLiteral("А"));
        AddFilledParty(1, QStringLiteral("В"));
        TfrmAgents& page = OpenPage();
        Down(page.grdNames);
        page.bnNew->click();
        TypeInto(page.edName, QStringLiteral("Б"));
        page.bnSave->click();
        QCOMPARE(m_boxes.shown, QStringList());
        QCOMPARE(Listed(page.grdNames), (QStringList{"А", "Б", "В"}));
        QCOMPARE(CurrentName(page.grdNames), QStringLiteral("В"));
        QCOMPARE(page.edName->text(), QStringLiteral("В"));
        QCOMPARE(Enabled(), QStringLiteral("10011110"));
    }

    // In an empty directory the saved party becomes current. Its name is stored trimmed, and the
    // EGN edit keeps only the digits of "12a34".
    void firstPartyOfAnEmptyDirectoryIsShown()
    {
        TfrmAgents& page = OpenPage();
        ChooseType(2);
        page.bnNew->click();
        TypeInto(page.edName, QStringLiteral(" Първи "));
        page.edEGN->setFocus();
        TypeText(page.edEGN, QStringLiteral("12a34"));
        page.bnSave->click();
        QCOMPARE(Listed(page.grdNames), QStringList{"Първи"});
        QCOMPARE(page.edName->text(), QStringLiteral("Първи"));
        QCOMPARE(page.edEGN->text(), QStringLiteral("1234"));
        QCOMPARE(Enabled(), QStringLiteral("10011110"));
    }

    // Editing must keep the party's type and identity document, which are not among the edits.
    // While editing, the type box and the list are disabled, unlike during a new entry. The name
    // and address are stored trimmed, the quote is stored as text, and the cleared LNC is stored
    // empty.
    void editedPartyKeepsTypeAndIdentityDocument()
    {
        const int id = AddFilledParty(1, QStringLiteral("Стар"), 0, QStringLiteral("ПАС-1"));
        AddFilledParty(1, QStringLiteral("Друг"));
        TfrmAgents& page = OpenPage();
        Down(page.grdNames);
        QCOMPARE(page.edName->text(), QStringLiteral("Стар"));
        page.bnEdit->click();
        QCOMPARE(Enabled(), QStringLiteral("01100001"));
        QVERIFY(!page.cbAgentType->isEnabled());
        QCOMPARE(page.focusWidget(), page.edName);
        page.edName->setText(QStringLiteral("  Нов Стар "));
        page.edAddress->setText(QStringLiteral(" ул. О'Нийл 5 "));
        page.edLNC->clear();
        page.bnSave->click();

        QCOMPARE(m_boxes.shown, QStringList());
        const QSqlRecord row = PartyRow(id);
        QCOMPARE(row.value(QStringLiteral("AGENT_NAME")).toString(), QStringLiteral("Нов Стар"));
        QCOMPARE(row.value(QStringLiteral("AGENT_ADDRESS")).toString(), QStringLiteral("ул. О'Нийл 5"));
        // toString gives an empty string for both NULL and '', so either stored form passes.
        QCOMPARE(row.value(QStringLiteral("AGENT_LNC")).toString(), QString());
        QCOMPARE(row.value(QStringLiteral("AGENT_TYPE")).toInt(), 1);
        QCOMPARE(row.value(QStringLiteral("AGENT_PASSPORT")).toString(), QStringLiteral("ПАС-1"));
        QCOMPARE(PartyCount(), 2);
        // The list stays on the edited party, now sorted in its new place.
        QCOMPARE(CurrentName(page.grdNames), QStringLiteral("Нов Стар"));
        QCOMPARE(page.edName->text(), QStringLiteral("Нов Стар"));
        QCOMPARE(Enabled(), QStringLiteral("10011110"));
        QVERIFY(page.cbAgentType->isEnabled());
    }

    void editedPartyNameCheck_data()
    {
        // A party's own name is accepted in any case. A deleted sender's name is refused. A
        // recipient's name is free for a sender.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("refused");
        QTest::newRow("own name") << "Стар" << false;
        QTest::newRow("own name, other case") << "СТАР" << false;
        QTest::newRow("live sender") << "Друг" << true;
        QTest::newRow("deleted sender") << "Изтрит" << true;
        QTest::newRow("recipient") << "Получател" << false;
    }

    // The list shows "Друг" then "Стар", and the deleted party is hidden, so one Down reaches
    // "Стар". A refused save leaves the stored name and the edit mode as they were, and Cancel
    // then shows the stored name again.
    void editedPartyNameCheck()
    {
        QFETCH(QString, typed);
        QFETCH(bool, refused);
        const int id = AddFilledParty(1, QStringLiteral("Стар"));
        AddFilledParty(1, QStringLiteral("Друг"), 0);
        AddFilledParty(1, QStringLiteral("Изтрит"), 1);
        AddFilledParty(2, QStringLiteral("Получател"));
        TfrmAgents& page = OpenPage();
        Down(page.grdNames);
        QCOMPARE(page.edName->text(), QStringLiteral("Стар"));
        page.bnEdit->click();
        page.edName->setText(typed);
        page.bnSave->click();
        QCOMPARE(PartyRow(id).value(QStringLiteral("AGENT_NAME")).toString(), refused ? QStringLiteral("Стар") : typed);
        QCOMPARE(m_boxes.shown.size(), refused ? 1 : 0);
        QCOMPARE(Enabled(), refused ? QStringLiteral("01100001") : QStringLiteral("10011110"));
        if (refused) {
            page.bnCancel->click();
            QCOMPARE(page.edName->text(), QStringLiteral("Стар"));
            QCOMPARE(Enabled(), QStringLiteral("10011110"));
        }
    }

    // Cancel drops the changed name and bulstat, fills the edits from the stored row, and leaves a
    // single party in the list.
    void cancelShowsTheStoredPartyAgain()
    {
        AddFilledParty(1, QStringLiteral("Стар"));
        TfrmAgents& page = OpenPage();
        page.bnEdit->click();
        page.edName->setText(QStringLiteral("Променен"));
        page.edBulstat->setText(QStringLiteral("999"));
        page.bnCancel->click();
        QCOMPARE(page.edName->text(), QStringLiteral("Стар"));
        QCOMPARE(page.edBulstat->text(), QStringLiteral("B-Стар"));
        QCOMPARE(Enabled(), QStringLiteral("10011110"));
        QCOMPARE(Listed(page.grdNames), QStringList{"Стар"});
    }

    // When the confirm box is answered no, the row keeps status 0 and stays current. When answered
    // yes, its STATUS becomes 1 and the row stays stored, the list shows the remaining party, and
    // the party's bank account keeps status 0. Deleting the last party leaves an empty list where
    // only New and the list can be used.
    void deleteAsksAndKeepsTheRow()
    {
        AddFilledParty(1, QStringLiteral("А"));
        const int id = AddFilledParty(1, QStringLiteral("Б"));
        DM->Exec(QStringLiteral("INSERT INTO BANK_ACCOUNTS (AGENT_ID, IBAN) VALUES (?, 'BG11')"), {id});
        TfrmAgents& page = OpenPage();
        Down(page.grdNames);

        m_boxes.confirmAnswer = false;
        page.bnDelete->click();
        QCOMPARE(m_boxes.shown, QStringList{"confirm: Сигурни ли сте, че искате да изтриете този запис?"});
        QCOMPARE(PartyRow(id).value(QStringLiteral("STATUS")).toInt(), 0);
        QCOMPARE(CurrentName(page.grdNames), QStringLiteral("Б"));

        m_boxes.confirmAnswer = true;
        page.bnDelete->click();
        QCOMPARE(PartyRow(id).value(QStringLiteral("STATUS")).toInt(), 1);
        QCOMPARE(Listed(page.grdNames), QStringList{"А"});
        QCOMPARE(page.edName->text(), QStringLiteral("А"));
        QSqlQuery q = DM->Exec(QStringLiteral("SELECT STATUS FROM BANK_ACCOUNTS WHERE AGENT_ID = ?"), {id});
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 0);

        page.bnDelete->click();
        QCOMPARE(Listed(page.grdNames), QStringList());
        QCOMPARE(Fields(), QStringList(5, QString()));
        QCOMPARE(Enabled(), QStringLiteral("00010010"));
    }

    void editLimits_data()
    {
        // Each row names the edit by its object name and gives the typed text and what the edit
        // keeps. EGN and LNC keep up to ten digits, bulstat up to 13 characters of any kind, and
        // name and address up to 50.
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("EGN digits only") << "edEGN"
                                         << "12-ab 34"
                                         << "1234";
        QTest::newRow("EGN ten digits") << "edEGN"
                                        << "123456789012"
                                        << "1234567890";
        QTest::newRow("LNC digits only") << "edLNC"
                                         << "9x8y7"
                                         << "987";
        QTest::newRow("LNC ten digits") << "edLNC"
                                        << "000000000011"
                                        << "0000000000";
        QTest::newRow("BULSTAT 13 of any kind") << "edBulstat"
                                                << "BG-1234567890XYZ"
                                                << "BG-1234567890";
        QTest::newRow("name 50") << "edName" << QString(60, QChar(u'Щ')) << QString(50, QChar(u'Щ'));
        QTest::newRow("address 50") << "edAddress" << QString(55, QLatin1Char('a')) << QString(50, QLatin1Char('a'));
    }

    void editLimits()
    {
        QFETCH(QString, edit);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        TfrmAgents& page = OpenPage();
        page.bnNew->click();
        // The edit is found by its object name among the page's children, so a renamed control
        // fails here and not in the comparison.
        auto* target = page.findChild<TLabeledEdit*>(edit);
        QVERIFY(target);
        TypeInto(target, typed);
        QCOMPARE(target->text(), kept);
    }

    void accountsOpensTheDialogOfTheShownParty()
    {
        AddFilledParty(2, QStringLiteral("Първи"));
        const int id = AddFilledParty(2, QStringLiteral("Втори"));
        TfrmAgents& page = OpenPage();
        ChooseType(2);
        Down(page.grdNames);
        QCOMPARE(page.edName->text(), QStringLiteral("Първи"));
        Up(page.grdNames);
        // "Втори" sorts before "Първи", so it is the first row shown, and Down then Up return to
        // it.
        QCOMPARE(page.edName->text(), QStringLiteral("Втори"));
        // The name goes as shown, not trimmed.
        page.edName->setText(QStringLiteral("Втори "));

        int seenID = 0;
        TAgentType seenType = TAgentType::None;
        QString seenName;
        QString title;
        bool modal = false;
        // bnAccounts->click() returns only after the dialog closes. The zero timer fires while the
        // dialog is open, reads what it was given, and closes it with its Close button.
        QTimer::singleShot(0, this, [&] {
            auto* dialog = page.findChild<TfmBankAccounts*>();
            QVERIFY(dialog);
            seenID = dialog->FAgentID;
            seenType = dialog->FAgentType;
            seenName = dialog->FAgentName;
            title = dialog->lblAgent->text();
            modal = dialog->isModal() && dialog->isVisible();
            dialog->bnClose->click();
        });
        page.bnAccounts->click();
        QCOMPARE(seenID, id);
        QCOMPARE(seenType, TAgentType::Recipient);
        // The name goes to the dialog untrimmed, trailing blank included, and so appears in its
        // title.
        QCOMPARE(seenName, QStringLiteral("Втори "));
        QCOMPARE(title, QStringLiteral("Сметки (получател) на Втори "));
        QVERIFY(modal);
        // No dialog stays behind as a child of the page once it has closed.
        QCOMPARE(page.findChildren<TfmBankAccounts*>().size(), 0);
    }

    void storeErrorIsShownAndTheEntryKept()
    {
        AddFilledParty(1, QStringLiteral("А"));
        TfrmAgents& page = OpenPage();
        page.bnNew->click();
        TypeInto(page.edName, QStringLiteral("Нов"));
        // Renaming the table makes the save fail in the store. The error box must name the saving
        // operation and the missing table, and the entry must stay as typed.
        RunDirect(QStringLiteral("ALTER TABLE PAYMENT_AGENTS RENAME TO PAYMENT_AGENTS_AWAY"));
        page.bnSave->click();
        RunDirect(QStringLiteral("ALTER TABLE PAYMENT_AGENTS_AWAY RENAME TO PAYMENT_AGENTS"));
        QCOMPARE(m_boxes.shown.size(), 1);
        QVERIFY2(ShowsStoreFailure(m_boxes.shown.first(), TRes::OpSavingAgent, QStringLiteral("PAYMENT_AGENTS")),
                 qPrintable(m_boxes.shown.first()));
        QCOMPARE(page.edName->text(), QStringLiteral("Нов"));
        QCOMPARE(Enabled(), QStringLiteral("01100011"));

        // With the table back, the same entry saves without another box and the new party joins
        // the list.
        page.bnSave->click();
        QCOMPARE(m_boxes.shown.size(), 1);
        QCOMPARE(Listed(page.grdNames), (QStringList{"А", "Нов"}));
    }
};

QTEST_MAIN(TstAgentsFrame)
#include "tst_db_agentsframe.moc"
