/*
 * Holds every text the program shows as a constant table of UTF-16 literals, one row per TRes key,
 * and looks a text up by the key's number alone. A compile-time check proves that each row's key
 * equals its place and that the table has TResCount rows, so ResStr needs no search and no map.
 * ResStr builds a QString from the literal on each call, while DigitWords builds the ten digit
 * words once and hands out the same array on every later call. Placeholders in the texts (%1, %2,
 * %user%, %file%, %queue%, %printer%) come back as written, for the caller to replace.
 */
#include "uResources.h"

#include <QStringView>

#include <cstddef>

namespace {

// A key with its text; only the compile-time check reads the key, since ResStr finds a row by its
// place.
struct TResEntry {
    TRes key;
    // A static literal that ends in a null character; it lives for the whole run, and its length
    // is found by scanning to that null.
    const char16_t* text;
};

// One row per key, in the order of the enumeration, so that a key's text is
// found by its number; the check below keeps the two in step.
constexpr TResEntry kCatalogue[] = {
    {TRes::MainCaption, u"Келварон [%user%]"},
    {TRes::ActBuildFormRazpiska, u"Нареждане - Разписка"},
    {TRes::ActBuildFormDebit, u"Нареждане - Дебит"},
    {TRes::ActBuildFormCredit, u"Нареждане - Кредит"},
    {TRes::ActBuildBudgetForm, u"Нареждане - Бюджет"},
    {TRes::ActBuildVnosnaMalkaForm, u"Вносна бележка"},
    {TRes::ActBuildVnosnaGoljamaForm, u"Вносна бележка - голяма"},
    {TRes::ActSearch, u"Търсене"},
    {TRes::ActBuildAgentsForm, u"Келварон лица"},
    {TRes::ActBuildUsersForm, u"Потребители"},
    {TRes::ActBuildOptionsForm, u"Настройки"},
    {TRes::ActExit, u"Изход"},
    {TRes::ActEditForm, u"F9 Редактиране"},
    {TRes::ActCancelFormEdit, u"ESC Отмени"},
    {TRes::ActSaveForm, u"F10 Запис"},
    {TRes::ActPrintForm, u"F12 Печат"},
    {TRes::ActChooseIssuer, u"F7 Подател"},
    {TRes::ActChooseRecipient, u"F8 Получател"},
    {TRes::HeaderRazpiska, u"Нареждане Разписка - за теглене в брой"},
    {TRes::HeaderBudget, u"Бюджетно платежно нареждане"},
    {TRes::HeaderDebit, u"Преводно нареждане за директен дебит"},
    {TRes::HeaderCredit, u"Преводно нареждане за кредитен превод"},
    {TRes::HeaderVnosna, u"Преводно нареждане/вносна бележка за плащане от/към бюджета"},
    {TRes::HeaderVnosna2, u"Преводно нареждане/вносна бележка за плащане от/към бюджета (многоредова)"},
    {TRes::HeaderAgents, u"Келварон лица"},
    {TRes::HeaderUsers, u"Потребители"},
    {TRes::HeaderOptions, u"Настройки"},
    {TRes::NoDbConnection, u"Няма връзка към базата данни."},
    {TRes::LoginCaption, u"Вход"},
    {TRes::LoginUser, u"Потребител:"},
    {TRes::LoginPassword, u"Парола:"},
    {TRes::LoginCancel, u"Отказ"},
    {TRes::WrongUserPassword, u"Грешен потребител/парола"},
    {TRes::UserDeactivated, u"Този потебител е деактивиран."},
    {TRes::PageToName, u"Получател - име:"},
    {TRes::PageToIBAN, u"IBAN на получателя:"},
    {TRes::PageToBICBank, u"BIC на банката на получателя:"},
    {TRes::PageToBank, u"Име на банката на получателя:"},
    {TRes::PageFromName, u"Наредител - име:"},
    {TRes::PageFromIBAN, u"IBAN на наредителя:"},
    {TRes::PageFromBICBank, u"BIC на банката на наредителя:"},
    {TRes::PageVidValuta, u"Вид валута:"},
    {TRes::PageSuma, u"Сума:"},
    {TRes::PagePaymentReasonInfo, u"Основание за превод - информация за платеца:"},
    {TRes::PagePaymentReason, u"Основание за плащане"},
    {TRes::PageAdditionalComments, u"Още пояснения:"},
    {TRes::PagePlateznaSistema, u"Платежна система:"},
    {TRes::PageTaksi, u"Такси:"},
    {TRes::PageActionDate, u"Дата на изпълнение:"},
    {TRes::PageVidPlashtane, u"Вид плащане:"},
    {TRes::PageZName, u"Име на задълженото лице:"},
    {TRes::PageZBulstat, u"БУЛСТАТ на зад. лице:"},
    {TRes::PageZEGN, u"ЕГН на зад. лице:"},
    {TRes::PageZLNC, u"ЛНЧ на зад. лице:"},
    {TRes::PageDocTypeNumber, u"Вид и номер на документа, по който се плаща"},
    {TRes::PageDocDate, u"Дата на документа"},
    {TRes::PageDocPeriod, u"Период, за който се плаща"},
    {TRes::PageDocPeriodFrom, u"От дата"},
    {TRes::PageDocPeriodTo, u"До дата"},
    {TRes::TaksiIssuer, u"за сметка на наредителя"},
    {TRes::TaksiShared, u"споделена"},
    {TRes::TaksiRecipient, u"за сметка на получателя"},
    {TRes::DocKindDeclaration, u"декларация"},
    {TRes::DocKindAuditAct, u"ревизионен акт"},
    {TRes::DocKindPenaltyDecree, u"наказ. постановление"},
    {TRes::DocKindAdvancePayment, u"авансова вноска"},
    {TRes::DocKindPropertyNumber, u"парт. номер на имот"},
    {TRes::DocKindEnforcement, u"пост. принудително събиране"},
    {TRes::DocKindOther, u"други"},
    {TRes::DebitPayerName, u"Име на платеца:"},
    {TRes::DebitPayerIBAN, u"IBAN на платеца:"},
    {TRes::DebitPayerBank, u"Име на банката на платеца:"},
    {TRes::DebitPayerBIC, u"BIC на банката на платеца:"},
    {TRes::BudgetFromName, u"Наредител - име на иницииращия плащането бюджетен разпоредител"},
    {TRes::BudgetParagraph, u"Параграф на ЕБК/Вид данъчно или митническо задължение"},
    {TRes::BudgetKodDejnost, u"Код дейност:"},
    {TRes::BudgetKodRazporeditel, u"Код на бюдж. разпоредител:"},
    {TRes::BudgetSebra, u"Вид плащане в СЕБРА"},
    {TRes::RazpiskaFromName, u"Име на наредителя:"},
    {TRes::RazpiskaFromIBAN, u"IBAN на наредителя:"},
    {TRes::RazpiskaFromBank, u"При банка - банка,клон:"},
    {TRes::RazpiskaUpalnomoshtenName, u"Упълномощавам - трите имена на лицето"},
    {TRes::RazpiskaIdDocument, u"Документ за самоличност №:"},
    {TRes::RazpiskaEGN, u"ЕГН:"},
    {TRes::ChooseIssuerCaption, u"Избор на подател"},
    {TRes::ChooseRecipientCaption, u"Избор на получател"},
    {TRes::ChooseIssuerName, u"Име на подателя:"},
    {TRes::ChooseRecipientName, u"Име на получателя:"},
    {TRes::ChooseBulstat, u"Булстат:"},
    {TRes::ChooseEGN, u"ЕГН:"},
    {TRes::ChooseColName, u"Име"},
    {TRes::ChooseColBulstat, u"Булстат"},
    {TRes::ChooseColEGN, u"ЕГН"},
    {TRes::ChooseColPassport, u"Паспорт"},
    {TRes::ChooseColBank, u"Банка"},
    {TRes::SearchCaption, u"Търсене"},
    {TRes::SearchDocType, u"Тип на формата:"},
    {TRes::SearchDateFrom, u"От дата:"},
    {TRes::SearchDateTo, u"До дата:"},
    {TRes::SearchRecipient, u"Получател:"},
    {TRes::SearchDelete, u"Изтрий"},
    {TRes::SearchColDocType, u"Тип на формата"},
    {TRes::SearchColSender, u"Подател"},
    {TRes::SearchColRecipient, u"Получател"},
    {TRes::SearchColSaveDate, u"Дата промяна"},
    {TRes::SearchColReason, u"Основание"},
    {TRes::SearchConfirmDelete, u"Сигурни ли сте, че искате да изтриете този запис?"},
    {TRes::AgentsType, u"Вид:"},
    {TRes::AgentsTypeSender, u"Подател"},
    {TRes::AgentsTypeRecipient, u"Получател"},
    {TRes::AgentsColName, u"Келварон лица"},
    {TRes::AgentsName, u"Име:"},
    {TRes::AgentsBulstat, u"БУЛСТАТ:"},
    {TRes::AgentsEGN, u"ЕГН:"},
    {TRes::AgentsAddress, u"Адрес:"},
    {TRes::AgentsLNC, u"ЛНЧ:"},
    {TRes::AgentsEdit, u"Редактиране"},
    {TRes::AgentsSave, u"Запис"},
    {TRes::AgentsCancel, u"Отмени"},
    {TRes::AgentsNew, u"Нов"},
    {TRes::AgentsAccounts, u"Сметки"},
    {TRes::AgentsSenderExists, u"Вече има подател с това име."},
    {TRes::AgentsRecipientExists, u"Вече има получател с това име."},
    {TRes::AccountsCaption, u"Банкови сметки"},
    {TRes::AccountsIBAN, u"IBAN:"},
    {TRes::AccountsBankName, u"Име на банката"},
    {TRes::AccountsBIC, u"BIC код на банката:"},
    {TRes::AccountsActive, u"Активен"},
    {TRes::AccountsClose, u"Затвори"},
    {TRes::AccountsIBANExists, u"Вече има сметка със този IBAN."},
    {TRes::UsersColUser, u"Потребител"},
    {TRes::UsersUser, u"Потребител:"},
    {TRes::UsersPassword, u"Парола:"},
    {TRes::UsersNewPassword1, u"Нова парола:"},
    {TRes::UsersNewPassword2, u"Нова парола - повтори:"},
    {TRes::UsersActive, u"Активен"},
    {TRes::UsersAdmin, u"Администратор"},
    {TRes::UsersChange, u"Промени"},
    {TRes::UsersUserExists, u"Вече има потребител с това име."},
    {TRes::UsersWrongPassword, u"Грешна текуща парола!"},
    {TRes::UsersPasswordTooShort, u"Новота парола трябва да е поне 5 символа."},
    {TRes::UsersPasswordEmpty, u"Моля попълнете новата парола и в двете полета."},
    {TRes::UsersPasswordsDiffer, u"Двете въведени нови пароли са различни."},
    {TRes::UsersPasswordChanged, u"Паролата е сменена."},
    {TRes::OptionsPrinter, u"Основен принтер:"},
    {TRes::OptionsFormPrinter, u"Принтер за тази форма: \r\n(ако е празно се използва основният)"},
    {TRes::OptionsOffsets, u" Допълнителен отстъп при печат "},
    {TRes::OptionsHorizontal, u"по хоризонтала:"},
    {TRes::OptionsVertical, u"по вертикала:"},
    {TRes::OptionsPaperSize, u" Размер на хартията "},
    {TRes::OptionsWidth, u"широчина:"},
    {TRes::OptionsHeight, u"височина:"},
    {TRes::OptionsPaperComment, u"** ако кой да е от размерите е 0 - не се задава размер на хартията"},
    {TRes::OptionsPrintForm, u"печат на формата"},
    {TRes::OptionsNoKeptFolder,
     u"в папката на програмата не може да се записва, а копието на файла, което се пази по време на записа, "
     u"няма къде да се създаде: папката %1 липсва или в нея не може да се записва."},
    {TRes::PrintJobHeld,
     u"Документът е в опашката на принтера „%queue%“ и чака там да бъде освободен за печат. "
     u"Не го изпращайте отново: ще се отпечата, когато бъде освободен."},
    {TRes::PrintJobFateUnknown,
     u"Връзката с услугата за печат прекъсна, докато принтерът „%queue%“ печаташе документа: "
     u"не се знае дали е отпечатан, а може и да се отпечата по-късно. "
     u"Погледнете опашката на принтера, преди да го изпратите отново."},
    {TRes::PrintPdfNoPrinter, u"<p>Няма инсталиран принтер. Документът е записан във файла</p><p>%file%</p>"},
    {TRes::PrintPdfNoService, u"<p>Услугата за печат не отговаря. Документът е записан във файла</p><p>%file%</p>"},
    {TRes::PrintPdfNoServiceForPrinter,
     u"<p>За тази бланка е зададен принтерът „%printer%“, но услугата за печат не отговаря. "
     u"Документът е записан във файла</p><p>%file%</p>"},
    {TRes::PrintFolderNotOwn, u"Папката %1 е символна връзка или е на друг потребител: документът не е записан в нея."},
    {TRes::StoreBusy,
     u"Базата данни е заета със записите на други служители и нищо не беше записано. "
     u"Натиснете F10 отново."},
    {TRes::StoreBusyReading,
     u"Списъкът не можа да бъде прочетен в момента, защото базата данни е заета със записите на други служители. "
     u"Нищо не беше записано. Опитайте отново."},
    {TRes::StoreBusyStarting,
     u"Базата данни не можа да бъде отворена в момента, защото е заета със записа на друга програма. "
     u"Нищо не беше записано. Опитайте отново след малко."},
    {TRes::StoreBusyPressAgain,
     u"Базата данни е заета със записите на други служители и нищо не беше записано. "
     u"Натиснете „%1“ отново."},
    {TRes::KeysRefusedAfterWait,
     u"Клавишите, натиснати докато програмата чакаше базата данни, не бяха приети: полето вече не може да се "
     u"редактира."},
    {TRes::DigitWord0, u"нула"},
    {TRes::DigitWord1, u"едно"},
    {TRes::DigitWord2, u"две"},
    {TRes::DigitWord3, u"три"},
    {TRes::DigitWord4, u"четири"},
    {TRes::DigitWord5, u"пет"},
    {TRes::DigitWord6, u"шест"},
    {TRes::DigitWord7, u"седем"},
    {TRes::DigitWord8, u"осем"},
    {TRes::DigitWord9, u"девет"},
    {TRes::OpLoggingIn, u"Вход в програмата"},
    {TRes::OpSavingSettings, u"Записване на настройките"},
    {TRes::OpOpeningNewDocument, u"Отваряне на нов документ"},
    {TRes::OpOpeningAgents, u"Отваряне на страницата с лицата"},
    {TRes::OpOpeningUsers, u"Отваряне на страницата с потребителите"},
    {TRes::OpOpeningOptions, u"Отваряне на настройките"},
    {TRes::OpSearchingDocuments, u"Търсене на документи"},
    {TRes::OpEditingDocument, u"Редактиране на документа"},
    {TRes::OpCancellingEdit, u"Отмяна на промените"},
    {TRes::OpSavingDocument, u"Записване на документа"},
    {TRes::OpPrintingDocument, u"Печат на документа"},
    {TRes::OpChoosingIssuer, u"Избор на подател"},
    {TRes::OpChoosingRecipient, u"Избор на получател"},
    {TRes::OpLookingUpDirectory, u"Търсене в указателя"},
    {TRes::OpOpeningStoredDocument, u"Отваряне на записания документ"},
    {TRes::OpDeletingDocument, u"Изтриване на документа"},
    {TRes::OpLookingUpParties, u"Търсене на лица"},
    {TRes::OpLookingUpAccounts, u"Четене на сметките на лицето"},
    {TRes::OpListingAgents, u"Четене на списъка с лица"},
    {TRes::OpReadingAgent, u"Четене на данните за лицето"},
    {TRes::OpSavingAgent, u"Записване на лицето"},
    {TRes::OpDeletingAgent, u"Изтриване на лицето"},
    {TRes::OpListingAccounts, u"Четене на банковите сметки"},
    {TRes::OpReadingAccount, u"Четене на банковата сметка"},
    {TRes::OpSavingAccount, u"Записване на банковата сметка"},
    {TRes::OpListingUsers, u"Четене на списъка с потребители"},
    {TRes::OpSavingUser, u"Записване на потребителя"},
    {TRes::OpChangingPassword, u"Смяна на паролата"},
    {TRes::EditMenuUndo, u"&Отмяна"},
    {TRes::EditMenuRedo, u"&Повторение"},
    {TRes::EditMenuCut, u"&Изрязване"},
    {TRes::EditMenuCopy, u"&Копиране"},
    {TRes::EditMenuPaste, u"&Поставяне"},
    {TRes::EditMenuDelete, u"Изтриване"},
    {TRes::EditMenuSelectAll, u"Избиране на всичко"},
    {TRes::DbConnectionLost,
     u"Връзката със сървъра на базата данни прекъсна (сървърът е рестартиран или спрян, или сесията е "
     u"прекратена): това действие не е записано. Програмата ще се свърже отново при следващото действие."},
    {TRes::DbServerSaid, u"Сървърът съобщи: %1"},
    {TRes::DbNotConnected, u"Програмата не е свързана с базата данни."},
    {TRes::DbRolledBack, u"Промените са отменени поради предишна грешка."},
    {TRes::DbNewIDUnread, u"Номерът (ID) на новия ред не може да бъде прочетен."},
    {TRes::DbDateOutOfRange, u"Датата %1 не може да бъде записана: допустими са годините от 1 до 9999."},
    {TRes::DbTextHasControlChar,
     u"Един от текстовете съдържа управляващ знак (например нулев знак от текст, поставен от двоичен файл) "
     u"и не може да бъде записан: нищо не беше записано. Въведете този текст отново."},
    {TRes::DbRowMissing, u"В таблицата %1 няма ред с ID %2."},
    {TRes::StoreNotSQLite, u"Файлът %1 не е база данни на SQLite."},
    {TRes::StoreUnreadable, u"Базата данни %1 не може да бъде прочетена: %2"},
    {TRes::StoreNoTables,
     u"Базата данни %1 не съдържа нито една от таблиците на програмата. Подгответе я с kelvaron-setup, "
     u"като му посочите папката на програмата."},
    {TRes::StoreLacksTables, u"В базата данни %1 липсват таблиците на програмата %2."},
    {TRes::StoreNoCyrillicFolding,
     u"Базата данни %1 не сравнява текстовете на кирилица без оглед на главни и малки букви (база данни на "
     u"PostgreSQL, създадена с LC_CTYPE C от по-стара настройка): име, въведено с други главни или малки букви, "
     u"би се записало втори път. Пуснете kelvaron-setup, като му посочите папката на програмата, за да обнови "
     u"текстовите ѝ функции."},
    {TRes::StoreNewerVersion,
     u"Базата данни %1 е обновена от по-нова версия на програмата (версия %2 на базата данни, а тази програма "
     u"познава до версия %3). Тази програма не я отваря, за да не запише в нея нещо, което не разбира. "
     u"Работете с новата версия на програмата."},
    {TRes::PrintImageInvalid, u"Изображението на бланката не е валидно: %1"},
    {TRes::LinkFileMissing, u"Файлът за връзка с базата данни %1 не съществува."},
    {TRes::LinkFileUnreadable, u"Файлът за връзка с базата данни %1 не може да бъде прочетен: %2"},
    {TRes::LinkFileEmpty, u"Файлът за връзка с базата данни %1 не съдържа низ за връзка."},
    {TRes::LinkNoDataSource, u"Файлът за връзка с базата данни не посочва файла на базата данни (Data Source)."},
    {TRes::LinkNoDatabase, u"Файлът за връзка с базата данни не посочва базата данни (Database)."},
    {TRes::LinkNoProvider, u"Файлът за връзка с базата данни не посочва вида на базата данни (Provider)."},
    {TRes::LinkUnknownProvider, u"Непознат вид база данни във файла за връзка: %1"},
    {TRes::LinkInvalidPort, u"Портът във файла за връзка %1 не е число от 1 до 65535."},
    {TRes::StoreDriverMissing, u"Драйверът за база данни %1 не е инсталиран."},
    {TRes::StoreFileMissing, u"Файлът на базата данни %1 не съществува."},
    {TRes::StoreCannotOpen, u"Базата данни %1 не може да бъде отворена."},
};

// Walks the table at compile time: row i must carry the key whose number is i. If two rows were
// swapped, row 0 would hold key 1 and the walk would stop with false at i = 0; a row inserted or
// removed would move every later row off its number in the same way.
constexpr bool RowsFollowKeys()
{
    for (std::size_t i = 0; i < std::size(kCatalogue); ++i) {
        // The key converted to its number, to compare with the row's place.
        if (static_cast<std::size_t>(kCatalogue[i].key) != i)
            return false;
    }
    // With every row on its own number, a length equal to TResCount means the rows are exactly the
    // keys 0 to TResCount - 1, with no key left without a text.
    return std::size(kCatalogue) == static_cast<std::size_t>(TResCount);
}
// A failing check stops the build, so a table out of step with the keys can never run; the range
// check in ResStr is the only guard left at run time.
static_assert(RowsFollowKeys(), "every key has exactly one row, in key order");

} // namespace

