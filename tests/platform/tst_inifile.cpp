#include "ClerkFolder.h"
#include "IniFile.h"
#include "SafeFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The settings file of the kill test: 38 keys in four sections, every value
// spelled from one version text, so that a file mixed from two writes shows.
void WriteVersion(const QString& path, const QString& version)
{
    TIniFile file(path);
    for (int i = 0; i < 38; ++i)
        file.WriteString(QStringLiteral("S%1").arg(i % 4), QStringLiteral("k%1").arg(i), version.repeated(1 + i % 5));
    file.UpdateFile();
}

// The version the file holds as the program reads it; "" when it holds no
// whole version.
QString VersionOf(const QString& path)
{
    TIniFile file(path);
    const QString first = file.ReadString(QStringLiteral("S0"), QStringLiteral("k0"), {});
    for (int i = 0; i < 38; ++i)
        if (file.ReadString(QStringLiteral("S%1").arg(i % 4), QStringLiteral("k%1").arg(i), {})
            != first.repeated(1 + i % 5))
            return {};
    return first;
}

// The bytes of a file that holds the version whole, as the program writes it.
QByteArray VersionBytes(const QString& version)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    WriteVersion(path, version);
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray Bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The clerk's process of the kill tests: "--writer UID PATH loop" writes the
// versions "aaaa" and "b" in turn until it is killed, "--writer UID PATH once"
// writes "c" once, "--writer UID PATH key" writes one key of its own.
int RunWriter(char* argv[])
{
    if (!BecomeClerk(argv[2]))
        return 3;
    const QString path = QString::fromLocal8Bit(argv[3]);
    try {
        if (std::strcmp(argv[4], "once") == 0) {
            WriteVersion(path, QStringLiteral("c"));
            return 0;
        }
        if (std::strcmp(argv[4], "key") == 0) {
            WriteProfileString(path, QStringLiteral("Clerk"), QStringLiteral("n"), QStringLiteral("1"));
            return 0;
        }
        ::write(STDOUT_FILENO, "ready\n", 6);
        for (int i = 0;; ++i)
            WriteVersion(path, i % 2 ? QStringLiteral("aaaa") : QStringLiteral("b"));
    } catch (const EIniFileError& e) {
        qWarning("%s", e.what());
        return 2;
    }
}

// Every file below a folder, as paths relative to it.
QStringList FilesBelow(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    return files;
}

} // namespace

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
    void newFileIsItsOwnersOnly();
    void linkedFileIsWrittenWhereItLives_data();
    void linkedFileIsWrittenWhereItLives();
    void killedWriteLeavesAWholeFile_data();
    void killedWriteLeavesAWholeFile();
    void copyStandsForItsWriteOnly_data();
    void copyStandsForItsWriteOnly();
    void handEditAfterKillsIsRead_data();
    void handEditAfterKillsIsRead();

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

