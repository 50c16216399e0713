#pragma once

// Several clerks at the same moment: a test program started again as worker
// processes, each a clerk of its own, that talk to the test line by line.

#include <QCoreApplication>
#include <QDateTime>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QThread>

#include <cstdio>
#include <iostream>
#include <string>

// The first argument that makes the test program a worker.
inline constexpr char kWorkerArg[] = "--worker";

// A worker's line to the test.
inline void Say(const QString& line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

// A worker's next line from the test; empty once the test has gone.
inline QString Heard()
{
    std::string line;
    std::getline(std::cin, line);
    return QString::fromStdString(line);
}

// The moment at which every worker given it goes on, as milliseconds since
// the epoch: a moment a little ahead, so that each has heard it by then.
inline qint64 MomentAhead(int ms = 150)
{
    return QDateTime::currentMSecsSinceEpoch() + ms;
}

// Waits until the moment: sleeps most of the way, then watches the clock,
// so that workers released at one moment start within a fraction of a
// millisecond of each other.
inline void WaitForMoment(qint64 moment)
{
    for (;;) {
        const qint64 left = moment - QDateTime::currentMSecsSinceEpoch();
        if (left <= 0)
            return;
        if (left > 3)
            QThread::msleep(left - 2);
        else
            QThread::yieldCurrentThread();
    }
}

// One worker process seen from the test.
class TWorker {
public:
    explicit TWorker(const QStringList& args)
    {
        m_process.setProgram(QCoreApplication::applicationFilePath());
        m_process.setArguments(QStringList{QLatin1String(kWorkerArg)} + args);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start();
    }
    ~TWorker()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    TWorker(const TWorker&) = delete;
    TWorker& operator=(const TWorker&) = delete;

    // The worker's next line; what came until then when none came in time.
    QString ReadLine()
    {
        while (!m_process.canReadLine()) {
            if (!m_process.waitForReadyRead(60000))
                return QString::fromUtf8(m_process.readAll()).trimmed();
        }
        return QString::fromUtf8(m_process.readLine()).trimmed();
    }
    void Tell(const QString& line)
    {
        m_process.write((line + QLatin1Char('\n')).toUtf8());
        m_process.waitForBytesWritten();
    }
    void Go() { Tell(QStringLiteral("go")); }
    // The worker's last line once it has ended, with its exit code.
    QString Finish()
    {
        const QString line = ReadLine();
        m_process.waitForFinished(60000);
        return QStringLiteral("%1 (exit %2)").arg(line).arg(m_process.exitCode());
    }

private:
    QProcess m_process;
};
