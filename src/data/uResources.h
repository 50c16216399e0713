#pragma once

#include <QString>

#include <array>

// The program's message catalogue: every Bulgarian caption, label, column
// title, list item and message that the screens set at run time. Fixed at
// build time, one language, usable before the data module and the database
// connection exist (the failed-connection message is an entry).
//
// Texts that read alike on different screens are separate entries, one per
// screen group, so that one screen's wording can change without touching
// another's. Where one entry serves several screens, its comment says so.
enum class TRes {
    // Main window: caption, side bar actions, the button strip and the
    // headers over the pages. The six document actions also name the
    // document types in the search (type list items and type column).
    MainCaption,               // "%user%" stands for the current user's name
    ActBuildFormRazpiska,      // F1; search type 1
    ActBuildFormDebit,         // F2; search type 3
    ActBuildFormCredit,        // F3; search type 4
    ActBuildBudgetForm,        // F4; search type 2
    ActBuildVnosnaMalkaForm,   // F5; search type 5
    ActBuildVnosnaGoljamaForm, // F6; search type 6
    ActSearch,
    ActBuildAgentsForm,
    ActBuildUsersForm,
    ActBuildOptionsForm,
    ActExit,
    ActEditForm,        // F9
    ActCancelFormEdit,  // ESC
    ActSaveForm,        // F10
    ActPrintForm,       // F12
    ActChooseIssuer,    // F7, button on each document page
    ActChooseRecipient, // F8, button on each document page
    // Headers over the document pages; also the options page's document
    // type list, items 1 to 6 in this order.
    HeaderRazpiska, // type 1
    HeaderBudget,   // type 2
    HeaderDebit,    // type 3
    HeaderCredit,   // type 4
    HeaderVnosna,   // type 5
    HeaderVnosna2,  // type 6
    HeaderAgents,   // payment parties page
    HeaderUsers,    // user administration and password change
    HeaderOptions,  // options page

    // Start-up and login dialog.
    NoDbConnection,
    LoginCaption,
    LoginUser,
    LoginPassword,
    LoginCancel, // also Cancel of the party selection dialog and of the search
    WrongUserPassword,
    UserDeactivated,

    // Document pages: labels shared by several pages.
    PageToName,
    PageToIBAN,
    PageToBICBank,
    PageToBank,
    PageFromName,
    PageFromIBAN,
    PageFromBICBank,
    PageVidValuta,
    PageSuma,              // also each line's amount on the four-line slip
    PagePaymentReasonInfo, // credit transfer, direct debit
    PagePaymentReason,     // budget order, deposit slips
    PageAdditionalComments,
    PagePlateznaSistema,
    PageTaksi,
    PageActionDate,
    PageVidPlashtane,
    PageZName,
    PageZBulstat,
    PageZEGN,
    PageZLNC,
    PageDocTypeNumber,
    PageDocDate,
    PageDocPeriod,
    PageDocPeriodFrom,
    PageDocPeriodTo,

    // Document pages: fees list (indexes 1 to 3; index 0 is a blank item
    // that is no entry) and document kind list (codes 1 to 6 and 9).
    TaksiIssuer,           // 1
    TaksiShared,           // 2
    TaksiRecipient,        // 3
    DocKindDeclaration,    // 1
    DocKindAuditAct,       // 2
    DocKindPenaltyDecree,  // 3
    DocKindAdvancePayment, // 4
    DocKindPropertyNumber, // 5
    DocKindEnforcement,    // 6
    DocKindOther,          // 9

    // Document pages: labels of one page only.
    DebitPayerName, // direct debit
    DebitPayerIBAN,
    DebitPayerBank,
    DebitPayerBIC,
    BudgetFromName, // budget order
    BudgetParagraph,
    BudgetKodDejnost,
    BudgetKodRazporeditel,
    BudgetSebra,
    RazpiskaFromName, // cash withdrawal order-receipt
    RazpiskaFromIBAN,
    RazpiskaFromBank,
    RazpiskaUpalnomoshtenName,
    RazpiskaIdDocument,
    RazpiskaEGN,

    // Party selection dialog (F7 / F8).
    ChooseIssuerCaption,
    ChooseRecipientCaption,
    ChooseIssuerName,
    ChooseRecipientName,
    ChooseBulstat,
    ChooseEGN,
    ChooseColName,
    ChooseColBulstat,
    ChooseColEGN,
    ChooseColPassport,
    ChooseColBank, // accounts list

    // Document search.
    SearchCaption,
    SearchDocType,
    SearchDateFrom,
    SearchDateTo,
    SearchRecipient,
    SearchDelete, // also Delete of the payment parties page
    SearchColDocType,
    SearchColSender,
    SearchColRecipient,
    SearchColSaveDate,
    SearchColReason,
    SearchConfirmDelete, // also deleting a payment party

    // Payment parties page.
    AgentsType,
    AgentsTypeSender,    // party type code 1
    AgentsTypeRecipient, // party type code 2
    AgentsColName,
    AgentsName,
    AgentsBulstat,
    AgentsEGN,
    AgentsAddress,
    AgentsLNC,
    AgentsEdit,   // Edit, Save, Cancel, New: also the bank
    AgentsSave,   // accounts dialog and the user
    AgentsCancel, // administration page
    AgentsNew,
    AgentsAccounts,
    AgentsSenderExists,
    AgentsRecipientExists,

