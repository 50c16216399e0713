// Dates through the store, run in a time zone whose midnight of 3 Sep 2023
// does not exist (CMake sets TZ=America/Santiago for this program): every
// date the store writes reads back as written, and one it could not read
// back is refused before anything is stored.

#include "EDatabaseError.h"
#include "StoreTestTools.h"
#include "TestStore.h"
#include "uBusinessObjects.h"
#include "uDM.h"
#include "uResources.h"
#include "uSearchData.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

namespace {

// A day and time of day as a record date, without passing a local time.
double Day(int year, int month, int day, double fraction = 0)
{
    // The whole days between 30 Dec 1899 and the date become the integer part, and the time of day
    // becomes the fraction. QDate::daysTo counts calendar days, so the zone's gap never enters the
    // value: Day(1900, 1, 1) is 2, and Day(1899, 12, 29) is -1.
    return QDate(1899, 12, 30).daysTo(QDate(year, month, day)) + fraction;
}

// The action date goes on the record, and the line date goes on the line's document date, period
// start and period end, so one save writes dates in both tables.
std::shared_ptr<TMasterRecord> DatedDocument(double actionDate, double lineDate)
{
    auto record = TMasterRecord::CreateWithType(TReportType::Vnosna);
    // Both parties get a name and an IBAN before they are set on the record.
    for (const auto& [party, name, iban] : {std::tuple{record->Issuer, "Вносител", "BG18RZBB91550123456789"},
                                            std::tuple{record->Receiver, "Бюджет", "BG80BNBG96611020345678"}}) {
        party->SetName(QString::fromUtf8(name));
        party->BankAccount->SetIBAN(QLatin1String(iban));
    }
    record->SetIssuer(record->Issuer);
    record->SetReceiver(record->Receiver);
    record->ActionDate = actionDate;
    auto line = record->GetDetail(0);
    line->SetAmount(10);
    line->VnosnaDocDate = lineDate;
    line->VnosnaDocFrom = lineDate;
    line->VnosnaDocTo = lineDate;
    return record;
}

} // namespace

class TestDates : public QObject {
    Q_OBJECT

private:
    // The store is made once in initTestCase and is shared by every case; init clears it before
    // each one.
    std::unique_ptr<TTestStore> m_store;

private slots:
    void initTestCase()
    {
        // The test means nothing unless the local zone skips that midnight.
        QVERIFY2(!QDateTime(QDate(2023, 9, 3), QTime(0, 0)).isValid(), "TZ=America/Santiago is not in effect");
        m_store = std::make_unique<TTestStore>();
        // The saves run as user 1.
        CurrentUserID = 1;
    }
    void cleanupTestCase() { m_store.reset(); }
    void init() { m_store->Clear(); }

    void datesReadBackAsWritten_data()
    {
        QTest::addColumn<double>("value");
        QTest::newRow("midnight skipped by the zone") << Day(2023, 9, 3);
        // 0.5 / 24 of a day is 00:30, inside the hour the zone skips.
        QTest::newRow("inside the skipped hour") << Day(2023, 9, 3, 0.5 / 24);
        QTest::newRow("after the skipped hour") << Day(2023, 9, 3, 0.75);
        // 23.5 / 24 of a day is 23:30.
        QTest::newRow("the hour repeated in April") << Day(2023, 4, 1, 23.5 / 24);
        QTest::newRow("first day of year 1") << Day(1, 1, 1);
        // 86399999 / 86400000 of a day is one millisecond before midnight.
        QTest::newRow("last moment of year 9999") << Day(9999, 12, 31, 86399999.0 / 86400000);
        QTest::newRow("before the base day") << -1.25;
    }

    void datesReadBackAsWritten()
    {
        QFETCH(double, value);
        // The same value goes into all four date fields, so each of them is checked on the read
        // back.
        auto record = DatedDocument(value, value);
        auto loaded = TMasterRecord::Create();
        // Any exception fails the row with its text instead of ending the program.
        try {
            record->SaveToDB();
            loaded->LoadByID(record->ID);
        } catch (const std::exception& e) {
            QFAIL(e.what());
        }
        QCOMPARE(loaded->ActionDate, value);
        QCOMPARE(loaded->GetDetail(0)->VnosnaDocDate, value);
        QCOMPARE(loaded->GetDetail(0)->VnosnaDocFrom, value);
        QCOMPARE(loaded->GetDetail(0)->VnosnaDocTo, value);
    }