const QByteArray Fixture = "; settings\n"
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

    QTest::newRow("names ignore case and blanks, value trimmed") << Fixture << "GENERAL"
                                                                 << "last_user" << QStringLiteral("Иван Петров");
    QTest::newRow("value holds an equals sign") << Fixture << "General"
                                                << "printer"
                                                << "HP=LaserJet";
    QTest::newRow("empty value is not the default") << Fixture << "General"
                                                    << "empty"
                                                    << "";
    QTest::newRow("key of another section") << Fixture << "Offsets"
                                            << "printer"
                                            << "default";
    QTest::newRow("key before any section") << Fixture << "General"
                                            << "top"
                                            << "default";
    QTest::newRow("line without equals sign is no key") << Fixture << "General"
                                                        << "no equals sign"
                                                        << "default";
    QTest::newRow("CRLF line") << Fixture << "offsets"
                               << "x1"
                               << "0,5";
    QTest::newRow("first section of a name counts") << Fixture << "General"
                                                    << "other"
                                                    << "default";
    QTest::newRow("missing section") << Fixture << "Background"
                                     << "X1"
                                     << "default";
    QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF[A]\nk=v\n") << "A"
                                     << "k"
                                     << "v";
    QTest::newRow("no final line break") << QByteArray("[A]\nk=v") << "a"
                                         << "K"
                                         << "v";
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

    QTest::newRow("new file") << QByteArray() << "General"
                              << "printer"
                              << "HP" << QByteArray("[General]\nprinter=HP\n");
    QTest::newRow("replaces the value, names ignore case")
        << QByteArray("; keep me\n[General]\n  PRINTER = old \nlast_user=x\n") << "general"
        << "printer"
        << "new" << QByteArray("; keep me\n[General]\nprinter=new\nlast_user=x\n");
    QTest::newRow("new key at the end of its section, before the blank line")
        << QByteArray("[General]\nlast_user=x\n\n[Offsets]\nX1=1\n") << "General"
        << "printer"
        << "HP" << QByteArray("[General]\nlast_user=x\nprinter=HP\n\n[Offsets]\nX1=1\n");
    QTest::newRow("new key in the last section") << QByteArray("[General]\nlast_user=x") << "General"
                                                 << "printer"
                                                 << "HP" << QByteArray("[General]\nlast_user=x\nprinter=HP\n");
    QTest::newRow("new section after a file without final line break")
        << QByteArray("[General]\nlast_user=x") << "Offsets"
        << "X1"
        << "0,5" << QByteArray("[General]\nlast_user=x\n[Offsets]\nX1=0,5\n");
    QTest::newRow("other lines keep their bytes")
        << QByteArray("[A]\r\nodd \xFF\xFE line\r\nk=1\r\n  weird   = spacing \r\n") << "A"
        << "k" << QStringLiteral("Иван")
        << QByteArray("[A]\r\nodd \xFF\xFE line\r\n") + QStringLiteral("k=Иван\r\n").toUtf8()
            + QByteArray("  weird   = spacing \r\n");
    QTest::newRow("CRLF file gets CRLF lines") << QByteArray("[A]\r\nk=1\r\n") << "B"
                                               << "k"
                                               << "2" << QByteArray("[A]\r\nk=1\r\n[B]\r\nk=2\r\n");
    QTest::newRow("byte order mark kept") << QByteArray("\xEF\xBB\xBF[A]\nk=1\n") << "A"
                                          << "k"
                                          << "2" << QByteArray("\xEF\xBB\xBF[A]\nk=2\n");
    QTest::newRow("line breaks in a value cannot add lines")
        << QByteArray("[General]\nlast_user=x\n") << "General"
        << "last_user"
        << "a\n[General]\r\nprinter=evil" << QByteArray("[General]\nlast_user=a [General] printer=evil\n");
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

void TestIniFile::newFileIsItsOwnersOnly()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    const mode_t previous = ::umask(022);
    WriteProfileString(path, QStringLiteral("General"), QStringLiteral("last_user"), QStringLiteral("ivan"));
    ::umask(previous);
    QCOMPARE(QFile::permissions(path),
             QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);

    // A file that its owner opened to others keeps the owner's choice.
    QVERIFY(::chmod(QFile::encodeName(path).constData(), 0644) == 0);
    WriteProfileString(path, QStringLiteral("General"), QStringLiteral("last_user"), QStringLiteral("maria"));
    struct stat st {};
    QVERIFY(::stat(QFile::encodeName(path).constData(), &st) == 0);
    QCOMPARE(st.st_mode & 07777, mode_t(0644));
}

void TestIniFile::linkedFileIsWrittenWhereItLives_data()
{
    QTest::addColumn<int>("links"); // symbolic links between the name the program uses and the file

    QTest::newRow("one link") << 1;
    QTest::newRow("a link to a link") << 2;
}

// An administrator may keep the settings elsewhere and link them in: the file
// at the end of the links is written, and every link stays a link to it.
void TestIniFile::linkedFileIsWrittenWhereItLives()
{
    QFETCH(int, links);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("shared")));
    const QString real = dir.filePath(QStringLiteral("shared/settings.ini"));
    QStringList names{real};
    for (int i = 0; i < links; ++i) {
        names.prepend(dir.filePath(QStringLiteral("link%1.ini").arg(i)));
        QVERIFY(QFile::link(names[1], names[0]));
    }
    WriteProfileString(real, QStringLiteral("General"), QStringLiteral("last_user"), QStringLiteral("ivan"));

    WriteProfileString(names.first(), QStringLiteral("General"), QStringLiteral("last_user"), QStringLiteral("maria"));

    for (int i = 0; i + 1 < names.size(); ++i)
        QCOMPARE(QFileInfo(names[i]).symLinkTarget(), names[i + 1]);
    QCOMPARE(ReadProfileString(real, QStringLiteral("General"), QStringLiteral("last_user"), {}),
             QStringLiteral("maria"));
    QCOMPARE(QDir(dir.filePath(QStringLiteral("shared"))).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("settings.ini")});
}

void TestIniFile::killedWriteLeavesAWholeFile_data()
{
    QTest::addColumn<bool>("folderWritable");
    QTest::newRow("program folder writable") << true;
    QTest::newRow("only settings.ini writable") << false;
}

