#pragma once

#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QString>

#include <optional>

// An installed printer as the selection by name sees it. CUPS has no port
// name; the queue's location stands in its place.
struct TPrinterEntry {
    QString Name;
    QString Port;
};

// The installed printers in the system's order.
QList<TPrinterEntry> InstalledPrinterEntries();

// Index of the printer whose name is name, ignoring case; when none is, of
// the first printer whose name, " on " and its port contains name, ignoring
// case; -1 when none does. An empty name never matches.
int FindPrinterByName(const QList<TPrinterEntry>& printers, const QString& name);

// The process's one printer device: what a job selected stays current for the
// next job until that job selects anew.
struct TPrinterDevice {
    QString PrinterName; // empty: the system's default printer
    QPageLayout::Orientation Orientation = QPageLayout::Portrait;
    std::optional<QPageSize> Paper; // none: the printer's own paper
};
TPrinterDevice& RPDev();
