// Texts that reach a page otherwise than key by key, through a save: a long
// text from the directory that the clerk edits back, and what the clerk
// pastes or drops into the fields.
#include "PageTestTools.h"

#include "PasteTestTools.h"
#include "StoreTestTools.h"
#include "TestStore.h"
#include "uAmountEdit.h"
#include "uBusinessObjects.h"
#include "uCreditFrame.h"
#include "uLabeledEdit.h"
#include "uVnosnaForm.h"

#include <QComboBox>
#include <QSqlRecord>

namespace {

// Longer than the credit page's bank name edit takes from the keyboard (33),
// and within what the store keeps (50).
const QString LongBankName = QStringLiteral("ЦЕНТРАЛНА КООПЕРАТИВНА БАНКА АД - клон Ст. Загора");
const QString IbanCity = QStringLiteral("BG51CECB97901012345678");

} // namespace

class TestPastedTexts : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { m_store = std::make_unique<TTestStore>(); }
    void init()
    {
        m_store->Clear();
        CurrentUserID = 1;
    }
    void cleanup()
    {
        m_credit.Close();
        m_slip.Close();
        QLocale::setDefault(QLocale::c());
    }

    void longDirectoryTextEditedBack();
    void pastedIntoTheSlip_data();
    void pastedIntoTheSlip();

private:
    std::unique_ptr<TTestStore> m_store;
    TPageFixture<TfrmCredit> m_credit{4};
    TPageFixture<TfrmVnosna> m_slip{5};
};

void TestPastedTexts::longDirectoryTextEditedBack()
{
    const int city = AddParty(2, QStringLiteral("Община Стара Загора"));
    // A BIC that the bank list does not know: the account's name stays.
    const int account = AddAccount(city, IbanCity, QStringLiteral("TESTBGSF"), LongBankName);
    TfrmCredit* page = m_credit.Open();
    QVERIFY(page);
    TypeInto(page->edToName, QStringLiteral("Община Стара Загора"));
    QCOMPARE(page->edToBank->text(), LongBankName);
    // The clerk sees where the name starts.
    QCOMPARE(page->edToBank->cursorPosition(), 0);

    QVERIFY(FocusOn(page->edToBank));
    QTest::keyClick(page->edToBank, Qt::Key_End);
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(page->edToBank, Qt::Key_Backspace);
    TypeText(page->edToBank, QStringLiteral("Загора"));
    QCOMPARE(page->edToBank->text(), LongBankName);

    TypeInto(page->edFromName, QStringLiteral("Нов наредител"));
    QTest::keyClicks(page->edFromIBAN, "BG00TEST12345678905678");
    page->edSuma->SetValue(12.5);
    TypeText(page->edPaymentReason, QStringLiteral("Такса"));
    page->cbPlateznaSistema->setCurrentIndex(0);
    page->cbTaksi->setCurrentIndex(1);
    const int id = Save(page);
    QVERIFY(id > 0);
    QCOMPARE(StoredRow(QStringLiteral("MASTER_RECORDS"), id).value(QStringLiteral("RECEIVER_BANKNAME")).toString(),
             LongBankName);
    // The directory's account is as it was.
    const QSqlRecord stored = StoredRow(QStringLiteral("BANK_ACCOUNTS"), account);
    QCOMPARE(stored.value(QStringLiteral("BANK_NAME")).toString(), LongBankName);
    QCOMPARE(stored.value(QStringLiteral("IBAN")).toString(), IbanCity);
    QCOMPARE(StoredCount(QStringLiteral("BANK_ACCOUNTS"), QStringLiteral("AGENT_ID = ?"), {city}), 1);

    // Opened again it shows the start of the name, read-only.
    page = m_credit.Reopen(id);
    QVERIFY(page);
    QCOMPARE(page->edToBank->text(), LongBankName);
    QVERIFY(!page->edToBank->isEnabled());
    QCOMPARE(page->edToBank->cursorPosition(), 0);
}

void TestPastedTexts::pastedIntoTheSlip_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<int>("way");
    const QLocale bg(QLocale::Bulgarian, QLocale::Bulgaria);
    for (const auto& [locale, name] : {std::pair{bg, "bg_BG"}, std::pair{QLocale::c(), "C"}})
        for (const TPasteWay way : AllPasteWays)
            QTest::addRow("%s, %s", name, PasteWayName(way)) << locale << int(way);
}

