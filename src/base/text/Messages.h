#pragma once
#include <cstdint>
#include <string>

enum TLanguage : std::uint8_t { langCzech = 0, langEnglish = 1, langGerman = 2, langSlovak = 3 };

inline constexpr int LanguageCount = 4;

enum TMessageKey : int {
    msgAlreadyRunning,
    msgInitializing,
    msgInstallation,
    msgSetupDatNotFound,
    msgNeedsNewerWindows,
    msgInstallFolderInvalid,
    msgDownloadError,
    msgDownloadResumed,
    msgDownloadStartedOver,
    msgDownloadThroughProxy,
    msgDownloadDirect,
    msgDownloadProxyAuthentication,
    msgDownloadWrongLength,
    msgNext,
    msgPrevious,
    msgBack,
    msgOk,
    msgStop,
    msgFinish,
    msgInstall,
    msgUpdateVersion,
    msgConfigureSqlServer,
    msgSelectSqlServer,
    msgSqlServerInstallation,
    msgSearchSqlServer,
    msgInstallNorvik,
    msgInstallSqlServer,
    msgStopInstallation,
    msgStopDownload,
    msgPageLanguage,
    msgPageVersion,
    msgPageSqlSettings,
    msgPageConfigureSqlServer,
    msgPageSqlNetwork,
    msgPageSqlInstallation,
    msgPageInstallation,
    msgPageBackup,
    msgPageCopyFiles,
    msgPageFinish,
    msgPageRestore,
    msgLoadingSetup,
    msgSetupLoadFailed,
    msgProductSetupLoadFailed,
    msgSystemFoundInFolder,
    msgInstallFolderLabel,
    msgReload,
    msgChooseExistingSqlServer,
    msgDatabaseNameLabel,
    msgSqlVersionsAvailable,
    msgInstallChosenSqlVersion,
    msgDownloadingChosenSqlVersion,
    msgSqlIntro,
    msgDatabaseChoice,
    msgDatabasePreset,
    msgDatabaseEmpty,
    msgNetworkSqlHint,
    msgSqlOptionLocal,
    msgSqlOptionNew,
    msgSqlOptionNetwork,
    msgBackingUp,
    msgFileNameLabel,
    msgInstallingToFolder,
    msgCopyingFile,
    msgOverallProgress,
    msgShortcutDesktop,
    msgShortcutStartMenu,
    msgRunAfterInstall,
    msgRestoreFromBackupDone,
    msgRestoringFromBackup,
    msgInstallCompleted,
    msgHotlinePhone,
    msgHotlineMail,
    msgKnowledgeBase,
    msgManual,
    msgWeb,
    msgNotEnoughDiskSpace,
    msgCannotCreateTargetFolder,
    msgNewerVersionInFolder,
    msgSameVersionInFolder,
    msgDownloadingFile,
    msgExtractingFile,
    msgExtractFileError,
    msgPackageNotFound,
    msgPackageNotFromMaker,
    msgUnsignedDescriptionsTaken,
    msgCopyFailed,
    msgBackupScan,
    msgCreateArchive,
    msgAddFileToArchive,
    msgInstallCancelledMark,
    msgBackupError,
    msgBackupNoDiskSpace,
    msgExtractArchive,
    msgInterruptedRestoreQuestion,
    msgInstallErrorRestoreQuestion,
    msgUnfinishedRunRestoreQuestion,
    msgRestoreDone,
    msgRestoreFailed,
    msgUndoIncomplete,
    msgSqlServerNotChosenOrInstalled,
    msgSqlServerNotChosen,
    msgDatabaseNameEmpty,
    msgDatabaseNameInvalid,
    msgSearchingNetworkSql,
    msgSearchingNetworkSqlFound,
    msgNetworkSqlNameTitle,
    msgServerNameLabel,
    msgMssqlIniDownloadFailed,
    msgDownloadingProduct,
    msgInstallingProduct,
    msgErrorCode,
    msgSqlInstallFailed,
    msgManagementStudioInstallFailed,
    msgInstallerSignatureRefused,
    msgScriptOverHttpRefused,
    msgStartingService,
    msgServiceStartError,
    msgStoppingService,
    msgServiceStopError,
    msgInstallErrorSubject,
    msgMailText,
    msgLogAttachedNote,
    msgPrintLog,
    msgSendLog,
    msgSaveLog,
    msgViewLog,
    msgYes,
    msgNo,
    msgRetry,
    msgQuitButton,
    msgInformation,
    msgQuestion,
    msgError,
    msgCancel,
    msgNoPrinter,
    msgKeyCount
};

// Process-wide; 0 (Czech) until the wizard chooses, so start-up always speaks Czech.
std::uint8_t LanguageIndex();
// An index outside the four languages falls back to Czech rather than reading past a row.
void SetLanguageIndex(std::uint8_t index);

// Reads the language anew on every call, so a text fetched after a switch is in the new language.
const wchar_t* Text(TMessageKey key);

// InstallLang of the installation description: "CZ", "EN", "DE", "SK" in any case;
// anything else, also an empty value, means Czech.
std::uint8_t LanguageFromInstallLang(const std::wstring& installLang);

// The language page lists Czech and Slovak first, so its item order differs from the index order.
std::uint8_t LanguageFromRadioItem(int item);
int RadioItemFromLanguage(std::uint8_t language);
const wchar_t* const* LanguageRadioItems();

// Texts shown in Czech whatever language is chosen.
inline constexpr const wchar_t* txtSetupDatReadError = L"Při načítání souboru \"setup.dat\" nastala chyba.";

// Download failure: prefix + address + separator + error text.
inline constexpr const wchar_t* txtDownloadErrorPrefix = L"Chyba při stahování souboru ";
inline constexpr const wchar_t* txtDownloadErrorSeparator = L" : \n\r";

// File replacement during extraction: prefix + file name + suffix, asked under txtFileQuestionHeading.
inline constexpr const wchar_t* txtFileQuestionHeading = L"Dotaz";
inline constexpr const wchar_t* txtDeleteFileFailedPrefix = L"Nepodařilo se smazat soubor \"";
inline constexpr const wchar_t* txtDeleteFileFailedSuffix = L"\". Opakovat";
inline constexpr const wchar_t* txtRenameFileFailedPrefix = L"Nepodařilo se přejmenovat soubor \"";
inline constexpr const wchar_t* txtRenameFileFailedSuffix = L"\". Ukončit instalaci";

// A file that cannot be written during extraction: prefix + file name + suffix.
inline constexpr const wchar_t* txtInstallFileFailedPrefix = L"Chyba při instalaci souboru \"";
inline constexpr const wchar_t* txtInstallFileFailedSuffix =
    L"\". Soubor zřejmě využívá spuštěný NORVIK Quillo. Opakovat";
