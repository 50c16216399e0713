#include "IniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestIniFile : public QObject {
    Q_OBJECT

private slots:
    void readsValues_data();
    void readsValues();
    void missingFileReadsDefaults();
    void writesKeepingOtherLines_data();
    void writesKeepingOtherLines();
    void writeFailureNamesFullPath();
    void writeLeavesNoTemporaryFiles();

private:
    QString WriteFixture(const QByteArray& bytes);
    QTemporaryDir m_dir;
};

QString TestIniFile::WriteFixture(const QByteArray& bytes)
{
    const QString path = m_dir.filePath(QStringLiteral("test.ini"));
    QFile::remove(path);
    if (!bytes.isNull()) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write fixture");
    }
    return path;
}

const QByteArray Fixture =
    "; settings\n"
    "top=outside any section\n"
    "[General]\n"
    "  Last_User =  Иван Петров  \n"
    "printer=HP=LaserJet\n"
    "empty=\n"
    "no equals sign\n"
    "printer=second of the name\n"
    "\n"
    "[Offsets]\r\n"
    "X1=0,5\r\n"
    "[ general ]\n"
    "other=in the second General\n";

void TestIniFile::readsValues_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    QTest::newRow("names ignore case and blanks, value trimmed")
        << Fixture << "GENERAL" << "last_user" << QStringLiteral("Иван Петров");
    QTest::newRow("value holds an equals sign") << Fixture << "General" << "printer" << "HP=LaserJet";
    QTest::newRow("empty value is not the default") << Fixture << "General" << "empty" << "";
    QTest::newRow("key of another section") << Fixture << "Offsets" << "printer" << "default";
    QTest::newRow("key before any section") << Fixture << "General" << "top" << "default";
    QTest::newRow("line without equals sign is no key") << Fixture << "General" << "no equals sign" << "default";
    QTest::newRow("CRLF line") << Fixture << "offsets" << "x1" << "0,5";
    QTest::newRow("first section of a name counts") << Fixture << "General" << "other" << "default";
    QTest::newRow("missing section") << Fixture << "Background" << "X1" << "default";
    QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF[A]\nk=v\n") << "A" << "k" << "v";
    QTest::newRow("no final line break") << QByteArray("[A]\nk=v") << "a" << "K" << "v";
}

void TestIniFile::readsValues()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);

    const QString path = WriteFixture(content);
    QCOMPARE(ReadProfileString(path, section, key, QStringLiteral("default")), expected);
}

void TestIniFile::missingFileReadsDefaults()
{
    const QString path = WriteFixture(QByteArray());
    QCOMPARE(ReadProfileString(path, QStringLiteral("General"), QStringLiteral("printer"), QStringLiteral("d")),
             QStringLiteral("d"));
    QVERIFY(!QFile::exists(path));
}

void TestIniFile::writesKeepingOtherLines_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after");

    QTest::newRow("new file") << QByteArray() << "General" << "printer" << "HP"
                              << QByteArray("[General]\nprinter=HP\n");
    QTest::newRow("replaces the value, names ignore case")
        << QByteArray("; keep me\n[General]\n  PRINTER = old \nlast_user=x\n")
        << "general" << "printer" << "new"
        << QByteArray("; keep me\n[General]\nprinter=new\nlast_user=x\n");
    QTest::newRow("new key at the end of its section, before the blank line")
        << QByteArray("[General]\nlast_user=x\n\n[Offsets]\nX1=1\n")
        << "General" << "printer" << "HP"
        << QByteArray("[General]\nlast_user=x\nprinter=HP\n\n[Offsets]\nX1=1\n");
    QTest::newRow("new key in the last section")
        << QByteArray("[General]\nlast_user=x") << "General" << "printer" << "HP"
        << QByteArray("[General]\nlast_user=x\nprinter=HP\n");
    QTest::newRow("new section after a file without final line break")
        << QByteArray("[General]\nlast_user=x") << "Offsets" << "X1" << "0,5"
        << QByteArray("[General]\nlast_user=x\n[Offsets]\nX1=0,5\n");
    QTest::newRow("other lines keep their bytes")
        << QByteArray("[A]\r\nodd \xFF\xFE line\r\nk=1\r\n  weird   = spacing \r\n")
        << "A" << "k" << QStringLiteral("Иван")
        << QByteArray("[A]\r\nodd \xFF\xFE line\r\n") + QStringLiteral("k=Иван\r\n").toUtf8()
               + QByteArray("  weird   = spacing \r\n");
    QTest::newRow("CRLF file gets CRLF lines")
        << QByteArray("[A]\r\nk=1\r\n") << "B" << "k" << "2"
        << QByteArray("[A]\r\nk=1\r\n[B]\r\nk=2\r\n");
    QTest::newRow("byte order mark kept")
        << QByteArray("\xEF\xBB\xBF[A]\nk=1\n") << "A" << "k" << "2"
        << QByteArray("\xEF\xBB\xBF[A]\nk=2\n");
    QTest::newRow("line breaks in a value cannot add lines")
        << QByteArray("[General]\nlast_user=x\n") << "General" << "last_user" << "a\n[General]\r\nprinter=evil"
        << QByteArray("[General]\nlast_user=a [General] printer=evil\n");
}

void TestIniFile::writesKeepingOtherLines()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);

    const QString path = WriteFixture(before);
    WriteProfileString(path, section, key, value);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), after);
    QVERIFY(ReadProfileString(path, section, key, QStringLiteral("default")) != QLatin1String("default"));
}

// The message of the write's failure; empty when it succeeded.
static QString WriteFailure(const QString& path)
{
    try {
        WriteProfileString(path, QStringLiteral("General"), QStringLiteral("printer"), QStringLiteral("HP"));
    } catch (const EIniFileError& e) {
        return e.Message();
    }
    return {};
}

void TestIniFile::writeFailureNamesFullPath()
{
    // A folder that is a plain file cannot hold the file, not even for root.
    const QString blocker = WriteFixture("not a folder");
    QCOMPARE(WriteFailure(blocker + QStringLiteral("/settings.ini")),
             QStringLiteral("Unable to write to %1/settings.ini").arg(QDir(blocker).absolutePath()));
    QCOMPARE(QFile(blocker).size(), qint64(12));

    // A relative path is reported in full.
    const QString previous = QDir::currentPath();
    QDir::setCurrent(m_dir.path());
    const QString message = WriteFailure(QStringLiteral("test.ini/x.ini"));
    QDir::setCurrent(previous);
    QCOMPARE(message, QStringLiteral("Unable to write to %1/test.ini/x.ini").arg(QDir(m_dir.path()).absolutePath()));
}

void TestIniFile::writeLeavesNoTemporaryFiles()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    for (int i = 0; i < 3; ++i)
        WriteProfileString(path, QStringLiteral("General"), QStringLiteral("n"), QString::number(i));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("settings.ini")});
    QCOMPARE(ReadProfileString(path, QStringLiteral("General"), QStringLiteral("n"), {}), QStringLiteral("2"));
}

QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
