/*
 * Unit tests of the business objects: the amount in digit words, trimming setters, and how
 * parties, accounts and document records copy and reset their IDs. Table-driven cases come from
 * the _data functions; no widget is built.
 */
#include "uBusinessObjects.h"

#include <QtTest>

class TestAmountWords : public QObject {
    Q_OBJECT

private slots:
    void digitWords_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("words");
        // Each digit of the whole part becomes a word, followed by the fraction as two digits:
        // 125.5 gives three words and 50.
        QTest::newRow("125.5") << 125.5 << QStringLiteral("едно две пет 50");
        QTest::newRow("10") << 10.0 << QStringLiteral("едно нула 00");
        QTest::newRow("3.07 rounds up to 7") << 3.07 << QStringLiteral("три 07");
        QTest::newRow("0.5") << 0.5 << QStringLiteral("нула 50");
        QTest::newRow("0") << 0.0 << QStringLiteral("нула 00");
        QTest::newRow("1.05") << 1.05 << QStringLiteral("едно 05");
        QTest::newRow("all digits") << 9876543210.0
                                    << QStringLiteral("девет осем седем шест пет четири три две едно нула 00");
        // The fraction of 0.996 rounds to 100 while the whole part stays at zero: the rounding
        // does not carry into the digits.
        QTest::newRow("fraction rounds to 100") << 0.996 << QStringLiteral("нула 100");
        // Both halves round to the even cent: 2.125 gives 12, 2.375 gives 38.
        QTest::newRow("half to even, down") << 2.125 << QStringLiteral("две 12");
        QTest::newRow("half to even, up") << 2.375 << QStringLiteral("две 38");
        // Checks a whole part beyond the 32-bit unsigned range.
        QTest::newRow("past 32 bits") << 4294967296.01
                                      << QStringLiteral("четири две девет четири девет шест седем две девет шест 01");
        // Negative amounts and NaN give an empty string rather than words.
        QTest::newRow("negative has no words") << -5.0 << QString();
        QTest::newRow("not a number") << std::nan("") << QString();
    }

    void digitWords()
    {
        QFETCH(double, amount);
        QFETCH(QString, words);
        QCOMPARE(AmountToDigitWords(amount), words);
    }

    void setAmountComputesTheWords()
    {
        auto line = TDetailRecord::Create();
        line->SetAmount(12.3);
        // SetAmount fills AmountWords in the same step; 12.3 gives two digit words and 30.
        QCOMPARE(line->AmountWords, QStringLiteral("едно две 30"));
    }

    void settersTrimBlanksAndControls()
    {
        // Blanks and control characters go at both ends, the control character just after the name
        // included; blanks inside the text stay.
        QCOMPARE(TrimText(QStringLiteral(" \t\r\n Иван\x01 ")), QStringLiteral("Иван"));
        QCOMPARE(TrimText(QStringLiteral("a  b")), QStringLiteral("a  b"));
        auto agent = TPaymentAgent::CreateWithType(TAgentType::Sender);
        agent->SetName(QStringLiteral("  Фирма ООД\t"));
        QCOMPARE(agent->Name, QStringLiteral("Фирма ООД"));
    }

    void setIBANComparesBeforeTrimming()
    {
        auto account = TBankAccount::Create();
        account->IBAN = QStringLiteral("BG80BNBG96611020345678");
        account->ID = 7;
        account->SetIBAN(QStringLiteral("BG80BNBG96611020345678"));
        QCOMPARE(account->ID, 7);
        // The padded IBAN differs from the stored one before trimming, so the ID resets to -1
        // although the trimmed value is the same; the identical value just above kept ID 7.
        account->SetIBAN(QStringLiteral(" BG80BNBG96611020345678 "));
        QCOMPARE(account->ID, -1);
        QCOMPARE(account->IBAN, QStringLiteral("BG80BNBG96611020345678"));
    }

    void setBankAccountTakesThePartyID_data()
    {
        QTest::addColumn<int>("partyID");
        QTest::addColumn<int>("agentID");
        // An agent ID of -1 leaves the account's AgentID at 33; any other ID, zero included, is
        // copied to the account.
        QTest::newRow("new party keeps the account's") << -1 << 33;
        QTest::newRow("ID 0 counts") << 0 << 0;
        QTest::newRow("stored party") << 12 << 12;
    }

    void setBankAccountTakesThePartyID()
    {
        QFETCH(int, partyID);
        QFETCH(int, agentID);
        auto agent = TPaymentAgent::CreateWithType(TAgentType::Recipient);
        agent->ID = partyID;
        auto account = TBankAccount::Create();
        account->AgentID = 33;
        agent->SetBankAccount(account);
        QCOMPARE(agent->BankAccount, account);
        QCOMPARE(account->AgentID, agentID);
    }

    void documentTypeIsChecked_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("lines");
        QTest::newRow("0") << 0 << false << 0;
        QTest::newRow("1") << 1 << true << 1;
        QTest::newRow("5") << 5 << true << 1;
        QTest::newRow("6 has four lines") << 6 << true << 4;
        QTest::newRow("7") << 7 << false << 0;
    }

    void documentTypeIsChecked()
    {
        QFETCH(int, type);
        QFETCH(bool, valid);
        QFETCH(int, lines);
        if (!valid) {
            try {
                // Codes 0 and 7 must throw std::invalid_argument with exactly this message, from
                // the factory here and from SetReportType below.
                TMasterRecord::CreateWithType(ReportTypeOfCode(type));
                QFAIL("no error");
            } catch (const std::invalid_argument& e) {
                QCOMPARE(QString::fromLatin1(e.what()), QStringLiteral("Invalid document type."));
            }
            auto record = TMasterRecord::CreateWithType(TReportType::Credit);
            QVERIFY_THROWS_EXCEPTION(std::invalid_argument, record->SetReportType(ReportTypeOfCode(type)));
            // A refused type leaves the record's earlier type in place.
            QCOMPARE(record->ReportType, TReportType::Credit);
            return;
        }
        auto record = TMasterRecord::CreateWithType(ReportTypeOfCode(type));
        QCOMPARE(record->ReportType, ReportTypeOfCode(type));
        int held = 0;
        // Counts the detail lines held in slots 0 to 3: type 6 fills all four, the other valid
        // types one.
        for (int i = 0; i < 4; ++i)
            held += record->GetDetail(i) ? 1 : 0;
        QCOMPARE(held, lines);
        QCOMPARE(record->ID, -1);
        QCOMPARE(record->IssuerID, -1);
        QCOMPARE(record->Issuer->AgentType, TAgentType::Sender);
        QCOMPARE(record->Receiver->AgentType, TAgentType::Recipient);
    }

    void setIssuerAndReceiverCopyTheParty()
    {
        auto record = TMasterRecord::CreateWithType(TReportType::Credit);
        auto issuer = TPaymentAgent::CreateWithType(TAgentType::Sender);
        issuer->ID = 3;
        issuer->SetName(QStringLiteral("Наредител"));
        issuer->SetBulstat(QStringLiteral("123"));
        issuer->BankAccount->ID = 9;
        issuer->BankAccount->SetIBAN(QStringLiteral("BG11"));
        issuer->BankAccount->SetBankName(QStringLiteral("Банка"));
        issuer->BankAccount->SetBankCode(QStringLiteral("BIC1"));
        record->SetIssuer(issuer);
        QCOMPARE(record->IssuerID, 3);
        QCOMPARE(record->IssuerName, QStringLiteral("Наредител"));
        QCOMPARE(record->IssuerBulstat, QStringLiteral("123"));
        QCOMPARE(record->IssuerIBAN, QStringLiteral("BG11"));
        // SetIBAN reset the account's ID from 9 to -1, and the record copies the account's current
        // ID.
        QCOMPARE(record->IssuerAccountID, -1); // SetIBAN made the account new
        QCOMPARE(record->IssuerBankName, QStringLiteral("Банка"));
        QCOMPARE(record->IssuerBankBIC, QStringLiteral("BIC1"));

        auto receiver = TPaymentAgent::CreateWithType(TAgentType::Recipient);
        receiver->SetEGN(QStringLiteral("7501010000"));
        receiver->SetPassport(QStringLiteral("P1"));
        record->SetReceiver(receiver);
        // A receiver not yet stored has ID -1, which the record copies as it is.
        QCOMPARE(record->ReceiverID, -1);
        QCOMPARE(record->ReceiverEGN, QStringLiteral("7501010000"));
        QCOMPARE(record->ReceiverPassport, QStringLiteral("P1"));

        // The replaced party is released by the record.
        std::weak_ptr<TPaymentAgent> old = receiver;
        receiver.reset();
        record->SetReceiver(TPaymentAgent::CreateWithType(TAgentType::Recipient));
        // With the test's own reference gone, the record held the last one, so replacing the
        // receiver must destroy the old party.
        QVERIFY(old.expired());
    }
};

// Runs the tests with a non-GUI application object, as none of them builds a widget.
QTEST_GUILESS_MAIN(TestAmountWords)
#include "tst_amountwords.moc"
