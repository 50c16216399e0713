#pragma once

#include "uCodes.h"
#include "uResources.h"

#include <array>

// The facts of the six document types that the data layer and the screens
// read, one row each. The shell's row of a type (its page, action and F key)
// is in uMain.cpp, its print layout in uPrinting.cpp.
struct TDocumentType {
    TReportType Type;
    TRes Name;                // its side bar action; its name in the search
    TRes Header;              // over its page; its name in the options
    const char* SettingsName; // the end of its keys in settings.ini
    const char* FormsSection; // its section in forms.cfg
    int PaymentLines;         // the payment lines of a new record
};

// In the order settings.ini and forms.cfg list the forms: Credit before
// Debit, unlike the codes (AllReportTypes holds the code order).
// clang-format off
inline constexpr std::array<TDocumentType, 6> DocumentTypes = {{
    {TReportType::Razpiska,      TRes::ActBuildFormRazpiska,      TRes::HeaderRazpiska, "Razpiska", "FormRazpiska",      1},
    {TReportType::Budget,        TRes::ActBuildBudgetForm,        TRes::HeaderBudget,   "Budget",   "FormBudget",        1},
    {TReportType::Credit,        TRes::ActBuildFormCredit,        TRes::HeaderCredit,   "Credit",   "FormCredit",        1},
    {TReportType::Debit,         TRes::ActBuildFormDebit,         TRes::HeaderDebit,    "Debit",    "FormDebit",         1},
    {TReportType::Vnosna,        TRes::ActBuildVnosnaMalkaForm,   TRes::HeaderVnosna,   "Vnosna",   "FormVnosna",        1},
    {TReportType::VnosnaGoljama, TRes::ActBuildVnosnaGoljamaForm, TRes::HeaderVnosna2,  "Vnosna2",  "FormVnosnaGoljama", 4},
}};
// clang-format on

// The row of a type; std::invalid_argument("Invalid document type.") when
// it is none of the six.
const TDocumentType& DocumentTypeOf(TReportType type);

// The payment lines of the type's record: 1 for a code none of the six.
int PaymentLinesOf(TReportType type);
