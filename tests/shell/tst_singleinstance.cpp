// The single-instance guard: copies of one program file exclude each other
// through a local socket; the running copy hears of each later one.

#include "SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QUuid>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

class TestSingleInstance : public QObject {
    Q_OBJECT

private slots:
    void laterCopyHandsOverItsCommandLine();
    void otherProgramFilesDoNotInterfere();
    void keyIsFreeAgainWhenTheCopyEnds();
    void socketLeftByACrashedCopyIsTakenOver();

private:
    static QString NewKey() { return QStringLiteral("/opt/kelvaron-") + QUuid::createUuid().toString(QUuid::Id128); }
};

void TestSingleInstance::laterCopyHandsOverItsCommandLine()
{
    const QString key = NewKey();
    TSingleInstance running(key);
    QVERIFY(running.Claim({QStringLiteral("kelvaron")}));
    QSignalSpy activated(&running, &TSingleInstance::Activated);

    TSingleInstance later(key);
    const QStringList args{QStringLiteral("kelvaron"), QStringLiteral("--някакъв"), QStringLiteral("a b")};
    QVERIFY(!later.Claim(args));
    QVERIFY(activated.wait(5000));
    QCOMPARE(activated.size(), 1);
    QCOMPARE(activated[0][0].toStringList(), args);

    // A third start is refused just the same.
    TSingleInstance third(key);
    QVERIFY(!third.Claim({}));
    QVERIFY(activated.wait(5000));
    QCOMPARE(activated.size(), 2);
}

void TestSingleInstance::otherProgramFilesDoNotInterfere()
{
    TSingleInstance a(NewKey());
    TSingleInstance b(NewKey());
    QVERIFY(a.Claim({}));
    QVERIFY(b.Claim({}));
    // The same file under another spelling of its path is the same program.
    const QString key = NewKey();
    TSingleInstance c(TSingleInstance::KeyOfProgram(key));
    TSingleInstance d(TSingleInstance::KeyOfProgram(key + QStringLiteral("/../") + key.section(QLatin1Char('/'), -1)));
    QVERIFY(c.Claim({}));
    QVERIFY(!d.Claim({}));
}

void TestSingleInstance::keyIsFreeAgainWhenTheCopyEnds()
{
    const QString key = NewKey();
    {
        TSingleInstance first(key);
        QVERIFY(first.Claim({}));
    }
    TSingleInstance next(key);
    QVERIFY(next.Claim({}));
}

void TestSingleInstance::socketLeftByACrashedCopyIsTakenOver()
{
    const QString key = NewKey();
    TSingleInstance next(key);
    // What a copy that died leaves behind: a socket file nobody listens on.
    const QByteArray path = QFile::encodeName(QDir(QDir::tempPath()).filePath(next.ServerName()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(fd >= 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    QVERIFY(size_t(path.size()) < sizeof(addr.sun_path));
    memcpy(addr.sun_path, path.constData(), size_t(path.size()));
    QCOMPARE(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
    ::close(fd);
    QVERIFY(QFile::exists(QFile::decodeName(path)));

    QVERIFY(next.Claim({}));
    TSingleInstance later(key);
    QVERIFY(!later.Claim({}));
}

QTEST_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
