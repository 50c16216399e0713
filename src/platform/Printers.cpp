/*
 * Passes on Qt's installed printer names and default printer name.
 */
#include "Printers.h"

#include <QPrinterInfo>

QStringList InstalledPrinterNames()
{
    return QPrinterInfo::availablePrinterNames();
}

QString DefaultPrinterName()
{
    return QPrinterInfo::defaultPrinterName();
}
