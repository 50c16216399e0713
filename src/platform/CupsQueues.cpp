/*
 * Talks to the local CUPS scheduler through libcups to learn whether a queue can take a job, to
 * submit a PDF, and to follow that job until it ends, is held or the wait runs out. QueryQueue
 * fills a TQueueState from a printer-attributes request, and QueueRefusal turns that state into a
 * reason text. AwaitJob polls the job's attributes and calls QueryQueue on each round, so a job
 * whose queue stops is cancelled. Each IPP response is owned by a TIpp, which deletes it on every
 * return path. Errors are read through cupsLastError, so each check must come straight after its
 * own request.
 */
#include "CupsQueues.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <cups/cups.h>

#include <memory>

namespace {

// Lets unique_ptr release an IPP response with ippDelete; a null result of cupsDoRequest is never
// passed to it.
struct TIppDelete {
    void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};
using TIpp = std::unique_ptr<ipp_t, TIppDelete>;

// A queue name without the instance part ("queue/instance").
QByteArray QueueOf(const QString& name)
{
    // Takes the text before the first '/': "office/duplex" gives "office", and a name without '/'
    // comes back whole.
    return name.section(QLatin1Char('/'), 0, 0).toUtf8();
}

QByteArray PrinterUri(const QString& queue)
{
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
                     QueueOf(queue).constData());
    return uri;
}

QString LastError()
{
    // The text of the last libcups error on this thread, so it must be read before another request
    // replaces it.
    return QString::fromUtf8(cupsLastErrorString());
}

QString TextOf(ipp_t* response, const char* name)
{
    // Any value tag matches; a missing attribute or one without a string value gives an empty
    // string.
    ipp_attribute_t* attribute = ippFindAttribute(response, name, IPP_TAG_ZERO);
    const char* text = attribute ? ippGetString(attribute, 0, nullptr) : nullptr;
    return text ? QString::fromUtf8(text).trimmed() : QString();
}

int IntegerOf(ipp_t* response, const char* name)
{
    // Only enum-tagged attributes match, as the IPP state attributes are; a missing one gives 0,
    // which is no IPP state, so the callers' comparisons fall through.
    ipp_attribute_t* attribute = ippFindAttribute(response, name, IPP_TAG_ENUM);
    return attribute ? ippGetInteger(attribute, 0) : 0;
}

// "reason (message)", or the reason alone.
QString WithMessage(const QString& reason, const QString& message)
{
    return message.isEmpty() ? reason : QStringLiteral("%1 (%2)").arg(reason, message);
}

bool CancelJob(const QString& queue, int jobId)
{
    // The last argument 0 cancels without purging; true only on a plain OK status, and callers do
    // not look at it.
    return cupsCancelJob2(CUPS_HTTP_DEFAULT, QueueOf(queue).constData(), jobId, 0) == IPP_STATUS_OK;
}

// Lets the status window paint while the job is followed.
void Pause(int ms)
{
    // Keyboard and mouse events stay queued, so no new action starts during the wait, while
    // painting still runs; the sleep keeps the polling loop from flooding the scheduler.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    QThread::msleep(ms);
}

} // namespace

bool QueryQueue(const QString& queue, TQueueState& state, QString& error)
{
    // Reset first, so that every early return leaves a defined state.
    state = TQueueState{};
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, PrinterUri(queue).constData());
    static const char* const wanted[] = {"printer-state", "printer-state-message", "printer-is-accepting-jobs"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 3, nullptr, wanted);
    // cupsDoRequest frees the request itself, so only the response needs an owner here.
    const TIpp response(cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/"));
    // A missing queue is an answer, not a failure: true with Exists false, which QueueRefusal
    // reports as no such queue.
    if (cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND)
        return true;
    // Statuses above IPP_STATUS_OK_CONFLICTING are errors; the three successful-ok statuses up to
    // it all pass.
    if (!response || cupsLastError() > IPP_STATUS_OK_CONFLICTING) {
        error = LastError();
        return false;
    }
    state.Exists = true;
    ipp_attribute_t* accepting = ippFindAttribute(response.get(), "printer-is-accepting-jobs", IPP_TAG_BOOLEAN);
    // A missing boolean reads as not accepting.
    state.Accepting = accepting && ippGetBoolean(accepting, 0);
    // Idle and processing both read as running; only the stopped state sets Stopped.
    state.Stopped = IntegerOf(response.get(), "printer-state") == IPP_PSTATE_STOPPED;
    state.Message = TextOf(response.get(), "printer-state-message");
    return true;
}

QString QueueRefusal(const TQueueState& state)
{
    // Checked in this order, so a queue that both refuses jobs and is stopped reports the refusal;
    // the queue's own message is appended in brackets when it has one.
    if (!state.Exists)
        return QStringLiteral("няма такава опашка");
    if (!state.Accepting)
        return WithMessage(QStringLiteral("опашката не приема задания"), state.Message);
    if (state.Stopped)
        return WithMessage(QStringLiteral("опашката е спряна"), state.Message);
    return {};
}

