/*
 * Pins down with tables how an install run is put together. Companion names come from the
 * installer's name, the files present decide which one is started and with what parameters, and
 * extension and origin decide whether it may run. The cases pass plain strings and create no
 * files.
 */
#include "sql/InstallCommand.h"
#include "sql/RunPolicy.h"

#include <gtest/gtest.h>

namespace {

// Only the part from the last dot on is replaced, so setup.v2.msi gives setup.v2.ini. A dot in a
// folder name does not count: folder.d\setup has no extension and gives folder.d\setup.ini.
TEST(CompanionNames, ReplaceTheInstallersExtension)
{
    const struct {
        const wchar_t* fileName;
        const wchar_t* stem;
    } cases[] = {
        {L"SQLEXPR_x64_ENU.exe", L"SQLEXPR_x64_ENU"},
        {L"setup.v2.msi", L"setup.v2"},
        {L"noextension", L"noextension"},
        {L"folder.d\\setup", L"folder.d\\setup"},
    };
    for (const auto& c : cases) {
        const TCompanionNames names = CompanionNames(c.fileName);
        EXPECT_EQ(names.Ini, std::wstring(c.stem) + L".ini");
        EXPECT_EQ(names.Bat, std::wstring(c.stem) + L".bat");
        EXPECT_EQ(names.Cmd, std::wstring(c.stem) + L".cmd");
    }
}

// An empty path means that the file is absent. The configuration switch is added only when the
// installer itself is started; a script gets the parameters unchanged, even with an ini present.
TEST(FormInstallCommand, PrefersCmdThenBatThenTheInstallerWithItsConfiguration)
{
    const std::wstring exe = L"C:\\T\\s.exe", ini = L"C:\\T\\s.ini", bat = L"C:\\T\\s.bat", cmd = L"C:\\T\\s.cmd";
    const std::wstring params = L"/Q /ACTION=Install";
    const struct {
        TInstallFiles files;
        std::wstring file;
        std::wstring parameters;
    } cases[] = {
        {{exe, ini, bat, cmd}, cmd, params},
        {{exe, ini, L"", cmd}, cmd, params},
        {{exe, ini, bat, L""}, bat, params},
        {{exe, ini, L"", L""}, exe, params + L" /ConfigurationFile=\"C:\\T\\s.ini\""},
        {{exe, L"", L"", L""}, exe, params},
    };
    for (const auto& c : cases) {
        const TInstallCommand command = FormInstallCommand(c.files, params);
        EXPECT_EQ(command.File, c.file);
        EXPECT_EQ(command.Parameters, c.parameters);
    }
    // The blank before the switch stays even when there are no parameters to separate it from.
    EXPECT_EQ(FormInstallCommand({exe, ini, L"", L""}, L"").Parameters, L" /ConfigurationFile=\"C:\\T\\s.ini\"");
}

// No separator is put between label and code, so whatever spacing is wanted has to be part of the
// label.
TEST(InstallFailureText, PutsTheCodeRightAfterItsLabel)
{
    EXPECT_EQ(InstallFailureText(L"Chyba", L"Kód chyby :", 3010), L"Chyba\n\rKód chyby :3010");
    EXPECT_EQ(InstallFailureText(L"Error", L"Error Code", -1), L"Error\n\rError Code-1");
}

// Extensions match in either case. A local file runs whatever its type, while from the web the
// protocol matters only for .cmd and .bat.
TEST(RunRuleFor, RunsWebCodeOnlySignedAndBatchFilesOnlyOverHttps)
{
    const struct {
        const wchar_t* file;
        TFileOrigin origin;
        TRunRule rule;
    } cases[] = {
        {L"C:\\src\\setup.exe", TFileOrigin::LocalFolder, TRunRule::Allowed},
        {L"C:\\src\\setup.cmd", TFileOrigin::LocalFolder, TRunRule::Allowed},
        {L"C:\\tmp\\setup.exe", TFileOrigin::Https, TRunRule::NeedsTrustedSignature},
        {L"C:\\tmp\\setup.EXE", TFileOrigin::Http, TRunRule::NeedsTrustedSignature},
        {L"C:\\tmp\\setup.msi", TFileOrigin::Http, TRunRule::NeedsTrustedSignature},
        {L"C:\\tmp\\setup.vbs", TFileOrigin::Https, TRunRule::NeedsTrustedSignature},
        {L"C:\\tmp\\setup.cmd", TFileOrigin::Https, TRunRule::Allowed},
        {L"C:\\tmp\\setup.BAT", TFileOrigin::Https, TRunRule::Allowed},
        {L"C:\\tmp\\setup.cmd", TFileOrigin::Http, TRunRule::RefusedPlainHttpScript},
        {L"C:\\tmp\\setup.Bat", TFileOrigin::Http, TRunRule::RefusedPlainHttpScript},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RunRuleFor(c.file, c.origin), c.rule) << testing::PrintToString(std::wstring(c.file));

    EXPECT_EQ(OriginOfAddress(L""), TFileOrigin::LocalFolder);
    EXPECT_EQ(OriginOfAddress(L"HTTPS://dl.norvik.cz/sql/a.exe"), TFileOrigin::Https);
    EXPECT_EQ(OriginOfAddress(L"http://dl.norvik.cz/sql/a.exe"), TFileOrigin::Http);
    // Whatever is neither empty nor https counts as Http, so a script from ftp gets the strict
    // rule.
    EXPECT_EQ(OriginOfAddress(L"ftp://dl.norvik.cz/sql/a.exe"), TFileOrigin::Http);
}

} // namespace
