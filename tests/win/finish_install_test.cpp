// Next on the finish page: the boxes the user left ticked decide which
// shortcuts are made and whether the installed program starts.
#include "base/ProcessState.h"
#include "base/text/Messages.h"
#include "engine/FinishInstall.h"
#include "log/InstallLog.h"
#include "setupdat/ScratchFolder.h"
#include "setupdat/SetupDat.h"
#include "support/BuiltPrograms.h"
#include "support/ShellFoldersRedirect.h"
#include "support/ShellLinkReader.h"
#include "support/StartedPrograms.h"
#include "ui/CheckBox.h"
#include "wizard/FInstall.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>

namespace {
// True for folders as well as files; a path whose attributes cannot be read counts as absent.
bool Exists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Compares whole strings ignoring case and without regard to the user's locale, which suits
// Windows paths.
bool SameText(const std::wstring& a, const std::wstring& b)
{
    return CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL;
}

// What follows "Spouštím : " in the log's entries, one per start.
std::vector<std::wstring> StartEntries(const TInstallLog& log)
{
    // The prefix may stand anywhere in an entry, and whatever precedes it is dropped along with
    // it. An entry ending in "Spouštím : C:\a.exe" yields "C:\a.exe".
    const std::wstring prefix = L"Spouštím : ";
    std::vector<std::wstring> started;
    for (const std::wstring& line : log.Log())
        if (const size_t at = line.find(prefix); at != std::wstring::npos)
            started.push_back(line.substr(at + prefix.size()));
    return started;
}

// The three flags serve twice: as the state of the boxes before finishing and as the results
// expected afterwards. The product name is both the shortcut's file name and its description.
struct FinishCase {
    const char* what;
    TTypeInstall installType;
    bool desktop;
    bool startMenu;
    bool run;
    const wchar_t* productName;
};

// Covers all boxes ticked, each box alone and none. The Fenna types expect "Norvik Fenna"; the
// Pradel types and the demonstration expect "Norvik Quillo".
const FinishCase cases[] = {
    {"everything, a Fenna update", tiFennaUpdate, true, true, true, L"Norvik Fenna"},
    {"everything, a Pradel update", tiPradelUpdate, true, true, true, L"Norvik Quillo"},
    {"only the desktop shortcut, the demonstration", tiNorvikDemo, true, false, false, L"Norvik Quillo"},
    {"only the Start-menu shortcut, Fenna", tiFenna, false, true, false, L"Norvik Fenna"},
    {"only the start of the program, Pradel", tiPradel, false, false, true, L"Norvik Quillo"},
    {"nothing ticked", tiFenna, false, false, false, L"Norvik Fenna"},
};
}

TEST(FinishInstall, MakesTheTickedShortcutsAndStartsTheProgramWhenAsked)
{
    SetLanguageIndex(langCzech);
    TSetupDat setupDat;
    SetupDat = &setupDat;
    for (const FinishCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new log for each case keeps the start entries of earlier cases out of the count.
        TInstallLog log;
        InstallLog = &log;
        TScratchFolder scratch("norvik-finish-");
        const std::wstring desktop = scratch.SubFolder(L"Desktop");
        const std::wstring programs = scratch.SubFolder(L"Programs");
        const std::wstring installed = scratch.SubFolder(L"Norvik Client");
        const std::wstring program = installed + L"Norvik.EXE";
        // A marker program stands in for the installed one, so a start can be recognised by the
        // ".ran" file beside it.
        ASSERT_TRUE(CopyFileW(BuiltProgram(L"start_marker_program.exe").c_str(), program.c_str(), FALSE));
        // Declared after the scratch folder, so it is destroyed first at the end of the pass,
        // while the folders it refers to still exist.
        const TShellFoldersRedirect redirect(desktop, programs);

        {
            TFInstall form({}, {});
            form.SetInstallType(c.installType);
            // SubFolder's path ends in a backslash, which the form's address goes without:
            // "...\Norvik Client\" becomes "...\Norvik Client".
            form.AdrInstall = installed.substr(0, installed.size() - 1);
            form.Controls().Get<TCheckBox>(L"chkPlocha").SetChecked(c.desktop);
            form.Controls().Get<TCheckBox>(L"chkStartMenu").SetChecked(c.startMenu);
            form.Controls().Get<TCheckBox>(L"chkRunNorvik").SetChecked(c.run);
            FinishInstall(form);
        }

        const std::wstring name = std::wstring(c.productName) + L".lnk";
        EXPECT_EQ(Exists(desktop + name), c.desktop);
        // The Start-menu shortcut sits in a company subfolder of Programs, whereas the desktop one
        // lies directly on the desktop.
        EXPECT_EQ(Exists(programs + L"Kavrin Systems\\" + name), c.startMenu);
        for (const std::wstring& link : {desktop + name, programs + L"Kavrin Systems\\" + name}) {
            // Whether a link should exist was settled above, so an absent one just has no contents
            // to check.
            if (!Exists(link)) continue;
            const TLinkContents contents = ReadShellLink(link);
            EXPECT_EQ(contents.target, program);
            // The link's working folder keeps the trailing backslash, although AdrInstall was
            // given without it.
            EXPECT_EQ(contents.workingFolder, installed);
            EXPECT_EQ(contents.description, c.productName);
        }

        const std::vector<std::wstring> started = StartEntries(log);
        if (c.run) {
            // Fatal, because front() on an empty list below would be undefined.
            ASSERT_EQ(started.size(), 1u);
            EXPECT_TRUE(SameText(started.front(), program)) << testing::PrintToString(started.front());
            EXPECT_TRUE(AwaitMarker(program)) << "the installed program did not run";
        } else {
            EXPECT_TRUE(started.empty());
            EXPECT_FALSE(Exists(program + L".ran"));
        }
        // Windows refuses to delete the file of a running program, so the copy must have ended
        // before the scratch folder can be cleared.
        EXPECT_TRUE(DeleteWhenEnded(program));
        // The log ends with this pass of the loop, so the global pointer must let go of it first.
        InstallLog = nullptr;
    }
    SetupDat = nullptr;
}