void TestPastedTexts::pastedIntoTheSlip()
{
    QFETCH(QLocale, locale);
    QFETCH(int, way);
    const auto pasteWay = TPasteWay(way);
    if (!PlatformPastes(pasteWay))
        QSKIP("the platform has no selection clipboard for a middle click to paste");
    QLocale::setDefault(locale);
    TfrmVnosna* page = m_slip.Open();
    QVERIFY(page);
    const auto paste = [pasteWay](QLineEdit* edit, const QString& text) {
        return FocusOn(edit) && PasteInto(edit, text, pasteWay);
    };
    QVERIFY(paste(page->edToName, QStringLiteral("Фирма\tАлфа\nООД второ")));
    QVERIFY(paste(page->edToIBAN, QStringLiteral("bg80 bnbg 9661 1020 3456 78")));
    // A drop lands where it is let go, not over the "0,00" there.
    if (pasteWay == TPasteWay::Drop)
        page->edSuma->clear();
    QVERIFY(paste(page->edSuma, QStringLiteral("1 234,56")));
    TypeText(page->edPaymentReason, QStringLiteral("Данък"));
    QVERIFY(paste(page->cbDocType->lineEdit(), QStringLiteral("декларация ")));
    QVERIFY(paste(page->edDocNumber, QStringLiteral("X9Y8-Z7")));
    QVERIFY(paste(page->edZEGN, QStringLiteral("12AB34-56/78")));
    TypeInto(page->edFromName, QStringLiteral("Нов наредител"));
    QTest::keyClicks(page->edFromIBAN, "BG00TEST12345678905678");
    QVERIFY(paste(page->cbPlateznaSistema->lineEdit(), QStringLiteral("рингс ")));
    page->cbTaksi->setCurrentIndex(1);

    QCOMPARE(page->edZEGN->text(), QStringLiteral("12345678"));
    QCOMPARE(page->edDocNumber->text(), QStringLiteral("987"));
    // Eight digits are no EGN: the checks stop there, and the clerk adds
    // the two that were missing.
    QVERIFY(ValidateStopsAt(page, QStringLiteral("edZEGN")));
    QTest::keyClick(page->edZEGN, Qt::Key_End);
    QVERIFY(PasteInto(page->edZEGN, QStringLiteral("9-0"), pasteWay));
    const int id = Save(page);
    QVERIFY(id > 0);

    const QSqlRecord master = StoredRow(QStringLiteral("MASTER_RECORDS"), id);
    QCOMPARE(master.value(QStringLiteral("RECEIVER_NAME")).toString(), QStringLiteral("Фирма Алфа ООД второ"));
    QCOMPARE(master.value(QStringLiteral("RECEIVER_IBAN")).toString(), QStringLiteral("BG80BNBG96611020345678"));
    QCOMPARE(master.value(QStringLiteral("ZAD_EGN")).toString(), QStringLiteral("1234567890"));
    QCOMPARE(master.value(QStringLiteral("PLATEZNA_SISTEMA")).toString(), QStringLiteral("РИНГС"));
    QSqlQuery line = DM->Exec(
        QStringLiteral("SELECT AMOUNT, VNOSNA_DOC_TYPE, VNOSNA_DOC_NUM FROM DETAIL_RECORDS WHERE MASTER_ID = ?"), {id});
    QVERIFY(line.next());
    QCOMPARE(line.value(0).toDouble(), 1234.56);
    QCOMPARE(line.value(1).toInt(), 1);
    QCOMPARE(line.value(2).toString(), QStringLiteral("987"));
    // The new party of the directory is named on one line too.
    QCOMPARE(StoredCount(QStringLiteral("PAYMENT_AGENTS"), QStringLiteral("AGENT_TYPE = 2 AND AGENT_NAME = ?"),
                         {QStringLiteral("Фирма Алфа ООД второ")}),
             1);
}

QTEST_MAIN(TestPastedTexts)
#include "tst_db_pastedtexts.moc"
