#pragma once

#include "uConfig.h"

// The print settings of a fresh installation: no offsets, printers, paper or
// images.
inline void ResetPrintSettings()
{
    PrinterName.clear();
    for (int type = 1; type <= 6; ++type)
        PrintOffsets[ReportTypeOfCode(type)] = TPrintOffset{};
    for (int form = 0; form < FormCount; ++form) {
        PrinterOverrides[form].clear();
        PaperWidths[form] = 0;
        PaperHeights[form] = 0;
        PrintBackground[form] = false;
        FormsConfig[form] = TFormConfig{};
    }
}
