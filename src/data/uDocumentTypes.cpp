#include "uDocumentTypes.h"

#include <algorithm>

namespace {

constexpr bool EachTypeHasOneRow()
{
    return std::ranges::all_of(AllReportTypes, [](TReportType type) {
        return std::ranges::count(DocumentTypes, type, &TDocumentType::Type) == 1;
    });
}
static_assert(EachTypeHasOneRow(), "every document type needs exactly one row");

const TDocumentType* FindDocumentType(TReportType type)
{
    const auto row = std::ranges::find(DocumentTypes, type, &TDocumentType::Type);
    return row == DocumentTypes.end() ? nullptr : &*row;
}

} // namespace

const TDocumentType& DocumentTypeOf(TReportType type)
{
    return *FindDocumentType(CheckedReportType(type));
}

int PaymentLinesOf(TReportType type)
{
    const TDocumentType* row = FindDocumentType(type);
    return row ? row->PaymentLines : 1;
}
