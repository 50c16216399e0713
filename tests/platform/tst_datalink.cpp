/*
 * Tests that turn data-link files and connection strings into a TDataLink and back, and that open
 * the store a link names. ReadDataLink reads a file's bytes, resolves a relative database against
 * the folder it is given, and throws EDatabaseError or EStoreOpenError on bad content.
 * ParseConnectionString handles one string, and WriteDataLink writes a link that ReadDataLink must
 * read back unchanged. Each test writes its input into one temporary folder and checks either the
 * fields or the error text. Every _data method adds rows that the slot of the same name fetches
 * with QFETCH.
 */
#include "DataLink.h"
#include "EDatabaseError.h"
#include "EStoreOpenError.h"
#include "StoreConnection.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

class TestDataLink : public QObject {
    Q_OBJECT

private:
    // Lives as long as the test object, so every slot writes into the same folder, which is
    // removed when the object is destroyed.
    QTemporaryDir m_dir;

    // Always uses one file name, and Truncate makes each call replace the bytes the previous call
    // left.
    QString WriteFile(const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(QStringLiteral("connection.udl"));
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
        return path;
    }

private slots:
    void readsBothEncodings_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // The same text, with CRLF breaks and a Cyrillic file name, is encoded four ways, so
        // reading must choose the encoding from the bytes alone.
        const QString text = QStringLiteral("[oledb]\r\n; Everything after this line is an OLE DB initstring\r\n"
                                            "Provider=SQLite;Data Source=база.db\r\n");
        QTest::newRow("utf-8") << text.toUtf8();
        // EF BB BF is the UTF-8 byte order mark.
        QTest::newRow("utf-8 with bom") << QByteArray("\xEF\xBB\xBF") + text.toUtf8();
        // WriteBom puts the UTF-16 byte order mark before the encoded text.
        auto le = QStringEncoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
        QTest::newRow("utf-16le with bom") << QByteArray(le(text));
        auto be = QStringEncoder(QStringEncoder::Utf16BE, QStringEncoder::Flag::WriteBom);
        QTest::newRow("utf-16be with bom") << QByteArray(be(text));
    }

    void readsBothEncodings()
    {
        QFETCH(QByteArray, bytes);
        // The second argument is the folder that a relative Data Source is taken from.
        const TDataLink link = ReadDataLink(WriteFile(bytes), QStringLiteral("/opt/kelvaron"));
        QCOMPARE(link.engine, TDataLink::Engine::SQLite);
        // A relative file is taken from the program's folder.
        QCOMPARE(link.database, QStringLiteral("/opt/kelvaron/база.db"));
    }

    void parsesPostgres()
    {
        // The double-quoted value keeps its semicolon, and the doubled quote stands for one quote,
        // so "a;b""c" must yield a;b"c.
        const TDataLink link = ParseConnectionString(
            QStringLiteral(
                "Provider=PostgreSQL;Host=db.local;Port=5433;Database=pay;User ID=clerk;Password=\"a;b\"\"c\""),
            {});
        QCOMPARE(link.engine, TDataLink::Engine::PostgreSQL);
        QCOMPARE(link.host, QStringLiteral("db.local"));
        QCOMPARE(link.port, 5433);
        QCOMPARE(link.database, QStringLiteral("pay"));
        QCOMPARE(link.user, QStringLiteral("clerk"));
        QCOMPARE(link.password, QStringLiteral("a;b\"c"));
    }

    void writeThenReadRoundTrip()
    {
        TDataLink link;
        link.engine = TDataLink::Engine::PostgreSQL;
        link.host = QStringLiteral("127.0.0.1");
        link.port = 6000;
        link.database = QStringLiteral("kelvaron");
        link.user = QStringLiteral("u");
        // Leading and trailing blanks plus a semicolon force WriteDataLink to quote the value for
        // it to read back unchanged.
        link.password = QStringLiteral(" semi;colon ");
        const QString path = m_dir.filePath(QStringLiteral("round.udl"));
        WriteDataLink(path, link);
        const TDataLink back = ReadDataLink(path, {});
        QCOMPARE(back.password, link.password);
        QCOMPARE(back.port, 6000);
        QCOMPARE(back.database, link.database);
    }

    void reportsBadFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("fragment");
        // A row passes when its fragment appears in the message, ignoring case.
        QTest::newRow("unknown engine") << QByteArray("[oledb]\nProvider=Microsoft.Jet.OLEDB.4.0;Data Source=x.mdb\n")
                                        << QStringLiteral("Unknown database engine");
        QTest::newRow("no provider") << QByteArray("Data Source=x.db\n") << QStringLiteral("no engine");
        QTest::newRow("empty") << QByteArray("[oledb]\n; comment only\n") << QStringLiteral("no connection string");
        QTest::newRow("bad port") << QByteArray("Provider=PostgreSQL;Database=x;Port=abc\n") << QStringLiteral("port");
    }

    void reportsBadFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, fragment);
        try {
            ReadDataLink(WriteFile(bytes), m_dir.path());
            QFAIL("no error");
        } catch (const EDatabaseError& e) {
            QVERIFY2(e.Message().contains(fragment, Qt::CaseInsensitive), qPrintable(e.Message()));
        }
    }

    // What the Port field holds may be a password typed in the wrong field:
    // no text of the error repeats it; it names the file instead.
    void invalidPortIsNotRepeated_data()
    {
        QTest::addColumn<QString>("port");
        QTest::newRow("a password") << "Sekret-7";
        // This is past 65535, the largest TCP port.
        QTest::newRow("a number past the last port") << "7654321";
        QTest::newRow("a quoted password with a semicolon") << "\"Sekret;7\"";
    }
    void invalidPortIsNotRepeated()
    {
        QFETCH(QString, port);
        const QString path =
            WriteFile("Provider=PostgreSQL;Database=x;Port=" + port.toUtf8() + ";User ID=clerk;Password=p\n");
        try {
            ReadDataLink(path, m_dir.path());
            QFAIL("no error");
        } catch (const EStoreOpenError& e) {
            QCOMPARE(e.Reason(), EStoreOpenError::TReason::InvalidPort);
            QCOMPARE(e.Subject(), QDir::toNativeSeparators(path));
            // The quotes are dropped and only the text before a semicolon is kept, so "Sekret;7"
            // is searched for as Sekret.
            const QString secret = QString(port).remove(QLatin1Char('"')).section(QLatin1Char(';'), 0, 0);
            for (const QString& text : {e.Message(), e.Subject(), e.Detail()})
                QVERIFY2(!text.contains(secret), qPrintable(text));
        }
    }

    void missingFileAndMissingDatabaseAreErrors()
    {
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, ReadDataLink(m_dir.filePath(QStringLiteral("none.udl")), {}));
        // Opening never creates an empty database in place of a missing one.
        TDataLink link;
        link.database = m_dir.filePath(QStringLiteral("missing.db"));
        // Afterwards the database file must still not exist.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, OpenStore(link, QStringLiteral("t")));
        QVERIFY(!QFile::exists(link.database));
    }

    void foldsCyrillicAndLatin()
    {
        QCOMPARE(FoldText(QStringLiteral("ИВАН Petrov")), FoldText(QStringLiteral("иван PETROV")));
        // A trailing blank must keep the folded texts apart, so folding does not trim.
        QVERIFY(FoldText(QStringLiteral("Иван")) != FoldText(QStringLiteral("Иван ")));
    }
};

// Builds a main without a GUI application that runs every private slot in order.
QTEST_GUILESS_MAIN(TestDataLink)
#include "tst_datalink.moc"
