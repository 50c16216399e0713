// Box printing, the formats and the six form layouts, on a recording canvas
// and on a real PDF page read back with pdftotext.

#include "LayoutCheck.h"
#include "ReportCanvasQt.h"
#include "ReportCanvasRecording.h"
#include "uPrintJob.h"
#include "uPrinting.h"

#include <QTemporaryDir>
#include <QTest>

// Registers the enum with Qt's meta-type system; QTest::addColumn<TDatePattern> and QFETCH need
// this to store it in a data row.
Q_DECLARE_METATYPE(TDatePattern)

namespace {

// Replaces the global CurrentRecord with the fixture for this type code, lets the caller edit it,
// then prints it into a new recording canvas. PrintDocument reads the record from CurrentRecord,
// not from an argument.
TRecordingCanvas PrintFixture(int type, const std::function<void(TMasterRecord&)>& change = {})
{
    CurrentRecord = FixtureRecord(type);
    // The default change is an empty std::function, and calling an empty one throws
    // std::bad_function_call, so it runs only when given.
    if (change)
        change(*CurrentRecord);
    TRecordingCanvas canvas;
    PrintDocument(canvas, ReportTypeOfCode(type));
    return canvas;
}

// Adds one data row for each form type code from 1 to 6. The codes are 1-based, so code k takes
// its row name from names[k - 1].
void AddTypeRows()
{
    QTest::addColumn<int>("type");
    const char* names[] = {"order-receipt",   "budget order", "direct debit",
                           "credit transfer", "deposit slip", "four-line deposit slip"};
    for (int type = 1; type <= 6; ++type)
        QTest::newRow(names[type - 1]) << type;
}

} // namespace