    // Bank accounts dialog.
    AccountsCaption,
    AccountsIBAN,
    AccountsBankName, // column title; the edit's label adds ":"
    AccountsBIC,
    AccountsActive,
    AccountsClose,
    AccountsIBANExists,

    // User administration and password change pages.
    UsersColUser,
    UsersUser,         // both pages
    UsersPassword,     // current password (password change)
    UsersNewPassword1, // both pages
    UsersNewPassword2, // both pages
    UsersActive,
    UsersAdmin,
    UsersChange, // password change
    UsersUserExists,
    UsersWrongPassword,
    UsersPasswordTooShort,
    UsersPasswordEmpty,
    UsersPasswordsDiffer,
    UsersPasswordChanged,

    // Options page.
    OptionsPrinter,
    OptionsFormPrinter, // two lines (CR LF)
    OptionsOffsets,     // group caption, blank at each end
    OptionsHorizontal,
    OptionsVertical,
    OptionsPaperSize, // group caption, blank at each end
    OptionsWidth,
    OptionsHeight,
    OptionsPaperComment,
    OptionsPrintForm,
    OptionsNoKeptFolder, // after "Unable to write to <settings.ini>: "; %1 is the folder

    // Print jobs.
    PrintJobHeld, // "%queue%" stands for the queue that holds the job
    // The print service stopped answering while it had the job; "%queue%".
    PrintJobFateUnknown,
    // No printers known, the page went into a PDF file; "%file%" its path (as
    // HTML), "%printer%" the printer set for the form.
    PrintPdfNoPrinter,
    PrintPdfNoService,
    PrintPdfNoServiceForPrinter,
    // The print/ folder is a link or another account's; %1 the folder.
    PrintFolderNotOwn,

    // The store: other clerks held the database's write lock past the wait.
    StoreBusy,            // a document page's save (F10)
    StoreBusyReading,     // a list or a look-up
    StoreBusyStarting,    // the start-up's first reads of the store
    StoreBusyPressAgain,  // a directory screen's save; %1 is its button's caption
    KeysRefusedAfterWait, // keys typed while the store was awaited, into a field that then took no typing

    // Digit words of the amount in words.
    DigitWord0,
    DigitWord1,
    DigitWord2,
    DigitWord3,
    DigitWord4,
    DigitWord5,
    DigitWord6,
    DigitWord7,
    DigitWord8,
    DigitWord9,

    // What the clerk was doing when the store failed: the error box shows
    // "<operation>: <the store's own text>".
    OpLoggingIn,
    OpSavingSettings, // options page, main window, end without a main window
    OpOpeningNewDocument,
    OpOpeningAgents,
    OpOpeningUsers,
    OpOpeningOptions,
    OpSearchingDocuments, // search action and the search itself
    OpEditingDocument,
    OpCancellingEdit,
    OpSavingDocument,
    OpPrintingDocument,
    OpChoosingIssuer,
    OpChoosingRecipient,
    OpLookingUpDirectory, // a page's name and bank look-ups
    OpOpeningStoredDocument,
    OpDeletingDocument,
    OpLookingUpParties,  // party selection dialog
    OpLookingUpAccounts, // party selection dialog
    OpListingAgents,
    OpReadingAgent,
    OpSavingAgent,
    OpDeletingAgent,
    OpListingAccounts, // payment parties page, opening the accounts dialog
    OpReadingAccount,
    OpSavingAccount,
    OpListingUsers,
    OpSavingUser,
    OpChangingPassword,

    // The items of the edits' context menu, in place of Qt's own words.
    EditMenuUndo,
    EditMenuRedo,
    EditMenuCut,
    EditMenuCopy,
    EditMenuPaste,
    EditMenuDelete,
    EditMenuSelectAll,

    // The program's own words on a failure of the store or of printing; the
    // engine's own text, where there is one, stands after them as it is.
    DbConnectionLost,
    DbServerSaid, // %1: the server's text
    DbNotConnected,
    DbRolledBack,
    DbNewIDUnread,
    DbDateOutOfRange, // %1: the date
    DbTextHasControlChar,
    DbRowMissing,           // %1: the table, %2: the ID
    StoreNotSQLite,         // %1: the file
    StoreUnreadable,        // %1: the database, %2: the engine's text
    StoreNoTables,          // %1: the database
    StoreLacksTables,       // %1: the database, %2: the tables
    StoreNoCyrillicFolding, // %1: the database
    StoreNewerVersion,      // %1: the database, %2: its version, %3: the program's
    PrintImageInvalid,      // %1: the image file

    // Why the store could not be opened, at start-up or when connecting
    // again; the engine's or the system's own text stands after them.
    LinkFileMissing,    // %1: the data link file
    LinkFileUnreadable, // %1: the data link file, %2: the system's text
    LinkFileEmpty,      // %1: the data link file
    LinkNoDataSource,
    LinkNoDatabase,
    LinkNoProvider,
    LinkUnknownProvider, // %1: the engine named
    LinkInvalidPort,     // %1: the data link file
    StoreDriverMissing,  // %1: the engine
    StoreFileMissing,    // %1: the SQLite file
    StoreCannotOpen,     // %1: the database
};

// Number of catalogue entries.
inline constexpr int TResCount = static_cast<int>(TRes::StoreCannotOpen) + 1;

// The entry's text, a new string the caller owns and may change.
QString ResStr(TRes key);

// The ten digit words, "нула" to "девет", indexed by digit.
const std::array<QString, 10>& DigitWords();