    // This midnight cannot be a valid local QDateTime here, yet the conversion must still give the
    // plain day number, and the way back must give 00:00 on that day.
    void dayOfTheZoneGapAsALocalDateTime()
    {
        // Screens turn a day into a record date through a local date-time.
        QCOMPARE(DateTimeToDouble(QDateTime(QDate(2023, 9, 3), QTime(0, 0))), Day(2023, 9, 3));
        QCOMPARE(DoubleToDateTime(Day(2023, 9, 3)).date(), QDate(2023, 9, 3));
        QCOMPARE(DoubleToDateTime(Day(2023, 9, 3)).time(), QTime(0, 0));
    }

    void dateThatCannotBeReadBackIsRefused_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<double>("value");
        // The year 20255 has five digits, beyond 9999.
        const double fiveDigits = Day(20255, 3, 12);
        QTest::newRow("execution date, year 20255") << "action" << fiveDigits;
        QTest::newRow("line date, year 20255") << "line" << fiveDigits;
        QTest::newRow("period end, year 10000") << "to" << Day(10000, 1, 1);
        QTest::newRow("execution date before year 1") << "action" << Day(-5, 6, 1);
        // NaN and 1e300 stand for no calendar day at all.
        QTest::newRow("not a number") << "line" << std::nan("");
        QTest::newRow("beyond any calendar") << "action" << 1e300;
    }

    void dateThatCannotBeReadBackIsRefused()
    {
        QFETCH(QString, field);
        QFETCH(double, value);
        // The record starts with valid dates, and then each row spoils only the field it names.
        auto record = DatedDocument(Day(2026, 3, 12), Day(2026, 3, 1));
        if (field == QLatin1String("action"))
            record->ActionDate = value;
        else if (field == QLatin1String("line"))
            record->GetDetail(0)->VnosnaDocDate = value;
        else
            record->GetDetail(0)->VnosnaDocTo = value;

        try {
            record->SaveToDB();
            // Control reaches this line only if the save threw nothing.
            QFAIL("the date was stored");
        } catch (const EDatabaseError& e) {
            // The catalogue's sentence around the date as it was given.
            const QStringList around = ResStr(TRes::DbDateOutOfRange).split(QStringLiteral("%1"));
            // Only the text before and after %1 is compared, so the date between them may be shown
            // in any form.
            QVERIFY2(e.Message().startsWith(around[0]) && e.Message().endsWith(around[1]), qPrintable(e.Message()));
        }
        // Both IDs stay -1 and all four tables stay empty, so the refusal came before anything was
        // written.
        QCOMPARE(record->ID, -1);
        QCOMPARE(record->Receiver->ID, -1);
        for (const char* table : {"MASTER_RECORDS", "DETAIL_RECORDS", "PAYMENT_AGENTS", "BANK_ACCOUNTS"})
            QCOMPARE(StoredCount(QLatin1String(table)), 0);

        // Mended, the same record saves.
        record->ActionDate = Day(2026, 3, 12);
        // These three lines undo whichever field the row spoiled; VnosnaDocFrom was never changed.
        record->GetDetail(0)->VnosnaDocDate = Day(2026, 3, 1);
        record->GetDetail(0)->VnosnaDocTo = Day(2026, 3, 1);
        record->SaveToDB();
        QCOMPARE(StoredCount(QStringLiteral("MASTER_RECORDS")), 1);
    }

    void searchByChangeDateToTheLastDayThereIs_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        // A null QDate is passed for the end that the row does not set.
        QTest::newRow("up to 31.12.9999") << QDate() << QDate(9999, 12, 31);
        QTest::newRow("from the skipped midnight") << QDate(2023, 9, 3) << QDate();
        QTest::newRow("both ends") << QDate(1, 1, 1) << QDate(9999, 12, 31);
    }

    void searchByChangeDateToTheLastDayThereIs()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        // A line date of 0 is the base day, 30 Dec 1899.
        auto record = DatedDocument(Day(2026, 3, 12), 0);
        TSearchQuery list;
        try {
            record->SaveToDB();
            // The filter takes no report type and the row's two ends, and the one saved record
            // must fall inside them.
            list.Select(TSearchFilter{TReportType::None, from, to, {}});
        } catch (const std::exception& e) {
            QFAIL(e.what());
        }
        QCOMPARE(list.rowCount(), 1);
    }
};

QTEST_GUILESS_MAIN(TestDates)
#include "tst_db_dates.moc"
