#include "PrinterSelect.h"

#include <QPrinterInfo>

QList<TPrinterEntry> InstalledPrinterEntries()
{
    QList<TPrinterEntry> result;
    const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
    for (const QPrinterInfo& info : printers)
        result.append({info.printerName(), info.location()});
    return result;
}

int FindPrinterByName(const QList<TPrinterEntry>& printers, const QString& name)
{
    if (name.isEmpty())
        return -1;
    // The printer called by the name itself comes before one that only has
    // the name somewhere in its location.
    for (int i = 0; i < printers.size(); ++i)
        if (printers[i].Name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    for (int i = 0; i < printers.size(); ++i) {
        const QString described = printers[i].Name + QLatin1String(" on ") + printers[i].Port;
        if (described.contains(name, Qt::CaseInsensitive))
            return i;
    }
    return -1;
}

TPrinterDevice& RPDev()
{
    static TPrinterDevice device;
    return device;
}