class TestPrinting : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls this before each test function and each of its data rows. Clearing the settings
    // stops a PrintOffset or paper size from one test reaching the next, and clearing the record
    // makes noDocument start with no record.
    void init()
    {
        ResetPrintSettings();
        CurrentRecord.reset();
    }

    // The amount becomes whole cents, right-aligned in 12 boxes, with '<' filling the unused boxes
    // on the left. For example, 3.5 gives 350, which is 3 digits after 9 fillers. The rows expect
    // ties to go to the even cent: 12.5 cents gives 12 and 13.5 gives 14. Amounts past 32 bits
    // must not wrap, and 13 digits overflow the boxes whole, with no filler and no cut.
    void formatAmountForBoxes_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("text");
        QTest::newRow("3.5") << 3.5 << "<<<<<<<<<350";
        QTest::newRow("7.5") << 7.5 << "<<<<<<<<<750";
        QTest::newRow("0.07") << 0.07 << "<<<<<<<<<<<7";
        QTest::newRow("half a cent to even below") << 0.125 << "<<<<<<<<<<12";
        QTest::newRow("half a cent to even above") << 0.135 << "<<<<<<<<<<14";
        QTest::newRow("25") << 25.0 << "<<<<<<<<2500";
        QTest::newRow("zero") << 0.0 << "<<<<<<<<<<<0";
        QTest::newRow("negative") << -1.5 << "<<<<<<<<-150";
        QTest::newRow("last 32-bit cents") << 21474836.47 << "<<2147483647";
        QTest::newRow("past 32 bits") << 21474836.48 << "<<2147483648";
        QTest::newRow("longer than the boxes") << 12345678901.23 << "1234567890123";
    }
    void formatAmountForBoxes()
    {
        QFETCH(double, amount);
        QFETCH(QString, text);
        QCOMPARE(FormatAmountForBoxes(12, amount), text);
    }

    // 1e18 is 1e20 cents, which is past the signed 64-bit range of about 9.22e18.
    void formatAmountBeyond64Bits() { QVERIFY_THROWS_EXCEPTION(std::out_of_range, FormatAmountForBoxes(12, 1e18)); }

    // Padding only widens a number and never cuts it, so 1234 stays whole at width 3. A document
    // number is padded to 10 digits, and a negative one puts its sign before the 10 padded digits.
    void formatZeroPaddedAndNumber()
    {
        QCOMPARE(FormatZeroPadded(3, 0), QStringLiteral("000"));
        QCOMPARE(FormatZeroPadded(3, 3), QStringLiteral("003"));
        QCOMPARE(FormatZeroPadded(3, 1234), QStringLiteral("1234"));
        QCOMPARE(FormatDocumentNumber(42), QStringLiteral("0000000042"));
        QCOMPARE(FormatDocumentNumber(2147483647), QStringLiteral("2147483647"));
        QCOMPARE(FormatDocumentNumber(-1), QStringLiteral("-0000000001"));
    }

    // RecordDate gives a day count as a double. The 0.99 fraction is a time of day and must not
    // carry the date into the next day. The year 2000 prints as "00" in the two-digit patterns.
    void formatFormDate_data()
    {
        QTest::addColumn<double>("date");
        QTest::addColumn<TDatePattern>("pattern");
        QTest::addColumn<QString>("text");
        QTest::newRow("ddmmyy") << RecordDate(2024, 3, 5) << TDatePattern::DDMMYY << "050324";
        QTest::newRow("ddmmyyyy") << RecordDate(2024, 3, 5) << TDatePattern::DDMMYYYY << "05032024";
        QTest::newRow("mmyy") << RecordDate(2024, 3, 5) << TDatePattern::MMYY << "0324";
        QTest::newRow("time of day ignored") << RecordDate(2024, 12, 31) + 0.99 << TDatePattern::DDMMYY << "311224";
        QTest::newRow("year 2000") << RecordDate(2000, 1, 9) << TDatePattern::DDMMYY << "090100";
    }
    void formatFormDate()
    {
        QFETCH(double, date);
        QFETCH(TDatePattern, pattern);
        QFETCH(QString, text);
        QCOMPARE(FormatFormDate(date, pattern), text);
    }

    void formOrigin()
    {
        // With offset {2, -1}, the credit transfer origin is the shared base point (16.2, 30.5)
        // moved to 18.2 and 29.5. The direct debit keeps the base point because its own offset
        // stays zero after init.
        FormSettings(TReportType::Credit).PrintOffset = {2, -1};
        QCOMPARE(FormOriginX(TReportType::Credit), 18.2);
        QCOMPARE(FormOriginY(TReportType::Credit), 29.5);
        // The direct debit form shares the base point but not the offsets.
        QCOMPARE(FormOriginX(TReportType::Debit), 16.2);
        QCOMPARE(FormOriginY(TReportType::Debit), 30.5);
        QCOMPARE(FormOriginX(TReportType::VnosnaGoljama), 5.0);
        QCOMPARE(FormOriginY(TReportType::VnosnaGoljama), 43.5);
        // No type, and the unknown code 7, both give the origin (0, 0).
        QCOMPARE(FormOriginX(TReportType::None), 0.0);
        QCOMPARE(FormOriginY(ReportTypeOfCode(7)), 0.0);
    }

    // Each form has its own gap between boxes. A box's start is CourierAdvance + gap after the
    // start of the one before it.
    void printInBoxes_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<double>("gap");
        QTest::newRow("order-receipt") << 1 << 1.41;
        QTest::newRow("deposit slip") << 5 << 1.43;
        QTest::newRow("four-line slip") << 6 << 1.41;
    }
    void printInBoxes()
    {
        QFETCH(int, type);
        QFETCH(double, gap);
        TRecordingCanvas canvas;
        canvas.SetFont(QStringLiteral("Courier New"), 12);
        canvas.SetFontPitch(TFontPitch::Fixed);
        // Cyrillic letters, digits and the space each take exactly one box, one text call per
        // character. Here x is 0 and y is 8.5, both relative to the form origin.
        PrintInBoxes(canvas, ReportTypeOfCode(type), QStringLiteral("АБ1 z"), 0, 8.5);
        const QList<TReportCall> texts = canvas.CallsOf(TReportCallKind::Text);
        QCOMPARE(canvas.Texts(), (QStringList{"А", "Б", "1", " ", "z"}));
        // Character k must start at origin + k × (CourierAdvance + gap) on the fixed row origin +
        // 8.5.
        for (int k = 0; k < texts.size(); ++k) {
            // A Courier New character at 12 pt is 7.2 pt wide.
            QVERIFY(std::abs(texts[k].X - (FormOriginX(ReportTypeOfCode(type)) + k * (CourierAdvance + gap))) < 0.01);
            QCOMPARE(texts[k].Y, FormOriginY(ReportTypeOfCode(type)) + 8.5);
        }
        // After the last of the five characters, the canvas position is left one full pitch
        // further on, where a sixth box would start.
        QVERIFY(std::abs(canvas.GetXPos() - (FormOriginX(ReportTypeOfCode(type)) + 5 * (CourierAdvance + gap))) < 0.01);

        TRecordingCanvas empty;
        // An empty string prints nothing, even at a non-zero position.
        PrintInBoxes(empty, ReportTypeOfCode(type), QString(), 10, 10);
        QVERIFY(empty.Texts().isEmpty());
    }

    void layout_data() { AddTypeRows(); }
    void layout()
    {
        QFETCH(int, type);
        // Every recorded call for the fixture must match the expected layout for its type.
        const TRecordingCanvas canvas = PrintFixture(type);
        const QString difference = CompareWithLayout(canvas, type, ExpectedLayout(type));
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    void emptyBankName_data() { AddTypeRows(); }
    void emptyBankName()
    {
        QFETCH(int, type);
        const TRecordingCanvas canvas = PrintFixture(type, [](TMasterRecord& r) { r.IssuerBankName.clear(); });
        // Nothing in Arial; the order-receipt and the direct debit also leave
        // their bank row empty.
        QList<TExpectedItem> items = ExpectedLayout(type);
        // With the bank name cleared, only the expected items that carry the bank name are
        // dropped. Everything else must print unchanged.
        items.removeIf([](const TExpectedItem& i) { return QString::fromUtf8(i.Text) == QStringLiteral("Банка ДСК"); });
        const QString difference = CompareWithLayout(canvas, type, items);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    void datesOfZero_data() { AddTypeRows(); }
    void datesOfZero()
    {
        QFETCH(int, type);
        // A date of 0 counts as unset, so the items flagged WhenDateSet must disappear.
        const TRecordingCanvas canvas = PrintFixture(type, [type](TMasterRecord& r) {
            // The budget order prints its execution date always.
            if (type != 2)
                r.ActionDate = 0;
            // Detail slots can be null, so only the filled lines get their dates cleared.
            for (const auto& line : r.Details)
                if (line)
                    line->VnosnaDocDate = line->VnosnaDocFrom = line->VnosnaDocTo = 0;
        });
        QList<TExpectedItem> items = ExpectedLayout(type);
        items.removeIf([](const TExpectedItem& i) { return i.WhenDateSet; });
        const QString difference = CompareWithLayout(canvas, type, items);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    void offsetsMoveEveryText_data() { AddTypeRows(); }
    void offsetsMoveEveryText()
    {
        QFETCH(int, type);
        const TRecordingCanvas plain = PrintFixture(type);
        // Every text must move by exactly (+2, −1) mm and keep its order and content. The other
        // type's (7, 7) offset must have no effect. Picking 4 when the type is 3, and 3 otherwise,
        // never hits the type under test.
        FormSettings(ReportTypeOfCode(type)).PrintOffset = {2, -1};
        // Another type's offsets change nothing here.
        FormSettings(ReportTypeOfCode(type == 3 ? 4 : 3)).PrintOffset = {7, 7};
        const TRecordingCanvas moved = PrintFixture(type);
        const QList<TReportCall> before = plain.CallsOf(TReportCallKind::Text);
        const QList<TReportCall> after = moved.CallsOf(TReportCallKind::Text);
        QCOMPARE(after.size(), before.size());
        for (qsizetype i = 0; i < before.size(); ++i) {
            QCOMPARE(after[i].Text, before[i].Text);
            QVERIFY2(std::abs(after[i].X - before[i].X - 2) < 1e-9 && std::abs(after[i].Y - before[i].Y + 1) < 1e-9,
                     qPrintable(Describe(after[i])));
        }
    }

    // The amount in words has no boxes to end in: one that would pass the
    // sheet's printable edge (5 mm from the right) is condensed to end there,
    // whole; a shorter one and every other item keep the font's own width.
    void amountInWordsEndsInsideTheSheet_data()
    {
        // Row y is 34 mm below the form origin. Only text calls on that row may be condensed. The
        // expected right edge is the paper width, or 210 mm when unset, minus 5.
        QTest::addColumn<int>("type");
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("paperWidth"); // 0: the printer's own paper
        QTest::addColumn<bool>("condensed");
        QTest::newRow("order-receipt, seven digits") << 1 << 4444444.44 << 0.0 << true;
        QTest::newRow("order-receipt, six digits") << 1 << 444444.44 << 0.0 << false;
        QTest::newRow("deposit slip, seven digits") << 5 << 4444444.44 << 0.0 << true;
        QTest::newRow("deposit slip, narrow paper") << 5 << 12345.67 << 120.0 << true;
        QTest::newRow("four-line slip, ten digits") << 6 << 9999999999.99 << 0.0 << true;
        QTest::newRow("four-line slip, six digits") << 6 << 444444.44 << 0.0 << false;
    }
    void amountInWordsEndsInsideTheSheet()
    {
        QFETCH(int, type);
        QFETCH(double, amount);
        QFETCH(double, paperWidth);
        QFETCH(bool, condensed);
        CurrentRecord = FixtureRecordWithAmount(type, amount);
        TRecordingCanvas canvas;
        // The paper is set only for a positive width. Otherwise the canvas keeps its own paper,
        // which the edge below takes as 210 mm wide.
        if (paperWidth > 0)
            canvas.SetPaperSize(0, paperWidth, 200);
        PrintDocument(canvas, ReportTypeOfCode(type));

        const double rowY = Origin(type).y() + 34;
        QString row;
        double end = 0;
        const TMetrics courier(CourierFont);
        for (const TReportCall& call : canvas.CallsOf(TReportCallKind::Text)) {
            // Every text call that is not on the amount row must keep the font at 100 percent
            // stretch.
            if (call.Y != rowY) {
                QCOMPARE(call.CurrentFont.Stretch, 100);
                continue;
            }
            QCOMPARE(call.CurrentFont.Stretch < 100, condensed);
            // The first piece of the row must start exactly at the form origin's x.
            if (row.isEmpty())
                QCOMPARE(call.X, Origin(type).x());
            row += call.Text;
            // The row's end is the right edge of its last piece, measured with Courier metrics at
            // the stretch it was printed with.
            end = call.X + TextWidthMM(call.CurrentFont, call.Text, &courier.Device);
        }
        // The pieces put together must be the full amount in words, so nothing was cut to make it
        // fit.
        QCOMPARE(row, AmountToDigitWords(amount));
        const double edge = (paperWidth > 0 ? paperWidth : 210) - 5;
        QVERIFY2(end <= edge + 1e-9, qPrintable(QStringLiteral("the row ends at %1 mm").arg(end)));
        // Condensed no further than needed: it ends within a box's gap of the edge.
        if (condensed)
            QVERIFY2(end > edge - 2, qPrintable(QStringLiteral("the row ends at %1 mm").arg(end)));
    }

    // Where the row has almost no room (a large offset, narrow paper), the
    // words keep half their width, whole, from the row's start, and run on
    // past the edge instead of becoming a strip of ink.
    void condensedAmountInWordsStaysLegible_data()
    {
        // Each row leaves almost no room: 100 mm paper, a 150 mm offset, or a 230 mm offset, which
        // starts past a 210 mm sheet.
        QTest::addColumn<int>("type");
        QTest::addColumn<double>("paperWidth"); // 0: the printer's own paper
        QTest::addColumn<double>("offsetX");
        QTest::newRow("four-line slip, narrow paper") << 6 << 100.0 << 0.0;
        QTest::newRow("order-receipt, large offset") << 1 << 0.0 << 150.0;
        QTest::newRow("deposit slip, offset past the edge") << 5 << 0.0 << 230.0;
    }
    void condensedAmountInWordsStaysLegible()
    {
        QFETCH(int, type);
        QFETCH(double, paperWidth);
        QFETCH(double, offsetX);
        // The largest amount the cases use has ten whole digits, which gives the longest amount in
        // words.
        constexpr double Largest = 9999999999.99;
        FormSettings(ReportTypeOfCode(type)).PrintOffset = {offsetX, 0};
        CurrentRecord = FixtureRecordWithAmount(type, Largest);
        TRecordingCanvas canvas;
        if (paperWidth > 0)
            canvas.SetPaperSize(0, paperWidth, 200);
        PrintDocument(canvas, ReportTypeOfCode(type));

        const QPointF origin = Origin(type);
        const TMetrics courier(CourierFont);
        QString row;
        // Starting end at the origin's x also checks that the first piece does not begin left of
        // the row start.
        double end = origin.x();
        for (const TReportCall& call : canvas.CallsOf(TReportCallKind::Text)) {
            if (call.Y != origin.y() + 34)
                continue;
            // Stretch goes no lower than 50 percent, even though the row then runs past the edge.
            QCOMPARE(call.CurrentFont.Stretch, 50);
            // Each character after the one before it, none over another.
            QVERIFY2(call.X >= end - 1e-9, qPrintable(Describe(call)));
            row += call.Text;
            end = call.X + TextWidthMM(call.CurrentFont, call.Text, &courier.Device);
        }
        QCOMPARE(row, AmountToDigitWords(Largest));
        // More text calls than characters in the row shows that the other items were printed as
        // well.
        QVERIFY2(canvas.CallsOf(TReportCallKind::Text).size() > row.size(), "nothing else was printed");
    }

    void fourLineSlipLines()
    {
        // Printed straight after saving, each line keeps the rows of its own
        // panel; a reopened slip holds only its stored lines, from line 0 on.
        const TRecordingCanvas reopened = PrintFixture(6, [](TMasterRecord& r) {
            r.SetDetail(1, r.GetDetail(2));
            r.SetDetail(2, TDetailRecord::Create());
        });
        QList<TExpectedItem> items = ExpectedLayout(6);
        for (TExpectedItem& item : items)
            if (QByteArray(item.Name).startsWith("line 2"))
                item.Y -= 34;
        const QString difference = CompareWithLayout(reopened, 6, items);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    void kindWithoutCode_data() { AddTypeRows(); }
    void kindWithoutCode()
    {
        // Where a form prints the kind, a line without a kind code leaves its
        // box empty and the document number's first box to the number.
        QFETCH(int, type);
        // A kind code of −1 stands for no code. Only the expected items ending in "document kind"
        // are dropped, so the document number must still print as in the full layout.
        const TRecordingCanvas canvas = PrintFixture(type, [](TMasterRecord& r) {
            for (const auto& line : r.Details)
                if (line)
                    line->VnosnaDocType = -1;
        });
        QList<TExpectedItem> items = ExpectedLayout(type);
        items.removeIf([](const TExpectedItem& i) { return QByteArray(i.Name).endsWith("document kind"); });
        const QString difference = CompareWithLayout(canvas, type, items);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    void noDocument()
    {
        TRecordingCanvas canvas;
        // After init there is no record, so printing a real type throws std::logic_error.
        QVERIFY_THROWS_EXCEPTION(std::logic_error, PrintDocument(canvas, TReportType::Credit));
        CurrentRecord = FixtureRecord(4);
        // With a record present, no type and the unknown code 7 both print nothing. The empty
        // Calls list at the end also shows that the throwing call left nothing recorded.
        PrintDocument(canvas, TReportType::None);
        PrintDocument(canvas, ReportTypeOfCode(7));
        QVERIFY(canvas.Calls.isEmpty());
    }

    // The same drawing on a real PDF page: every word read back lies within
    // 0.2 mm of the layout, and every character of the layout is there.
    void pdfPositions_data() { AddTypeRows(); }
    void pdfPositions()
    {
        QFETCH(int, type);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
        CurrentRecord = FixtureRecord(type);
        // A 210 × 297 mm page lets the read-back page size be checked below, within 0.5 mm.
        FormSettings(ReportTypeOfCode(type)).PaperWidth = 210;
        FormSettings(ReportTypeOfCode(type)).PaperHeight = 297;
        {
            // The block ends the canvas's life before the file is read back.
            TQtReportCanvas canvas(pdf);
            QString error;
            // RunPrintJob reports failure by returning false and filling error.
            QVERIFY2(RunPrintJob(canvas, ReportTypeOfCode(type), dir.path(), error), qPrintable(error));
        }
        QList<TPdfWord> words;
        QSizeF page;
        QString error;
        QVERIFY2(ReadPdfWords(pdf, words, page, error), qPrintable(error));
        QVERIFY(std::abs(page.width() - 210) < 0.5 && std::abs(page.height() - 297) < 0.5);

        // The words that pdftotext reads back are matched against the same expected layout that
        // the recording-canvas tests use.
        const QString difference = ComparePdfWithLayout(words, type, ExpectedLayout(type));
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }
};

// QTEST_MAIN provides main(). Because the Q_OBJECT class is defined in this .cpp file, its moc
// output has to be included here.
QTEST_MAIN(TestPrinting)
#include "tst_printing.moc"
