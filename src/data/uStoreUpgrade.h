#pragma once

#include "DataLink.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// One named unit of a store's upgrade: add a column, add an index, make an
// index unique, renew the text functions.
struct TUpgradeStep {
    QString name;
    // The change, inside the step's own transaction; throws EDatabaseError.
    std::function<void(const QSqlDatabase&)> run;
    // Optional, read-only and taken before any lock: the rows of this store
    // that stand in the way of the step, one line each. While there are any,
    // the step waits, the store works without what it adds, and later steps
    // go on.
    std::function<QStringList(const QSqlDatabase&)> blockers;
};
using TUpgradeSteps = std::vector<TUpgradeStep>;

// The program's steps in order; a store's version is how many of them it has
// been through.
TUpgradeSteps StoreUpgradeSteps();

// What an upgrade did, for the set-up to tell.
struct TUpgradeReport {
    int from = 0;
    int to = 0;
    QStringList done;
    // A step that waits for the store's data, and the rows in its way.
    struct TWaiting {
        QString step;
        QStringList blockers;
    };
    std::vector<TWaiting> waiting;
    // The step that could not be done now (its lock was taken, or the engine
    // refused it) and why; it is tried again at the next start-up.
    QString stoppedAt;
    QString stopReason;
};

// Brings the store to the version of steps. A look at the version (and at
// the data of waiting steps) is read-only on db; only when there is work is a
// connection of its own opened to link. Each step is one transaction that
// records it, taken with a short lock wait: when another session holds what
// a step needs, or another program is upgrading the same store, the upgrade
// stops and the store is used as it is. A database without the program's
// tables is left alone. Throws EDatabaseError for a store whose version is
// newer than steps know.
TUpgradeReport UpgradeStore(const QSqlDatabase& db, const TDataLink& link,
                            const TUpgradeSteps& steps = StoreUpgradeSteps());

// Records a new store as at the latest version, inside the caller's
// transaction.
void RecordLatestVersion(const QSqlDatabase& db);

// The version the store records; 0 for a store made before versions were
// recorded.
int StoreVersion(const QSqlDatabase& db);
