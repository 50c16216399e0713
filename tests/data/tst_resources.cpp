/*
 * Checks the text catalogue behind ResStr and DigitWords against a table of expected wording kept
 * in this file. everyKeyIsCheckedOnce makes sure the table names no key twice and has as many
 * distinct keys as TResCount. Only then does the data-driven entryText pair, which gets one row
 * per table entry, cover the whole catalogue. callerOwnsTheText shows that changing a returned
 * string leaves later lookups as they were. digitWords ties the list from DigitWords to the
 * DigitWord0 to DigitWord9 keys, in order.
 */
#include "uResources.h"

#include <QSet>
#include <QtTest>

namespace {

// One row of the expected table. It holds the key under test, the name that labels its test row
// and failure messages, and the wording the catalogue must return for that key.
struct TExpected {
    // Compared against the catalogue through ResStr. everyKeyIsCheckedOnce casts it to int so it
    // can be counted in a set.
    TRes key;
    // A plain C string because QTest::newRow and QVERIFY2 both take const char*. A failing row is
    // reported under this name, so it should match the key's own spelling.
    const char* name;
    // A UTF-16 literal, so the Cyrillic text reaches QString::fromUtf16 as UTF-16 code units.
    // Adjacent u"" pieces join into one string, and escapes such as the \r\n in OptionsFormPrinter
    // are part of the expected text.
    const char16_t* text;
};

// The wording every screen must show, written out here independently of the
// catalogue so that a slip in either one shows up.
const TExpected kExpected[] = {
    // Main window and button strip
    {TRes::MainCaption, "MainCaption", u"Келварон [%user%]"},
    {TRes::ActBuildFormRazpiska, "ActBuildFormRazpiska", u"Нареждане - Разписка"},
    {TRes::ActBuildFormDebit, "ActBuildFormDebit", u"Нареждане - Дебит"},
    {TRes::ActBuildFormCredit, "ActBuildFormCredit", u"Нареждане - Кредит"},
    {TRes::ActBuildBudgetForm, "ActBuildBudgetForm", u"Нареждане - Бюджет"},
    {TRes::ActBuildVnosnaMalkaForm, "ActBuildVnosnaMalkaForm", u"Вносна бележка"},
    {TRes::ActBuildVnosnaGoljamaForm, "ActBuildVnosnaGoljamaForm", u"Вносна бележка - голяма"},
    {TRes::ActSearch, "ActSearch", u"Търсене"},
    {TRes::ActBuildAgentsForm, "ActBuildAgentsForm", u"Келварон лица"},
    {TRes::ActBuildUsersForm, "ActBuildUsersForm", u"Потребители"},
    {TRes::ActBuildOptionsForm, "ActBuildOptionsForm", u"Настройки"},
    {TRes::ActExit, "ActExit", u"Изход"},
    {TRes::ActEditForm, "ActEditForm", u"F9 Редактиране"},
    {TRes::ActCancelFormEdit, "ActCancelFormEdit", u"ESC Отмени"},
    {TRes::ActSaveForm, "ActSaveForm", u"F10 Запис"},
    {TRes::ActPrintForm, "ActPrintForm", u"F12 Печат"},
    {TRes::ActChooseIssuer, "ActChooseIssuer", u"F7 Подател"},
    {TRes::ActChooseRecipient, "ActChooseRecipient", u"F8 Получател"},
    {TRes::HeaderRazpiska, "HeaderRazpiska", u"Нареждане Разписка - за теглене в брой"},
    {TRes::HeaderBudget, "HeaderBudget", u"Бюджетно платежно нареждане"},
    {TRes::HeaderDebit, "HeaderDebit", u"Преводно нареждане за директен дебит"},
    {TRes::HeaderCredit, "HeaderCredit", u"Преводно нареждане за кредитен превод"},
    {TRes::HeaderVnosna, "HeaderVnosna", u"Преводно нареждане/вносна бележка за плащане от/към бюджета"},
    {TRes::HeaderVnosna2, "HeaderVnosna2",
     u"Преводно нареждане/вносна бележка за плащане от/към бюджета (многоредова)"},
    {TRes::HeaderAgents, "HeaderAgents", u"Келварон лица"},
    {TRes::HeaderUsers, "HeaderUsers", u"Потребители"},
    {TRes::HeaderOptions, "HeaderOptions", u"Настройки"},

    // Start-up and login
    {TRes::NoDbConnection, "NoDbConnection", u"Няма връзка към базата данни."},
    {TRes::LoginCaption, "LoginCaption", u"Вход"},
    {TRes::LoginUser, "LoginUser", u"Потребител:"},
    {TRes::LoginPassword, "LoginPassword", u"Парола:"},
    {TRes::LoginCancel, "LoginCancel", u"Отказ"},
    {TRes::WrongUserPassword, "WrongUserPassword", u"Грешен потребител/парола"},
    {TRes::UserDeactivated, "UserDeactivated", u"Този потебител е деактивиран."},

    // Document pages: labels shared by several pages
    {TRes::PageToName, "PageToName", u"Получател - име:"},
    {TRes::PageToIBAN, "PageToIBAN", u"IBAN на получателя:"},
    {TRes::PageToBICBank, "PageToBICBank", u"BIC на банката на получателя:"},
    {TRes::PageToBank, "PageToBank", u"Име на банката на получателя:"},
    {TRes::PageFromName, "PageFromName", u"Наредител - име:"},
    {TRes::PageFromIBAN, "PageFromIBAN", u"IBAN на наредителя:"},
    {TRes::PageFromBICBank, "PageFromBICBank", u"BIC на банката на наредителя:"},
    {TRes::PageVidValuta, "PageVidValuta", u"Вид валута:"},
    {TRes::PageSuma, "PageSuma", u"Сума:"},
    {TRes::PagePaymentReasonInfo, "PagePaymentReasonInfo", u"Основание за превод - информация за платеца:"},
    {TRes::PagePaymentReason, "PagePaymentReason", u"Основание за плащане"},
    {TRes::PageAdditionalComments, "PageAdditionalComments", u"Още пояснения:"},
    {TRes::PagePlateznaSistema, "PagePlateznaSistema", u"Платежна система:"},
    {TRes::PageTaksi, "PageTaksi", u"Такси:"},
    {TRes::PageActionDate, "PageActionDate", u"Дата на изпълнение:"},
    {TRes::PageVidPlashtane, "PageVidPlashtane", u"Вид плащане:"},
    {TRes::PageZName, "PageZName", u"Име на задълженото лице:"},
    {TRes::PageZBulstat, "PageZBulstat", u"БУЛСТАТ на зад. лице:"},
    {TRes::PageZEGN, "PageZEGN", u"ЕГН на зад. лице:"},
    {TRes::PageZLNC, "PageZLNC", u"ЛНЧ на зад. лице:"},
    {TRes::PageDocTypeNumber, "PageDocTypeNumber", u"Вид и номер на документа, по който се плаща"},
    {TRes::PageDocDate, "PageDocDate", u"Дата на документа"},
    {TRes::PageDocPeriod, "PageDocPeriod", u"Период, за който се плаща"},
    {TRes::PageDocPeriodFrom, "PageDocPeriodFrom", u"От дата"},
    {TRes::PageDocPeriodTo, "PageDocPeriodTo", u"До дата"},

    // Document pages: list items
    {TRes::TaksiIssuer, "TaksiIssuer", u"за сметка на наредителя"},
    {TRes::TaksiShared, "TaksiShared", u"споделена"},
    {TRes::TaksiRecipient, "TaksiRecipient", u"за сметка на получателя"},
    {TRes::DocKindDeclaration, "DocKindDeclaration", u"декларация"},
    {TRes::DocKindAuditAct, "DocKindAuditAct", u"ревизионен акт"},
    {TRes::DocKindPenaltyDecree, "DocKindPenaltyDecree", u"наказ. постановление"},
    {TRes::DocKindAdvancePayment, "DocKindAdvancePayment", u"авансова вноска"},
    {TRes::DocKindPropertyNumber, "DocKindPropertyNumber", u"парт. номер на имот"},
    {TRes::DocKindEnforcement, "DocKindEnforcement", u"пост. принудително събиране"},
    {TRes::DocKindOther, "DocKindOther", u"други"},

    // Document pages: labels of one page only
    {TRes::DebitPayerName, "DebitPayerName", u"Име на платеца:"},
    {TRes::DebitPayerIBAN, "DebitPayerIBAN", u"IBAN на платеца:"},
    {TRes::DebitPayerBank, "DebitPayerBank", u"Име на банката на платеца:"},
    {TRes::DebitPayerBIC, "DebitPayerBIC", u"BIC на банката на платеца:"},
    {TRes::BudgetFromName, "BudgetFromName", u"Наредител - име на иницииращия плащането бюджетен разпоредител"},
    {TRes::BudgetParagraph, "BudgetParagraph", u"Параграф на ЕБК/Вид данъчно или митническо задължение"},
    {TRes::BudgetKodDejnost, "BudgetKodDejnost", u"Код дейност:"},
    {TRes::BudgetKodRazporeditel, "BudgetKodRazporeditel", u"Код на бюдж. разпоредител:"},
    {TRes::BudgetSebra, "BudgetSebra", u"Вид плащане в СЕБРА"},
    {TRes::RazpiskaFromName, "RazpiskaFromName", u"Име на наредителя:"},
    {TRes::RazpiskaFromIBAN, "RazpiskaFromIBAN", u"IBAN на наредителя:"},
    {TRes::RazpiskaFromBank, "RazpiskaFromBank", u"При банка - банка,клон:"},
    {TRes::RazpiskaUpalnomoshtenName, "RazpiskaUpalnomoshtenName", u"Упълномощавам - трите имена на лицето"},
    {TRes::RazpiskaIdDocument, "RazpiskaIdDocument", u"Документ за самоличност №:"},
    {TRes::RazpiskaEGN, "RazpiskaEGN", u"ЕГН:"},

    // Party selection dialog
    {TRes::ChooseIssuerCaption, "ChooseIssuerCaption", u"Избор на подател"},
    {TRes::ChooseRecipientCaption, "ChooseRecipientCaption", u"Избор на получател"},
    {TRes::ChooseIssuerName, "ChooseIssuerName", u"Име на подателя:"},
    {TRes::ChooseRecipientName, "ChooseRecipientName", u"Име на получателя:"},
    {TRes::ChooseBulstat, "ChooseBulstat", u"Булстат:"},
    {TRes::ChooseEGN, "ChooseEGN", u"ЕГН:"},
    {TRes::ChooseColName, "ChooseColName", u"Име"},
    {TRes::ChooseColBulstat, "ChooseColBulstat", u"Булстат"},
    {TRes::ChooseColEGN, "ChooseColEGN", u"ЕГН"},
    {TRes::ChooseColPassport, "ChooseColPassport", u"Паспорт"},
    {TRes::ChooseColBank, "ChooseColBank", u"Банка"},

    // Document search
    {TRes::SearchCaption, "SearchCaption", u"Търсене"},
    {TRes::SearchDocType, "SearchDocType", u"Тип на формата:"},
    {TRes::SearchDateFrom, "SearchDateFrom", u"От дата:"},
    {TRes::SearchDateTo, "SearchDateTo", u"До дата:"},
    {TRes::SearchRecipient, "SearchRecipient", u"Получател:"},
    {TRes::SearchDelete, "SearchDelete", u"Изтрий"},
    {TRes::SearchColDocType, "SearchColDocType", u"Тип на формата"},
    {TRes::SearchColSender, "SearchColSender", u"Подател"},
    {TRes::SearchColRecipient, "SearchColRecipient", u"Получател"},
    {TRes::SearchColSaveDate, "SearchColSaveDate", u"Дата промяна"},
    {TRes::SearchColReason, "SearchColReason", u"Основание"},
    {TRes::SearchConfirmDelete, "SearchConfirmDelete", u"Сигурни ли сте, че искате да изтриете този запис?"},

    // Payment parties page
    {TRes::AgentsType, "AgentsType", u"Вид:"},
    {TRes::AgentsTypeSender, "AgentsTypeSender", u"Подател"},
    {TRes::AgentsTypeRecipient, "AgentsTypeRecipient", u"Получател"},
    {TRes::AgentsColName, "AgentsColName", u"Келварон лица"},
    {TRes::AgentsName, "AgentsName", u"Име:"},
    {TRes::AgentsBulstat, "AgentsBulstat", u"БУЛСТАТ:"},
    {TRes::AgentsEGN, "AgentsEGN", u"ЕГН:"},
    {TRes::AgentsAddress, "AgentsAddress", u"Адрес:"},
    {TRes::AgentsLNC, "AgentsLNC", u"ЛНЧ:"},
    {TRes::AgentsEdit, "AgentsEdit", u"Редактиране"},
    {TRes::AgentsSave, "AgentsSave", u"Запис"},
    {TRes::AgentsCancel, "AgentsCancel", u"Отмени"},
    {TRes::AgentsNew, "AgentsNew", u"Нов"},
    {TRes::AgentsAccounts, "AgentsAccounts", u"Сметки"},
    {TRes::AgentsSenderExists, "AgentsSenderExists", u"Вече има подател с това име."},
    {TRes::AgentsRecipientExists, "AgentsRecipientExists", u"Вече има получател с това име."},

    // Bank accounts dialog
    {TRes::AccountsCaption, "AccountsCaption", u"Банкови сметки"},
    {TRes::AccountsIBAN, "AccountsIBAN", u"IBAN:"},
    {TRes::AccountsBankName, "AccountsBankName", u"Име на банката"},
    {TRes::AccountsBIC, "AccountsBIC", u"BIC код на банката:"},
    {TRes::AccountsActive, "AccountsActive", u"Активен"},
    {TRes::AccountsClose, "AccountsClose", u"Затвори"},
    {TRes::AccountsIBANExists, "AccountsIBANExists", u"Вече има сметка със този IBAN."},

    // User administration and password change
    {TRes::UsersColUser, "UsersColUser", u"Потребител"},
    {TRes::UsersUser, "UsersUser", u"Потребител:"},
    {TRes::UsersPassword, "UsersPassword", u"Парола:"},
    {TRes::UsersNewPassword1, "UsersNewPassword1", u"Нова парола:"},
    {TRes::UsersNewPassword2, "UsersNewPassword2", u"Нова парола - повтори:"},
    {TRes::UsersActive, "UsersActive", u"Активен"},
    {TRes::UsersAdmin, "UsersAdmin", u"Администратор"},
    {TRes::UsersChange, "UsersChange", u"Промени"},
    {TRes::UsersUserExists, "UsersUserExists", u"Вече има потребител с това име."},
    {TRes::UsersWrongPassword, "UsersWrongPassword", u"Грешна текуща парола!"},
    {TRes::UsersPasswordTooShort, "UsersPasswordTooShort", u"Новота парола трябва да е поне 5 символа."},
    {TRes::UsersPasswordEmpty, "UsersPasswordEmpty", u"Моля попълнете новата парола и в двете полета."},
    {TRes::UsersPasswordsDiffer, "UsersPasswordsDiffer", u"Двете въведени нови пароли са различни."},
    {TRes::UsersPasswordChanged, "UsersPasswordChanged", u"Паролата е сменена."},

    // Options page
    {TRes::OptionsPrinter, "OptionsPrinter", u"Основен принтер:"},
    {TRes::OptionsFormPrinter, "OptionsFormPrinter",
     u"Принтер за тази форма: \r\n(ако е празно се използва основният)"},
    {TRes::OptionsOffsets, "OptionsOffsets", u" Допълнителен отстъп при печат "},
    {TRes::OptionsHorizontal, "OptionsHorizontal", u"по хоризонтала:"},
    {TRes::OptionsVertical, "OptionsVertical", u"по вертикала:"},
    {TRes::OptionsPaperSize, "OptionsPaperSize", u" Размер на хартията "},
    {TRes::OptionsWidth, "OptionsWidth", u"широчина:"},
    {TRes::OptionsHeight, "OptionsHeight", u"височина:"},
    {TRes::OptionsPaperComment, "OptionsPaperComment",
     u"** ако кой да е от размерите е 0 - не се задава размер на хартията"},
    {TRes::OptionsPrintForm, "OptionsPrintForm", u"печат на формата"},
    {TRes::OptionsNoKeptFolder, "OptionsNoKeptFolder",
     u"в папката на програмата не може да се записва, а копието на файла, което се пази по време на записа, "
     u"няма къде да се създаде: папката %1 липсва или в нея не може да се записва."},

    // Print jobs
    {TRes::PrintJobHeld, "PrintJobHeld",
     u"Документът е в опашката на принтера „%queue%“ и чака там да бъде освободен за печат. "
     u"Не го изпращайте отново: ще се отпечата, когато бъде освободен."},
    {TRes::PrintJobFateUnknown, "PrintJobFateUnknown",
     u"Връзката с услугата за печат прекъсна, докато принтерът „%queue%“ печаташе документа: "
     u"не се знае дали е отпечатан, а може и да се отпечата по-късно. "
     u"Погледнете опашката на принтера, преди да го изпратите отново."},
    {TRes::PrintPdfNoPrinter, "PrintPdfNoPrinter",
     u"<p>Няма инсталиран принтер. Документът е записан във файла</p><p>%file%</p>"},
    {TRes::PrintPdfNoService, "PrintPdfNoService",
     u"<p>Услугата за печат не отговаря. Документът е записан във файла</p><p>%file%</p>"},
    {TRes::PrintPdfNoServiceForPrinter, "PrintPdfNoServiceForPrinter",
     u"<p>За тази бланка е зададен принтерът „%printer%“, но услугата за печат не отговаря. "
     u"Документът е записан във файла</p><p>%file%</p>"},
    {TRes::PrintFolderNotOwn, "PrintFolderNotOwn",
     u"Папката %1 е символна връзка или е на друг потребител: документът не е записан в нея."},

    // The store
    {TRes::StoreBusy, "StoreBusy",
     u"Базата данни е заета със записите на други служители и нищо не беше записано. Натиснете F10 отново."},
    {TRes::StoreBusyReading, "StoreBusyReading",
     u"Списъкът не можа да бъде прочетен в момента, защото базата данни е заета със записите на други служители. "
     u"Нищо не беше записано. Опитайте отново."},
    {TRes::StoreBusyStarting, "StoreBusyStarting",
     u"Базата данни не можа да бъде отворена в момента, защото е заета със записа на друга програма. "
     u"Нищо не беше записано. Опитайте отново след малко."},
    {TRes::StoreBusyPressAgain, "StoreBusyPressAgain",
     u"Базата данни е заета със записите на други служители и нищо не беше записано. Натиснете „%1“ отново."},
    {TRes::KeysRefusedAfterWait, "KeysRefusedAfterWait",
     u"Клавишите, натиснати докато програмата чакаше базата данни, не бяха приети: полето вече не може да се "
     u"редактира."},

    // Amount in digit words
    {TRes::DigitWord0, "DigitWord0", u"нула"},
    {TRes::DigitWord1, "DigitWord1", u"едно"},
    {TRes::DigitWord2, "DigitWord2", u"две"},
    {TRes::DigitWord3, "DigitWord3", u"три"},
    {TRes::DigitWord4, "DigitWord4", u"четири"},
    {TRes::DigitWord5, "DigitWord5", u"пет"},
    {TRes::DigitWord6, "DigitWord6", u"шест"},
    {TRes::DigitWord7, "DigitWord7", u"седем"},
    {TRes::DigitWord8, "DigitWord8", u"осем"},
    {TRes::DigitWord9, "DigitWord9", u"девет"},

    // Operations named before an error of the store
    {TRes::OpLoggingIn, "OpLoggingIn", u"Вход в програмата"},
    {TRes::OpSavingSettings, "OpSavingSettings", u"Записване на настройките"},
    {TRes::OpOpeningNewDocument, "OpOpeningNewDocument", u"Отваряне на нов документ"},
    {TRes::OpOpeningAgents, "OpOpeningAgents", u"Отваряне на страницата с лицата"},
    {TRes::OpOpeningUsers, "OpOpeningUsers", u"Отваряне на страницата с потребителите"},
    {TRes::OpOpeningOptions, "OpOpeningOptions", u"Отваряне на настройките"},
    {TRes::OpSearchingDocuments, "OpSearchingDocuments", u"Търсене на документи"},
    {TRes::OpEditingDocument, "OpEditingDocument", u"Редактиране на документа"},
    {TRes::OpCancellingEdit, "OpCancellingEdit", u"Отмяна на промените"},
    {TRes::OpSavingDocument, "OpSavingDocument", u"Записване на документа"},
    {TRes::OpPrintingDocument, "OpPrintingDocument", u"Печат на документа"},
    {TRes::OpChoosingIssuer, "OpChoosingIssuer", u"Избор на подател"},
    {TRes::OpChoosingRecipient, "OpChoosingRecipient", u"Избор на получател"},
    {TRes::OpLookingUpDirectory, "OpLookingUpDirectory", u"Търсене в указателя"},
    {TRes::OpOpeningStoredDocument, "OpOpeningStoredDocument", u"Отваряне на записания документ"},
    {TRes::OpDeletingDocument, "OpDeletingDocument", u"Изтриване на документа"},
    {TRes::OpLookingUpParties, "OpLookingUpParties", u"Търсене на лица"},
    {TRes::OpLookingUpAccounts, "OpLookingUpAccounts", u"Четене на сметките на лицето"},
    {TRes::OpListingAgents, "OpListingAgents", u"Четене на списъка с лица"},
    {TRes::OpReadingAgent, "OpReadingAgent", u"Четене на данните за лицето"},
    {TRes::OpSavingAgent, "OpSavingAgent", u"Записване на лицето"},
    {TRes::OpDeletingAgent, "OpDeletingAgent", u"Изтриване на лицето"},
    {TRes::OpListingAccounts, "OpListingAccounts", u"Четене на банковите сметки"},
    {TRes::OpReadingAccount, "OpReadingAccount", u"Четене на банковата сметка"},
    {TRes::OpSavingAccount, "OpSavingAccount", u"Записване на банковата сметка"},
    {TRes::OpListingUsers, "OpListingUsers", u"Четене на списъка с потребители"},
    {TRes::OpSavingUser, "OpSavingUser", u"Записване на потребителя"},
    {TRes::OpChangingPassword, "OpChangingPassword", u"Смяна на паролата"},
    {TRes::EditMenuUndo, "EditMenuUndo", u"&Отмяна"},
    {TRes::EditMenuRedo, "EditMenuRedo", u"&Повторение"},
    {TRes::EditMenuCut, "EditMenuCut", u"&Изрязване"},
    {TRes::EditMenuCopy, "EditMenuCopy", u"&Копиране"},
    {TRes::EditMenuPaste, "EditMenuPaste", u"&Поставяне"},
    {TRes::EditMenuDelete, "EditMenuDelete", u"Изтриване"},
    {TRes::EditMenuSelectAll, "EditMenuSelectAll", u"Избиране на всичко"},

    // The program's own words on a failure of the store or of printing
    {TRes::DbConnectionLost, "DbConnectionLost",
     u"Връзката със сървъра на базата данни прекъсна (сървърът е рестартиран или спрян, или сесията е "
     u"прекратена): това действие не е записано. Програмата ще се свърже отново при следващото действие."},
    {TRes::DbServerSaid, "DbServerSaid", u"Сървърът съобщи: %1"},
    {TRes::DbNotConnected, "DbNotConnected", u"Програмата не е свързана с базата данни."},
    {TRes::DbRolledBack, "DbRolledBack", u"Промените са отменени поради предишна грешка."},
    {TRes::DbNewIDUnread, "DbNewIDUnread", u"Номерът (ID) на новия ред не може да бъде прочетен."},
    {TRes::DbDateOutOfRange, "DbDateOutOfRange",
     u"Датата %1 не може да бъде записана: допустими са годините от 1 до 9999."},
    {TRes::DbTextHasControlChar, "DbTextHasControlChar",
     u"Един от текстовете съдържа управляващ знак (например нулев знак от текст, поставен от двоичен файл) "
     u"и не може да бъде записан: нищо не беше записано. Въведете този текст отново."},
    {TRes::DbRowMissing, "DbRowMissing", u"В таблицата %1 няма ред с ID %2."},
    {TRes::StoreNotSQLite, "StoreNotSQLite", u"Файлът %1 не е база данни на SQLite."},
    {TRes::StoreUnreadable, "StoreUnreadable", u"Базата данни %1 не може да бъде прочетена: %2"},
    {TRes::StoreNoTables, "StoreNoTables",
     u"Базата данни %1 не съдържа нито една от таблиците на програмата. Подгответе я с kelvaron-setup, "
     u"като му посочите папката на програмата."},
    {TRes::StoreLacksTables, "StoreLacksTables", u"В базата данни %1 липсват таблиците на програмата %2."},
    {TRes::StoreNoCyrillicFolding, "StoreNoCyrillicFolding",
     u"Базата данни %1 не сравнява текстовете на кирилица без оглед на главни и малки букви (база данни на "
     u"PostgreSQL, създадена с LC_CTYPE C от по-стара настройка): име, въведено с други главни или малки букви, "
     u"би се записало втори път. Пуснете kelvaron-setup, като му посочите папката на програмата, за да обнови "
     u"текстовите ѝ функции."},
    {TRes::StoreNewerVersion, "StoreNewerVersion",
     u"Базата данни %1 е обновена от по-нова версия на програмата (версия %2 на базата данни, а тази програма "
     u"познава до версия %3). Тази програма не я отваря, за да не запише в нея нещо, което не разбира. "
     u"Работете с новата версия на програмата."},
    {TRes::PrintImageInvalid, "PrintImageInvalid", u"Изображението на бланката не е валидно: %1"},

    // Why the store could not be opened
    {TRes::LinkFileMissing, "LinkFileMissing", u"Файлът за връзка с базата данни %1 не съществува."},
    {TRes::LinkFileUnreadable, "LinkFileUnreadable",
     u"Файлът за връзка с базата данни %1 не може да бъде прочетен: %2"},
    {TRes::LinkFileEmpty, "LinkFileEmpty", u"Файлът за връзка с базата данни %1 не съдържа низ за връзка."},
    {TRes::LinkNoDataSource, "LinkNoDataSource",
     u"Файлът за връзка с базата данни не посочва файла на базата данни (Data Source)."},
    {TRes::LinkNoDatabase, "LinkNoDatabase", u"Файлът за връзка с базата данни не посочва базата данни (Database)."},
    {TRes::LinkNoProvider, "LinkNoProvider",
     u"Файлът за връзка с базата данни не посочва вида на базата данни (Provider)."},
    {TRes::LinkUnknownProvider, "LinkUnknownProvider", u"Непознат вид база данни във файла за връзка: %1"},
    {TRes::LinkInvalidPort, "LinkInvalidPort", u"Портът във файла за връзка %1 не е число от 1 до 65535."},
    {TRes::StoreDriverMissing, "StoreDriverMissing", u"Драйверът за база данни %1 не е инсталиран."},
    {TRes::StoreFileMissing, "StoreFileMissing", u"Файлът на базата данни %1 не съществува."},
    {TRes::StoreCannotOpen, "StoreCannotOpen", u"Базата данни %1 не може да бъде отворена."},
};

} // namespace

