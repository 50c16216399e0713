#pragma once

#include <algorithm>
#include <array>
#include <optional>
#include <stdexcept>

// The codes the store and the settings files keep as integers. Inside the
// program they travel as these enums; CodeOf and the ...OfCode functions turn
// them into integers and back only where a row is read or written, where a
// settings key is spelled, and where a list holds them as item data.

// Document type code (column REPORT_TYPE). A record not yet given a type
// holds None; a row read from the store may hold any code, which IsFormType
// tells apart from the six known ones.
enum class TReportType : int {
    None = 0,
    Razpiska = 1,      // cash withdrawal order-receipt
    Budget = 2,        // budget payment order
    Debit = 3,         // direct debit order
    Credit = 4,        // credit transfer order
    Vnosna = 5,        // deposit slip for budget payments
    VnosnaGoljama = 6, // the same with four payment lines
};

// The six document types in code order.
inline constexpr std::array<TReportType, 6> AllReportTypes = {
    TReportType::Razpiska, TReportType::Budget, TReportType::Debit,
    TReportType::Credit,   TReportType::Vnosna, TReportType::VnosnaGoljama,
};

// Whether a table of rows by document type holds each of the six exactly
// once; type names the row's member that holds its type.
template <class Rows, class Member>
constexpr bool HoldsEachReportTypeOnce(const Rows& rows, Member type)
{
    return std::ranges::all_of(AllReportTypes,
                               [&](TReportType each) { return std::ranges::count(rows, each, type) == 1; });
}

// Party type code (column AGENT_TYPE). A party not yet given a type holds None.
enum class TAgentType : int {
    None = 0,
    Sender = 1,
    Recipient = 2,
};

// What the main window's page host shows. A document page is named by its
// document type (PageOf); the other pages have codes of their own.
enum class TPageCode : int {
    Initial = -1,        // the start picture
    Options = 10,        // options page
    PasswordChange = 11, // own password change
    UserAdmin = 12,      // user administration
    Agents = 13,         // payment parties
};

// User role (column ROLE): 1 is an administrator, any other value an
// ordinary user.
enum class TUserRole : int {
    User = 0,
    Admin = 1,
};

constexpr int CodeOf(TReportType type)
{
    return static_cast<int>(type);
}
constexpr int CodeOf(TAgentType type)
{
    return static_cast<int>(type);
}
constexpr int CodeOf(TPageCode page)
{
    return static_cast<int>(page);
}
constexpr int CodeOf(TUserRole role)
{
    return static_cast<int>(role);
}

// A stored code taken as it is: one outside 1..6 stays what it was, so that
// a caller can show it or refuse it.
constexpr TReportType ReportTypeOfCode(int code)
{
    return static_cast<TReportType>(code);
}
constexpr TAgentType AgentTypeOfCode(int code)
{
    return static_cast<TAgentType>(code);
}
constexpr TUserRole UserRoleOfCode(int code)
{
    return code == CodeOf(TUserRole::Admin) ? TUserRole::Admin : TUserRole::User;
}

// Whether the type is one of the six document types.
constexpr bool IsFormType(TReportType type)
{
    return type >= TReportType::Razpiska && type <= TReportType::VnosnaGoljama;
}

// The type, or std::invalid_argument("Invalid document type.") when it is
// none of the six.
inline TReportType CheckedReportType(TReportType type)
{
    if (!IsFormType(type))
        throw std::invalid_argument("Invalid document type.");
    return type;
}

// The page code of a document page: its document type code.
constexpr TPageCode PageOf(TReportType type)
{
    return static_cast<TPageCode>(CodeOf(type));
}

// The document type of a document page; nothing for the other pages.
constexpr std::optional<TReportType> ReportTypeOfPage(TPageCode page)
{
    const TReportType type = ReportTypeOfCode(CodeOf(page));
    if (IsFormType(type))
        return type;
    return std::nullopt;
}
