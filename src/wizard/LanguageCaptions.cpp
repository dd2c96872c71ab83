#include "wizard/LanguageCaptions.h"

#include "wizard/InstallKinds.h"
#include "wizard/MessageText.h"

namespace {
TCaptionRow Caption(const wchar_t* control, TMessageKey key)
{
    return {control, TCaptionKind::Message, key};
}

// The items are indented to clear the radio button.
constexpr const wchar_t* ItemIndent = L"   ";
}

const std::vector<TCaptionRow>& LanguageCaptions()
{
    static const std::vector<TCaptionRow> rows = {
        Caption(L"lblPopisSQL", msgSqlIntro),
        Caption(L"lblVolbaDB", msgDatabaseChoice),
        Caption(L"lblVolbaDBNet", msgDatabaseChoice),
        {L"rgVolbaDB", TCaptionKind::DatabaseChoiceItems, std::nullopt},
        {L"rgVolbaDBNet", TCaptionKind::DatabaseChoiceItems, std::nullopt},
        Caption(L"lblVersioInfo", msgSystemFoundInFolder),
        Caption(L"lblInstallDirectory", msgInstallFolderLabel),
        Caption(L"lblDBName", msgDatabaseNameLabel),
        Caption(L"lblNameDBNet", msgDatabaseNameLabel),
        Caption(L"lblLocalMSSQL", msgChooseExistingSqlServer),
        Caption(L"lblInstanceMSSQL", msgSqlVersionsAvailable),
        Caption(L"btnInstallMSSQL", msgInstallChosenSqlVersion),
        Caption(L"lblDownload", msgDownloadingChosenSqlVersion),
        Caption(L"lblBackup", msgBackingUp),
        Caption(L"lblFileName", msgFileNameLabel),
        Caption(L"lblSumaryInstall", msgOverallProgress),
        Caption(L"lblInstallNorvik", msgInstallingToFolder),
        Caption(L"lblCopyFile", msgCopyingFile),
        Caption(L"chkPlocha", msgShortcutDesktop),
        Caption(L"chkStartMenu", msgShortcutStartMenu),
        Caption(L"lblResultRecov", msgRestoreFromBackupDone),
        Caption(L"lblRecovery", msgRestoringFromBackup),
        Caption(L"lblFileNameRecov", msgFileNameLabel),
        Caption(L"labTSQLNetFind", msgNetworkSqlHint),
        {L"Label1", TCaptionKind::MessageWithProductName, msgInstallCompleted},
        Caption(L"chkRunNorvik", msgRunAfterInstall),
        Caption(L"btnPrevious", msgPrevious),
        Caption(L"btnOK", msgOk),
        Caption(L"btnBack", msgBack),
        Caption(L"btnStop", msgStop),
        Caption(L"btnInstalovat", msgInstall),
        Caption(L"btnZnovuNacist", msgReload),
        Caption(L"rbExistMSSQL", msgSqlOptionLocal),
        Caption(L"rbNewMSSQL", msgSqlOptionNew),
        Caption(L"rbNetMSSQL", msgSqlOptionNetwork),
        Caption(L"labHotTelefon", msgHotlinePhone),
        Caption(L"labHotEmail", msgHotlineMail),
        Caption(L"labZalostDB", msgKnowledgeBase),
        Caption(L"labPrirucka", msgManual),
        Caption(L"labWeb", msgWeb),
    };
    return rows;
}

std::wstring CaptionText(const TCaptionRow& row, TTypeInstall installType)
{
    if (!row.key) return {};
    if (row.kind == TCaptionKind::MessageWithProductName) return WithArgument(Text(*row.key), ProductName(installType));
    return Text(*row.key);
}

TDatabaseChoiceItems DatabaseChoiceItems(TTypeInstall installType)
{
    TDatabaseChoiceItems items;
    items.preset = std::wstring(ItemIndent) + Text(msgDatabasePreset);
    items.empty = std::wstring(ItemIndent) + Text(msgDatabaseEmpty);
    items.presetEnabled = installType == tiFenna || installType == tiFennaUpdate || installType == tiPradel;
    return items;
}