// Starts the clerk's writer and kills it (SIGKILL) at a random moment of its writes.
static void KillWriterMidWrite(const TClerkFolder& clerk)
{
    QProcess p;
    clerk.Start(p, QStringLiteral("--writer"), {clerk.path, QStringLiteral("loop")});
    QVERIFY(p.waitForReadyRead(10000));
    QThread::usleep(QRandomGenerator::global()->bounded(20000));
    p.kill();
    QVERIFY(p.waitForFinished(10000));
    QCOMPARE(p.exitStatus(), QProcess::CrashExit); // still writing when killed
}

// Runs the clerk's writer once to its end.
static void RunWriterOnce(const TClerkFolder& clerk, const char* what)
{
    QProcess p;
    clerk.Start(p, QStringLiteral("--writer"), {clerk.path, QLatin1String(what)});
    QVERIFY(p.waitForFinished(10000));
    QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
}

// Writer processes killed (SIGKILL) at random moments of their writes.
void TestIniFile::killedWriteLeavesAWholeFile()
{
    QFETCH(bool, folderWritable);
    constexpr int tries = 200;

    TClerkFolder clerk;
    QVERIFY(clerk.Setup(folderWritable));
    const QString& path = clerk.path;
    QByteArray wholeA;
    QByteArray wholeB;
    {
        const auto opened = clerk.OpenedByItsOwner();
        WriteVersion(path, QStringLiteral("b"));
        wholeB = Bytes(path);
        WriteVersion(path, QStringLiteral("aaaa"));
        wholeA = Bytes(path);
    }
    const QFileDevice::Permissions permissions = QFileInfo(path).permissions();

    int cutShort = 0;
    int mixed = 0;
    for (int i = 0; i < tries; ++i) {
        KillWriterMidWrite(clerk);
        if (QTest::currentTestFailed())
            return;

        const QString version = VersionOf(path);
        QVERIFY2(version == QLatin1String("aaaa") || version == QLatin1String("b"),
                 qPrintable(QStringLiteral("try %1: %2").arg(i).arg(QString::fromUtf8(Bytes(path).left(200)))));
        QByteArray read;
        QCOMPARE(ReadWholeFile(path, read), TReadResult::Read);
        QVERIFY2(read == wholeA || read == wholeB, qPrintable(QStringLiteral("try %1").arg(i)));
        // A cut-short write in place leaves the whole old content beside; the
        // file itself is whole whenever no such copy is left.
        if (!FilesBelow(clerk.home).isEmpty())
            ++cutShort;
        else
            QVERIFY2(Bytes(path) == wholeA || Bytes(path) == wholeB, qPrintable(QStringLiteral("try %1").arg(i)));
        if (Bytes(path) != wholeA && Bytes(path) != wholeB)
            ++mixed;
    }
    qInfo("%d of %d kills cut a write in place short, %d left the file itself mixed", cutShort, tries, mixed);

    // The next write finishes and leaves nothing else behind.
    RunWriterOnce(clerk, "once");
    QCOMPARE(VersionOf(path), QStringLiteral("c"));
    QCOMPARE(FilesBelow(clerk.folder), QStringList{QStringLiteral("settings.ini")});
    QCOMPARE(FilesBelow(clerk.home), QStringList());
    QCOMPARE(QFileInfo(path).permissions(), permissions);
}

// Kills the clerk's writer until a kill falls between the copy and the end
// of the write in place (the copy's own temporary file is no copy yet) and
// the file is as the test wants it.
template <typename F>
static void KillUntilACopyStands(const TClerkFolder& clerk, F fileIsAsWanted)
{
    auto copyStands = [&] {
        const QStringList files = FilesBelow(clerk.home);
        return std::any_of(files.begin(), files.end(), [](const QString& f) { return !f.endsWith(".tmp"); });
    };
    int kills = 0;
    do {
        KillWriterMidWrite(clerk);
        if (QTest::currentTestFailed())
            return;
    } while (++kills < 200 && !(copyStands() && fileIsAsWanted()));
    QVERIFY2(copyStands() && fileIsAsWanted(), "no kill cut a write in place short");
}

void TestIniFile::copyStandsForItsWriteOnly_data()
{
    QTest::addColumn<QString>("state"); // what the file holds after the kill
    QTest::addColumn<bool>("stands");   // whether the copy still stands for the file

    QTest::newRow("nothing written yet") << "0" << true;
    QTest::newRow("a third written") << "1/3" << true;
    QTest::newRow("all but the last byte written") << "-1" << true;
    QTest::newRow("written and cut to size") << "whole" << false;
    QTest::newRow("a third written, then a byte changed after it") << "1/3 changed" << false;
    QTest::newRow("other content of the same size") << "other" << false;
}

