/*
 * Finds a document type's row in DocumentTypes by a linear search: DocumentTypeOf checks the code
 * first, while PaymentLinesOf accepts any code.
 */
#include "uDocumentTypes.h"

#include <algorithm>

namespace {

static_assert(HoldsEachReportTypeOnce(DocumentTypes, &TDocumentType::Type), "each document type has one row");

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
    // A code with no row gets 1, as five of the six types have.
    return row ? row->PaymentLines : 1;
}
