#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// What the print system (CUPS, through libcups) says of queues and jobs.
// Qt's print support neither tells whether a queue takes jobs nor what
// became of a job, so a print job asks here before and after.

// A queue as CUPS reports it now.
struct TQueueState {
    bool Exists = false;
    bool Accepting = false;
    bool Stopped = false;
    QString Message; // the queue's state message, e.g. the reason it was stopped
};

// Asks CUPS for the queue's state; false with the reason when CUPS cannot
// be asked.
bool QueryQueue(const QString& queue, TQueueState& state, QString& error);

// The reason a queue in this state does not take a job; empty when it does.
QString QueueRefusal(const TQueueState& state);

// Whether the print service answers at all: without it no queue is seen,
// though queues may be installed.
bool PrintServiceAnswers();

// The system's default queue; empty when there is none.
QString DefaultQueue();

using TJobOptions = QList<QPair<QByteArray, QByteArray>>;

// Sends the PDF file to the queue as one job; its id, or 0 with CUPS's
// reason in error.
int SubmitJob(const QString& queue, const QString& pdfFile, const QString& title, const TJobOptions& options,
              QString& error);

enum class TJobOutcome {
    Taken,   // printed, or still waits its turn on a queue that runs
    Held,    // the queue holds it until someone releases it there
    Failed,  // aborted or cancelled, or its queue stopped
    Unknown, // the server stopped answering: the job may still print
};

// Follows the job for at most waitMs; the reason of a failure in error. A
// job kept on a stopped queue is cancelled, so that it does not print later,
// unseen by the clerk. A server that no longer answers keeps the job in its
// spool and prints it once it is back: its fate is unknown.
TJobOutcome AwaitJob(const QString& queue, int jobId, int waitMs, QString& error);