bool PrintServiceAnswers()
{
    // Any answer will do, "no default queue" included.
    const TIpp response(cupsDoRequest(CUPS_HTTP_DEFAULT, ippNewRequest(IPP_OP_CUPS_GET_DEFAULT), "/"));
    // Any response counts, an error status such as "no default queue" too; only a null response,
    // when the scheduler cannot be reached, gives false.
    return response != nullptr;
}

QString DefaultQueue()
{
    const char* name = cupsGetDefault2(CUPS_HTTP_DEFAULT);
    // A null name means there is no default queue.
    return name ? QString::fromUtf8(name) : QString();
}

int SubmitJob(const QString& queue, const QString& pdfFile, const QString& title, const TJobOptions& options,
              QString& error)
{
    cups_option_t* cupsOptions = nullptr;
    int count = 0;
    // cupsAddOption starts from a null array and a count of 0 and replaces an earlier option of
    // the same name, so the last of duplicate pairs wins.
    for (const auto& [name, value] : options)
        count = cupsAddOption(name.constData(), value.constData(), count, &cupsOptions);
    // The path is in the local 8-bit encoding because libcups opens it from the file system, the
    // title in UTF-8; the temporaries live until the call returns.
    const int jobId = cupsPrintFile2(CUPS_HTTP_DEFAULT, QueueOf(queue).constData(), pdfFile.toLocal8Bit().constData(),
                                     title.toUtf8().constData(), count, cupsOptions);
    // Freed whether or not the job was accepted.
    cupsFreeOptions(count, cupsOptions);
    // cupsPrintFile2 gives 0 when the job was not created.
    if (jobId == 0)
        error = LastError();
    return jobId;
}

TJobOutcome AwaitJob(const QString& queue, int jobId, int waitMs, QString& error)
{
    // Rounds of about 50 ms: job request, status check, state switch, queue check, time check.
    // With waitMs 0 one round still runs, and a job still waiting or printing when the time is up
    // counts as Taken because it stays queued.
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, PrinterUri(queue).constData());
        ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", jobId);
        static const char* const wanted[] = {"job-state", "job-state-message", "job-printer-state-message",
                                             "job-state-reasons"};
        ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 4, nullptr, wanted);
        const TIpp response(cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/"));
        // No answer at all: the job may still print, so the outcome is Unknown rather than Failed.
        if (!response) {
            error = LastError();
            return TJobOutcome::Unknown;
        }
        // The scheduler answered with an error, for instance for a job id it does not know.
        if (cupsLastError() > IPP_STATUS_OK_CONFLICTING) {
            error = LastError();
            return TJobOutcome::Failed;
        }
        // The printer's message about the job is preferred, the job's own message is the fallback.
        QString message = TextOf(response.get(), "job-printer-state-message");
        if (message.isEmpty())
            message = TextOf(response.get(), "job-state-message");
        switch (IntegerOf(response.get(), "job-state")) {
        case IPP_JSTATE_COMPLETED: return TJobOutcome::Taken;
        case IPP_JSTATE_CANCELED:
            error = WithMessage(QStringLiteral("заданието е отменено"), message);
            return TJobOutcome::Failed;
        case IPP_JSTATE_ABORTED:
            error = WithMessage(QStringLiteral("заданието е прекъснато"), message);
            return TJobOutcome::Failed;
        case IPP_JSTATE_STOPPED:
            // Cancelled so that the job, reported as failed, does not print later.
            CancelJob(queue, jobId);
            error = WithMessage(QStringLiteral("заданието е спряно"), message);
            return TJobOutcome::Failed;
        case IPP_JSTATE_HELD:
            // Held while its file still comes in, it is not yet the queue's doing.
            if (!ippContainsString(ippFindAttribute(response.get(), "job-state-reasons", IPP_TAG_KEYWORD),
                                   "job-incoming"))
                return TJobOutcome::Held;
            // A job held with job-incoming goes on to the queue check like a pending one.
            break;
        default: break;
        }
        // Waiting or printing: it stays the queue's unless the queue stops.
        TQueueState state;
        // A queue that cannot be asked or is missing is not treated as stopped; only a stopped one
        // cancels the job, with its refusal text as the error.
        if (QueryQueue(queue, state, error) && state.Exists && state.Stopped) {
            CancelJob(queue, jobId);
            error = QueueRefusal(state);
            return TJobOutcome::Failed;
        }
        // Checked after the job state, so a final state seen in the last round still wins over the
        // time limit.
        if (waited.elapsed() >= waitMs)
            return TJobOutcome::Taken;
        Pause(50);
    }
}