// Registers TRes as a Qt meta-type so that QTest::addColumn<TRes> and QFETCH(TRes, key) can store
// the key in the test data table and read it back.
Q_DECLARE_METATYPE(TRes)

class TestResources : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs each private slot as one test function. This one guards the table itself rather
    // than the catalogue, and the data-driven entryText check depends on it.
    void everyKeyIsCheckedOnce();
    // The _data suffix makes QtTest call this before entryText and run entryText once for each row
    // it adds.
    void entryText_data();
    // Runs once per row of entryText_data, comparing one catalogue entry with the table's wording.
    void entryText();
    // Checks that a string returned by ResStr belongs to the caller, so editing it does not reach
    // later lookups.
    void callerOwnsTheText();
    // Checks the ten-word list used to spell amounts digit by digit against both a literal and the
    // per-digit catalogue keys.
    void digitWords();
};

// Proves the table is complete before entryText trusts it. A repeated key fails at once. Once no
// key repeats, the set holds one int per row, so the final comparison fails when the table has
// more or fewer distinct keys than TResCount.
void TestResources::everyKeyIsCheckedOnce()
{
    // Keys are held as plain ints, the value of the scoped enum after a cast.
    QSet<int> seen;
    // Walks the rows in table order, so a duplicate is reported at its second appearance, not its
    // first.
    for (const auto& e : kExpected) {
        const int k = static_cast<int>(e.key);
        // The failure message is the row's name. If DigitWord3 were listed twice, the report would
        // name DigitWord3 at the later row.
        QVERIFY2(!seen.contains(k), e.name);
        // Inserted after the check, so a key is tested only against the rows before it.
        seen.insert(k);
    }
    // For example, a table of 170 distinct keys against a TResCount of 171 reports 170 against
    // 171, pointing to a key with no expected wording here.
    QCOMPARE(seen.size(), TResCount);
}

