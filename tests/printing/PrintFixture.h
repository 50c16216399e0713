/*
 * Builds one sample record per form type and lists where each printed value must land on that
 * form. FixtureRecord fills every issuer, receiver, liable-person and date field, plus one detail
 * line; type 6 gets four detail lines. FixtureRecordWithAmount starts from the same record and
 * changes only the amount. ExpectedLayout gives, for each type, the items as offsets from FormBase
 * together with the exact text drawn from the fixture's values. CourierAdvance and ExpectedBoxGap
 * supply the horizontal spacing figures.
 */
#pragma once

// A document of each type with every printed field filled, the settings of
// a plain installation, and what each form must show for it.

#include "RecordDates.h"
#include "SettingsTestTools.h"
#include "uBusinessObjects.h"
#include "uConfig.h"
#include "uDM.h"

#include <QDate>
#include <QList>
#include <QPointF>
#include <QString>

#include <memory>

// The type is the numeric code 1..6, turned into a report type by ReportTypeOfCode, the same code
// that FormBase and ExpectedLayout take.
inline std::shared_ptr<TMasterRecord> FixtureRecord(int type)
{
    auto record = TMasterRecord::CreateWithType(ReportTypeOfCode(type));
    // Every layout shows this ID as the "number" item "0000000042", zero-padded to ten digits.
    record->ID = 42;
    record->IssuerName = QStringLiteral("Иван Петров ЕООД");
    record->IssuerIBAN = QStringLiteral("BG80BNBG96611020345678");
    record->IssuerBankName = QStringLiteral("Банка ДСК");
    record->IssuerBankBIC = QStringLiteral("STSABGSF");
    record->IssuerPayType = QStringLiteral("11");
    record->ReceiverName = QStringLiteral("Получател АД");
    record->ReceiverIBAN = QStringLiteral("BG18RZBB91550123456789");
    record->ReceiverBankName = QStringLiteral("Райфайзенбанк");
    record->ReceiverBankBIC = QStringLiteral("RZBBBGSF");
    record->ReceiverEGN = QStringLiteral("7501010010");
    record->ReceiverPassport = QStringLiteral("645123987");
    // The pay types print as the "payment kind" items: "22" on the recipient side and "11" on the
    // sender side.
    record->ReceiverPayType = QStringLiteral("22");
    record->ZadName = QStringLiteral("Задължено лице");
    record->ZadBulstat = QStringLiteral("121212121");
    record->ZadEGN = QStringLiteral("8002020020");
    record->ZadLNC = QStringLiteral("1000000001");
    record->PlateznaSistema = QStringLiteral("БИСЕРА");
    // Fees print as three digits: 2 becomes "002".
    record->Taksi = 2;
    // This date prints as "050324" in the execution-date items, that is day, month and two-digit
    // year.
    record->ActionDate = RecordDate(2024, 3, 5);
    record->KodDejnost = QStringLiteral("4711");
    record->VidSebra = QStringLiteral("SB1");
    record->KodRazporeditel = QStringLiteral("RZ2");
    // The type 6 slip prints this currency ("EUR") as its own, while the other forms print the
    // detail line's "BGN".
    record->VidValuta = QStringLiteral("EUR");

    TDetailRecord& line = *record->GetDetail(0);
    line.Currency = QStringLiteral("BGN");
    line.SetAmount(7.5);
    line.PaymentReason = QStringLiteral("Наем за март");
    line.AdditionalInfo = QStringLiteral("По фактура 17");
    line.VnosnaDocType = 9;
    line.VnosnaDocNum = QStringLiteral("DOC-17");
    line.VnosnaDocDate = RecordDate(2024, 3, 5);
    // The period dates print in each form's own format. Type 2 uses month and year ("0324"), type
    // 5 the full date ("01032024"), type 6 day, month and year ("010324").
    line.VnosnaDocFrom = RecordDate(2024, 3, 1);
    line.VnosnaDocTo = RecordDate(2024, 5, 31);
    line.Paragraf = QStringLiteral("PAR-3");
    line.VidPlashtane = QStringLiteral("VP0");

    if (type == 6) {
        // Amounts 10, 0, 5 and 0: lines 1 and 3 are filled in but must not print,
        // and the total is typed apart from the lines.
        record->TotalAmount = 60.25;
        line.SetAmount(10);
        TDetailRecord& second = *record->GetDetail(1);
        second.PaymentReason = QStringLiteral("Непечатан ред");
        second.VnosnaDocNum = QStringLiteral("X1");
        TDetailRecord& third = *record->GetDetail(2);
        third.SetAmount(5);
        third.VidPlashtane = QStringLiteral("VP2");
        third.PaymentReason = QStringLiteral("Ред три");
        third.VnosnaDocType = 1;
        third.VnosnaDocNum = QStringLiteral("N3");
        third.VnosnaDocTo = RecordDate(2024, 6, 30);
        TDetailRecord& fourth = *record->GetDetail(3);
        fourth.SetAmount(0);
        fourth.PaymentReason = QStringLiteral("Също непечатан");
    }
    return record;
}

