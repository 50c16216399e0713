#pragma once

#include "EDatabaseError.h"

#include <QString>

// The store that the data link names could not be opened, and why. The
// platform holds no catalogue: it gives the reason, what it concerns
// (Subject) and the engine's or the system's own text (Detail), and the data
// layer words them for the clerk. Message() is the English wording that the
// set-up tool prints.
class EStoreOpenError : public EDatabaseError {
public:
    enum class TReason {
        LinkFileMissing,     // Subject: the data link file
        LinkFileUnreadable,  // Subject: the data link file; Detail: the system's text
        LinkFileEmpty,       // Subject: the data link file
        NoDataSource,        // the SQLite link names no file
        NoDatabase,          // the PostgreSQL link names no database
        NoProvider,          // the link names no engine
        UnknownProvider,     // Subject: the engine named
        InvalidPort,         // Subject: the data link file (never the port given: it may be a password)
        DriverMissing,       // Subject: the engine
        DatabaseFileMissing, // Subject: the SQLite file
        CannotOpen,          // Subject: the database; Detail: the engine's text
        Busy,                // Subject: the database; another program's commit keeps readers out
    };

    EStoreOpenError(TReason reason, const QString& message, const QString& subject = {}, const QString& detail = {})
        : EDatabaseError(message)
        , m_reason(reason)
        , m_subject(subject)
        , m_detail(detail)
    {
    }
    TReason Reason() const { return m_reason; }
    QString Subject() const { return m_subject; }
    QString Detail() const { return m_detail; }

private:
    TReason m_reason;
    QString m_subject;
    QString m_detail;
};
