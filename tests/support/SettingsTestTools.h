#pragma once

#include "uConfig.h"

// The print settings of a fresh installation: no offsets, printers, paper or
// images.
inline void ResetPrintSettings()
{
    PrinterName.clear();
    for (TReportType type : AllReportTypes)
        FormSettings(type) = TFormSettings{};
}