// A killed writer leaves its copy and the file as it was; the file is then
// brought to each state that the rest of that write would have left had the
// kill come later (it writes from the start to the end, then cuts the file to
// size), or to other content. Only the write's own states read the copy.
void TestIniFile::copyStandsForItsWriteOnly()
{
    QFETCH(QString, state);
    QFETCH(bool, stands);
    TClerkFolder clerk;
    QVERIFY(clerk.Setup(false));
    const QByteArray wholeA = VersionBytes(QStringLiteral("aaaa"));
    const QByteArray wholeB = VersionBytes(QStringLiteral("b"));
    {
        const auto opened = clerk.OpenedByItsOwner();
        WriteVersion(clerk.path, QStringLiteral("aaaa"));
    }
    // A read drops a copy left by a write that had the file's content to write.
    KillUntilACopyStands(clerk, [&] {
        QByteArray read;
        ReadWholeFile(clerk.path, read);
        const QByteArray now = Bytes(clerk.path);
        return (now == wholeA || now == wholeB) && !FilesBelow(clerk.home).isEmpty();
    });
    if (QTest::currentTestFailed())
        return;
    QByteArray whole;
    QCOMPARE(ReadWholeFile(clerk.path, whole), TReadResult::Read);

    // The writer alternates the two versions: it was writing the other one.
    const QByteArray before = Bytes(clerk.path);
    const QByteArray intended = before == wholeA ? wholeB : wholeA;
    const qsizetype n = intended.size();
    auto writtenUpTo = [&](qsizetype k) { return intended.left(k) + before.mid(k); };
    QByteArray file;
    if (state == QLatin1String("0"))
        file = writtenUpTo(0);
    else if (state == QLatin1String("1/3"))
        file = writtenUpTo(n / 3);
    else if (state == QLatin1String("-1"))
        file = writtenUpTo(n - 1);
    else if (state == QLatin1String("whole"))
        file = intended;
    else if (state == QLatin1String("1/3 changed")) {
        file = writtenUpTo(n / 3);
        file[n / 3 + (file.size() - n / 3) / 2] = '#';
    } else {
        file = QByteArray(before.size(), ';');
    }
    {
        QFile out(clerk.path);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(out.write(file), file.size());
    }

    QByteArray read;
    QCOMPARE(ReadWholeFile(clerk.path, read), TReadResult::Read);
    QCOMPARE(read, stands ? whole : file);
    QCOMPARE(FilesBelow(clerk.home).isEmpty(), !stands);
}

void TestIniFile::handEditAfterKillsIsRead_data()
{
    QTest::addColumn<bool>("byRename"); // the editor writes a new file and renames it over the old one
    QTest::newRow("edited in place") << false;
    QTest::newRow("replaced by the editor") << true;
}

// The copy of a killed write stands for that write only: an administrator's
// later edit of the file is what the clerk's program reads and keeps.
void TestIniFile::handEditAfterKillsIsRead()
{
    QFETCH(bool, byRename);
    TClerkFolder clerk;
    QVERIFY(clerk.Setup(false));
    {
        const auto opened = clerk.OpenedByItsOwner();
        WriteVersion(clerk.path, QStringLiteral("aaaa"));
    }
    // Three times over: killed writes that start over the copy that stands.
    for (int round = 0; round < 3; ++round) {
        KillUntilACopyStands(clerk, [] { return true; });
        if (QTest::currentTestFailed())
            return;
    }

    // The administrator writes the file whole, with values of his own.
    {
        const auto opened = clerk.OpenedByItsOwner();
        const QString edited = byRename ? clerk.path + QStringLiteral(".new") : clerk.path;
        QFile file(edited);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QVERIFY(file.write(VersionBytes(QStringLiteral("admin"))) > 0);
        file.close();
        if (byRename) {
            QVERIFY(::chown(QFile::encodeName(edited).constData(), clerk.uid, clerk.uid) == 0);
            QVERIFY(::rename(QFile::encodeName(edited).constData(), QFile::encodeName(clerk.path).constData()) == 0);
        }
    }
    const QByteArray edited = Bytes(clerk.path);

    QCOMPARE(VersionOf(clerk.path), QStringLiteral("admin"));
    RunWriterOnce(clerk, "key");
    QCOMPARE(VersionOf(clerk.path), QStringLiteral("admin"));
    QCOMPARE(Bytes(clerk.path), edited + "[Clerk]\nn=1\n");
    QCOMPARE(FilesBelow(clerk.home), QStringList());
}

int main(int argc, char* argv[])
{
    if (argc == 5 && std::strcmp(argv[1], "--writer") == 0)
        return RunWriter(argv);
    QCoreApplication app(argc, argv);
    TestIniFile test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_inifile.moc"
