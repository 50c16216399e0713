#pragma once

#include <QStringList>

// The system's printer list (CUPS through Qt).
QStringList InstalledPrinterNames();

// The default printer's name; the empty text when no printer is installed.
QString DefaultPrinterName();
