/*
 * Answers Qt's requests for the texts of QLineEdit's context menu with the catalogue's words,
 * matched by exact source text; anything else gets an empty string, which Qt takes as no
 * translation.
 */
#include "uQtTexts.h"

#include "uResources.h"

#include <cstring>
#include <utility>

namespace {

// The menu's items as QLineEdit names them.
// clang-format off
const std::pair<const char*, TRes> LineEditItems[] = {
    {"&Undo",      TRes::EditMenuUndo},
    {"&Redo",      TRes::EditMenuRedo},
    {"Cu&t",       TRes::EditMenuCut},
    {"&Copy",      TRes::EditMenuCopy},
    {"&Paste",     TRes::EditMenuPaste},
    {"Delete",     TRes::EditMenuDelete},
    {"Select All", TRes::EditMenuSelectAll},
};
// clang-format on

} // namespace

QString TQtTexts::translate(const char* context, const char* sourceText, const char*, int) const
{
    // Null or foreign contexts fall through here, so Qt keeps its own text for them.
    if (!context || !sourceText || std::strcmp(context, "QLineEdit") != 0)
        return QString();
    for (const auto& [source, key] : LineEditItems)
        if (std::strcmp(sourceText, source) == 0)
            return ResStr(key);
    return QString();
}