// Builds the data table for entryText, one row per entry of kExpected, each labelled with the
// entry's name.
void TestResources::entryText_data()
{
    // The column names here must match the names given to QFETCH in entryText, and the types must
    // match as well.
    QTest::addColumn<TRes>("key");
    // Held as QString so the comparison in entryText is between two QStrings, with both sides
    // printed on a mismatch.
    QTest::addColumn<QString>("expected");
    // Values go in column order: key first, then the expected text. Swapping them would not match
    // the column types.
    for (const auto& e : kExpected)
        QTest::newRow(e.name) << e.key << QString::fromUtf16(e.text);
}

// Each run reads one row, so a wrong entry fails only its own row and the other rows still run.
void TestResources::entryText()
{
    // Reads the key column of the current row. This needs the Q_DECLARE_METATYPE for TRes above.
    QFETCH(TRes, key);
    // Reads the expected wording, already converted from UTF-16 in the data function.
    QFETCH(QString, expected);
    // An exact comparison: spacing, punctuation, placeholders such as %1 or %queue%, and line
    // breaks must all match. A label written with a trailing colon in the catalogue but without
    // one here would fail.
    QCOMPARE(ResStr(key), expected);
}

// Edits a copy of one entry, then looks it up again to show the edit did not reach the catalogue.
void TestResources::callerOwnsTheText()
{
    // A caller that edits its copy leaves the catalogue as it was.
    QString label = ResStr(TRes::AccountsBankName);
    // AccountsBankName has no trailing colon, unlike most labels such as AccountsIBAN, so
    // appending one gives a visible change to test against.
    label += u':';
    // The local string now ends in the colon, confirming the append took effect on the caller's
    // value.
    QCOMPARE(label, QString::fromUtf16(u"Име на банката:"));
    // A fresh lookup still gives the text without the colon. Whatever ResStr reads from was left
    // unchanged by the caller's edit.
    QCOMPARE(ResStr(TRes::AccountsBankName), QString::fromUtf16(u"Име на банката"));
}

// Checks each of the ten digit words against the literal list below and against the catalogue
// entry for that digit.
void TestResources::digitWords()
{
    // Binding to a const reference reads whatever DigitWords returns without copying. If it
    // returns a temporary, the reference keeps it alive until the end of this function.
    const auto& words = DigitWords();
    // Splitting on single spaces gives ten words, with index d holding the word for digit d. For
    // example, expected[4] is "четири" and expected[0] is "нула".
    const QStringList expected = QString::fromUtf16(u"нула едно две три четири пет шест седем осем девет").split(u' ');
    // Reads indices 0 through 9 of both lists, one per decimal digit.
    for (int d = 0; d < 10; ++d) {
        // Checks that the list from DigitWords gives the same word for digit d as the literal
        // list.
        QCOMPARE(words[d], expected[d]);
        // Finds the key for digit d by adding d to DigitWord0's value. This relies on DigitWord0
        // to DigitWord9 following one another in TRes: for d = 7 it reads DigitWord0 + 7, which
        // must be DigitWord7.
        QCOMPARE(words[d], ResStr(static_cast<TRes>(static_cast<int>(TRes::DigitWord0) + d)));
    }
}

QTEST_GUILESS_MAIN(TestResources)
#include "tst_resources.moc"