// The text of a key, found directly at the key's number in the table.
QString ResStr(TRes key)
{
    // A number that is negative in the key's type wraps to a very large value here, so it fails
    // the same range check as a number past the table's end.
    const auto i = static_cast<std::size_t>(key);
    // A key outside the table yields an empty string rather than a read past the array's end.
    if (i >= std::size(kCatalogue))
        return {};
    // A new QString is built from the literal on every call; nothing is cached here, unlike
    // DigitWords.
    return QStringView(kCatalogue[i].text).toString();
}

// The words for the digits 0 to 9, indexed by the digit: DigitWords()[7] is the text of
// DigitWord7. This relies on DigitWord0 to DigitWord9 being consecutive numbers. The catalogue
// lists them in consecutive rows, and the compile-time check ties each row to its key's number, so
// the build fails if that ever stops being true.
const std::array<QString, 10>& DigitWords()
{
    // A function-local static is initialised once, on the first call, and C++ makes that first
    // call thread-safe; later calls skip the lambda and return the same array.
    static const std::array<QString, 10> words = [] {
        std::array<QString, 10> w;
        // For d = 3 this asks for the key whose number is DigitWord0's number plus 3, which the
        // table's order makes DigitWord3.
        for (int d = 0; d < 10; ++d)
            w[d] = ResStr(static_cast<TRes>(static_cast<int>(TRes::DigitWord0) + d));
        return w;
    }();
    // The array lives until the program ends, so callers may keep the reference; its texts never
    // change, because the catalogue is constant.
    return words;
}