// The fixture document of the type with the amount that its words row spells:
// the four-line slip's total, else the payment's amount.
inline std::shared_ptr<TMasterRecord> FixtureRecordWithAmount(int type, double amount)
{
    auto record = FixtureRecord(type);
    if (type == 6)
        record->TotalAmount = amount;
    else
        record->GetDetail(0)->SetAmount(amount);
    return record;
}

// Courier is the default. Only the "sender's bank in the head" items use Arial.
enum class TItemFont { Courier, Arial };

// One printed item: millimetres from the form origin, the baseline at y.
struct TExpectedItem {
    const char* Name;
    // Y comes before X in the initializer order, so each list entry reads row first. A negative Y
    // puts the number and the head above the form origin.
    double Y;
    double X;
    const char* Text;
    TItemFont Font = TItemFont::Courier;
    // Courier items without Whole are checked character by character in boxes.
    bool Whole = false;       // one whole text, not box by box
    // Items flagged this way are dates that carry WhenDateSet and drop out when the date is zero.
    bool WhenDateSet = false; // left out when the date is 0
};

// Base point of each form, by type 1..6.
inline QPointF FormBase(int type)
{
    // Indexed by type - 1, so the type must be 1..6. Type 6's base lies far to the left, at 5.0
    // mm.
    static const QPointF bases[] = {{16.75, 35.55}, {16.55, 36.5}, {16.2, 30.5},
                                    {16.2, 30.5},   {16.2, 31.2},  {5.0, 43.5}};
    return bases[type - 1];
}

