// The screens' one error guard: what the clerk reads when the work of a
// button or an action fails.

#include "EDatabaseError.h"
#include "IniFile.h"
#include "RecordingBoxes.h"
#include "uReportErrors.h"

#include <QTest>

#include <functional>
#include <stdexcept>

class TestReportErrors : public QObject {
    Q_OBJECT

private slots:
    void failureIsShownOnce_data()
    {
        QTest::addColumn<std::function<void()>>("work");
        QTest::addColumn<QString>("shown");

        // The store's own text says what the engine refused, not what the
        // clerk was doing: the operation goes before it, in Bulgarian.
        QTest::newRow("store error") << std::function<void()>([] {
            throw EDatabaseError(QStringLiteral("duplicate key value violates unique constraint"));
        }) << QStringLiteral("error: Записване на лицето: duplicate key value violates unique constraint");
        // The program's own messages are whole sentences and stand as they are.
        QTest::newRow("unknown document type")
            << std::function<void()>([] { throw std::invalid_argument("Invalid document type."); })
            << QStringLiteral("error: Invalid document type.");
        QTest::newRow("settings file not written") << std::function<void()>([] {
            throw EIniFileError(QStringLiteral("Unable to write to /няма/settings.ini"));
        }) << QStringLiteral("error: Unable to write to /няма/settings.ini");
    }

    void failureIsShownOnce()
    {
        QFETCH(std::function<void()>, work);
        QFETCH(QString, shown);
        TRecordingBoxes boxes;
        bool after = false;
        const bool ran = RunReportingErrors(nullptr, boxes, TRes::OpSavingAgent, [&] {
            work();
            after = true;
        });
        QVERIFY(!ran);
        QVERIFY(!after);
        QCOMPARE(boxes.shown, QStringList{shown});
    }

    void workThatRunsThroughShowsNothing()
    {
        TRecordingBoxes boxes;
        int runs = 0;
        QVERIFY(RunReportingErrors(nullptr, boxes, TRes::OpSavingAgent, [&] { ++runs; }));
        QCOMPARE(runs, 1);
        QVERIFY(boxes.shown.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestReportErrors)
#include "tst_reporterrors.moc"