// Rows step by 8.5 mm (0, 8.5, 17, 25.5, ...), and the BIC items sit 0.3 mm lower on some forms
// (8.8, 59.8). An unknown type gives an empty list.
inline QList<TExpectedItem> ExpectedLayout(int type)
{
    const TItemFont A = TItemFont::Arial;
    const TItemFont C = TItemFont::Courier;
    switch (type) {
    case 1:
        // Type 1 shows the record's receiver as the authorised person and has an amount-in-words
        // row at 34 mm.
        return {
            {"number", -23, 0, "0000000042", C, true},
            {"sender's bank in the head", -18, 7.5, "Банка ДСК", A, true},
            {"account holder's name", 0, 0, "Иван Петров ЕООД"},
            {"account holder's IBAN", 8.5, 0, "BG80BNBG96611020345678"},
            {"bank of the account", 17, 0, "Банка ДСК"},
            {"currency", 25.5, 43.96, "BGN"},
            {"amount", 25.5, 55.43, "<<<<<<<<<750"},
            {"amount in words", 34, 0, "седем 50"},
            {"authorised person", 42.5, 0, "Получател АД"},
            {"identity document", 51, 0, "645123987"},
            {"authorised person's EGN", 51, 35.48, "7501010010"},
        };
    // Type 2 gives the period dates as month and year and the document date as day, month and
    // year.
    case 2:
        return {
            {"number", -27, 0, "0000000042", C, true},
            {"sender's bank in the head", -18, 7.5, "Банка ДСК", A, true},
            {"recipient's name", 0, 0, "Получател АД"},
            {"recipient's IBAN", 8.5, 0, "BG18RZBB91550123456789"},
            {"recipient's bank", 17, 0, "Райфайзенбанк"},
            {"payment kind", 17, 106.65, "22"},
            {"currency", 25.5, 70.87, "BGN"},
            {"amount", 25.5, 82.86, "<<<<<<<<<750"},
            {"reason", 34, 0, "Наем за март"},
            {"paragraph", 34, 82.86, "PAR-3"},
            {"period start", 42.5, 11.79, "0324", C, false, true},
            {"period end", 42.5, 27.52, "0524", C, false, true},
            {"document kind", 42.5, 59.08, "9"},
            {"document number", 42.5, 63.21, "DOC-17"},
            {"document date", 42.5, 106.65, "050324", C, false, true},
            {"spending unit", 51, 0, "Иван Петров ЕООД"},
            {"activity code", 51, 114.31, "4711"},
            {"execution date", 59.5, 0, "050324"},
            {"spending unit code", 59.5, 27.52, "RZ2"},
            {"SEBRA kind", 59.5, 106.65, "SB1"},
        };
    case 3:
        return {
            {"number", -23, 0, "0000000042", C, true},
            {"sender's bank in the head", -18, 7.5, "Банка ДСК", A, true},
            {"payer's name", 0, 0, "Иван Петров ЕООД"},
            {"payer's IBAN", 8.5, 0, "BG80BNBG96611020345678"},
            {"payer's BIC", 8.8, 98.59, "STSABGSF"},
            {"payer's bank", 17, 0, "Банка ДСК"},
            {"currency", 25.5, 71.07, "BGN"},
            {"amount", 25.5, 82.87, "<<<<<<<<<750"},
            {"reason", 34, 0, "Наем за март"},
            {"further explanations", 42.5, 0, "По фактура 17"},
            {"recipient's name", 51, 0, "Получател АД"},
            {"recipient's IBAN", 59.5, 0, "BG18RZBB91550123456789"},
            {"recipient's BIC", 59.8, 98.59, "RZBBBGSF"},
            {"payment system", 68, 0, "БИСЕРА"},
            {"fees", 68, 75.00, "002"},
            {"execution date", 68, 106.55, "050324", C, false, true},
        };
    case 4:
        return {
            {"number", -23, 0, "0000000042", C, true},
            {"sender's bank in the head", -18, 7.5, "Банка ДСК", A, true},
            {"recipient's name", 0, 0, "Получател АД"},
            {"recipient's IBAN", 8.5, 0, "BG18RZBB91550123456789"},
            {"recipient's BIC", 8.8, 87.00, "RZBBBGSF"},
            {"recipient's bank", 17, 0, "Райфайзенбанк"},
            {"currency", 25.5, 71.07, "BGN"},
            {"amount", 25.5, 82.87, "<<<<<<<<<750"},
            {"reason", 34, 0, "Наем за март"},
            {"further explanations", 42.5, 0, "По фактура 17"},
            {"sender's name", 51, 0, "Иван Петров ЕООД"},
            {"sender's IBAN", 59.5, 0, "BG80BNBG96611020345678"},
            {"sender's BIC", 59.8, 98.59, "STSABGSF"},
            {"payment system", 68, 0, "БИСЕРА"},
            {"fees", 68, 75.00, "002"},
            {"execution date", 68, 106.55, "050324", C, false, true},
        };
    // Type 5 is the longest single-line form. Its document and period dates carry four-digit
    // years, and its rows run down to 110.5 mm.
    case 5:
        return {
            {"number", -23, 0, "0000000042", C, true},
            {"sender's bank in the head", -18, 7.5, "Банка ДСК", A, true},
            {"recipient's name", 0, 0, "Получател АД"},
            {"recipient's IBAN", 8.5, 0, "BG18RZBB91550123456789"},
            {"recipient's BIC", 8.8, 99.11, "RZBBBGSF"},
            {"recipient's bank", 17, 0, "Райфайзенбанк"},
            {"payment kind, recipient side", 17, 107.11, "22"},
            {"currency", 25.5, 71.45, "BGN"},
            {"amount", 25.5, 83.31, "<<<<<<<<<750"},
            {"amount in words", 34, 0, "седем 50"},
            {"reason", 42.5, 0, "Наем за март"},
            {"further explanations", 51, 0, "По фактура 17"},
            {"document kind", 59.5, 0, "9"},
            {"document number", 59.5, 3.95, "DOC-17"},
            {"document date", 59.5, 99.11, "05032024", C, false, true},
            {"period start", 68, 67.4, "01032024", C, false, true},
            {"period end", 68, 99.11, "31052024", C, false, true},
            {"liable person", 76.5, 0, "Задължено лице"},
            {"liable BULSTAT", 85, 0, "121212121"},
            {"liable EGN", 85, 51.46, "8002020020"},
            {"liable LNC", 85, 91.21, "1000000001"},
            {"sender's name", 93.5, 0, "Иван Петров ЕООД"},
            {"sender's IBAN", 102, 0, "BG80BNBG96611020345678"},
            {"sender's BIC", 102.3, 99.11, "STSABGSF"},
            {"payment system", 110.5, 0, "БИСЕРА"},
            {"fees", 110.5, 59.2, "002"},
            {"execution date", 110.5, 71.15, "050324", C, false, true},
            {"payment kind, sender side", 110.5, 107.11, "11"},
        };
    case 6:
        return {
            {"number", -26, 0, "0000000042", C, true},
            {"sender's bank in the head", -18, 7, "Банка ДСК", A, true},
            {"recipient's name", 0, 0, "Получател АД"},
            {"recipient's IBAN", 8.5, 0, "BG18RZBB91550123456789"},
            {"recipient's BIC", 8.5, 98.99, "RZBBBGSF"},
            {"recipient's bank", 17, 0, "Райфайзенбанк"},
            {"payment kind, recipient side", 17, 106.65, "22"},
            {"currency of the slip", 25.5, 71.27, "EUR"},
            {"total amount", 25.5, 82.97, "<<<<<<<<6025"},
            {"total in words", 34, 0, "шест нула 25"},
            {"line 0 payment kind", 42.5, 59.48, "VP0"},
            {"line 0 amount", 42.5, 83.07, "<<<<<<<<1000"},
            {"line 0 reason", 51, 0, "Наем за март"},
            {"line 0 explanations", 59.5, 0, "По фактура 17"},
            {"line 0 document kind", 68, 0, "9"},
            {"line 0 document number", 68, 3.93, "DOC-17"},
            {"line 0 document date", 68, 47.37, "050324", C, false, true},
            {"line 0 period start", 68, 83.07, "010324", C, false, true},
            {"line 0 period end", 68, 106.85, "310524", C, false, true},
            {"line 2 payment kind", 110.5, 59.48, "VP2"},
            {"line 2 amount", 110.5, 83.07, "<<<<<<<<<500"},
            {"line 2 reason", 119, 0, "Ред три"},
            {"line 2 document kind", 136, 0, "1"},
            {"line 2 document number", 136, 3.93, "N3"},
            {"line 2 period end", 136, 106.85, "300624", C, false, true},
            {"liable person", 178.5, 0, "Задължено лице"},
            {"liable BULSTAT", 187, 0, "121212121"},
            {"liable EGN", 187, 51.2, "8002020020"},
            {"liable LNC", 187, 90.73, "1000000001"},
            {"sender's name", 195.5, 0, "Иван Петров ЕООД"},
            {"sender's IBAN", 204, 0, "BG80BNBG96611020345678"},
            {"sender's BIC", 204, 98.79, "STSABGSF"},
            {"payment system", 212.5, 0, "БИСЕРА"},
            {"fees", 212.5, 58.88, "002"},
            {"execution date", 212.5, 70.77, "050324", C, false, true},
            {"payment kind, sender side", 212.5, 106.65, "11"},
        };
    }
    return {};
}

// Advance of one "Courier New" 12 pt character: 7.2 pt.
constexpr double CourierAdvance = 7.2 * 25.4 / 72;

// 1.43 mm for the deposit slip (type 5), 1.41 mm for every other type. CourierAdvance above works
// out to 7.2 × 25.4 / 72 = 2.54 mm.
inline double ExpectedBoxGap(int type)
{
    return type == 5 ? 1.43 : 1.41;
}
