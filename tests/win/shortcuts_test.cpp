// Shortcuts on the desktop and in the Start menu, in the folders that the
// user's "Shell Folders" values name, read back by the shell and by lnkinfo.
#include "base/Win32Error.h"
#include "engine/Shortcuts.h"
#include "setupdat/ScratchFolder.h"
#include "support/BuiltPrograms.h"
#include "support/LnkInfo.h"
#include "support/ShellFoldersRedirect.h"
#include "support/ShellLinkReader.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>

namespace {
// True for a folder as well as for a file, since only the existence of attributes is asked for.
bool Exists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// `folder` must end with a backslash, because the search pattern is made by appending L"*" to it.
// Sub folders, with "." and "..", are not counted, and a missing folder gives 0 just as an empty
// one does.
int FilesIn(const std::wstring& folder)
{
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return 0;
    int count = 0;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) ++count;
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return count;
}

// Members are initialised in the order of their declaration, not of the constructor's list, so
// `scratch` must stay first and `redirect` last: the paths are made from the one and handed to the
// other. Destruction runs the other way round, so the redirect ends while the scratch folder still
// exists.
class ShortcutsTest : public ::testing::Test {
protected:
    // The folder paths carry a trailing backslash, so file names are simply appended to them. The
    // redirect is given the same paths with that last character cut off.
    ShortcutsTest()
        : desktop(scratch.SubFolder(L"Desktop")),
          programs(NestedFolder(L"Start Menu", L"Programs")),
          installed(NestedFolder(L"Program Files", L"Norvik")),
          target(installed + L"Norvik.EXE"),
          redirect(desktop.substr(0, desktop.size() - 1), programs.substr(0, programs.size() - 1))
    {
        // Puts a real program at the path that the shortcuts will name as their target.
        CopyFileW(BuiltProgram(L"start_marker_program.exe").c_str(), target.c_str(), FALSE);
    }

    // The parent is asked for before the child and its path dropped; that call counts for its
    // effect alone.
    std::wstring NestedFolder(const std::wstring& parent, const std::wstring& child)
    {
        scratch.SubFolder(parent);
        return scratch.SubFolder(parent + L"\\" + child);
    }

    // Every field of the shortcut, read by the shell and, where installed, by lnkinfo.
    void ExpectLink(const std::wstring& file, const std::wstring& description)
    {
        // A failed ASSERT leaves this helper only, and the calling test goes on with its next
        // line.
        ASSERT_TRUE(Exists(file)) << testing::PrintToString(file);
        const TLinkContents link = ReadShellLink(file);
        EXPECT_EQ(link.target, target);
        EXPECT_EQ(link.arguments, L"");
        // `installed` ends with a backslash, so the working folder is expected to have one too.
        EXPECT_EQ(link.workingFolder, installed);
        EXPECT_EQ(link.description, description);

        const std::optional<std::string> report = LnkInfoReport(file);
        if (!report) return;
        const std::string lines[] = {"Local path\t\t\t: " + Narrow(target), "Description\t\t\t: " + Narrow(description),
                                     "Working directory\t\t: " + Narrow(installed)};
        // The leading tab and the closing line break make the whole value count: a target that
        // merely begins with the expected path would not match.
        for (const std::string& line : lines)
            EXPECT_NE(report->find("\t" + line + "\n"), std::string::npos) << line << "\n" << *report;
    }

    // The test's paths are ASCII, as lnkinfo prints them.
    static std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

    TScratchFolder scratch{"norvik-shortcuts-"};
    std::wstring desktop;
    std::wstring programs;
    std::wstring installed;
    std::wstring target;
    TShellFoldersRedirect redirect;
};
}

TEST_F(ShortcutsTest, TheDesktopShortcutStartsTheProgramInItsFolder)
{
    CreateDesktopShortcut(target, L"", L"Norvik Fenna", L"Norvik Fenna");

    ExpectLink(desktop + L"Norvik Fenna.lnk", L"Norvik Fenna");
    EXPECT_EQ(FilesIn(programs), 0);
}

TEST_F(ShortcutsTest, TheStartMenuShortcutGoesIntoItsSubFolderMadeWhenMissing)
{
    CreateStartMenuShortcut(target, L"", L"Norvik Quillo", L"Norvik Quillo", L"Kavrin Systems");

    // The test has not made "Kavrin Systems" itself, so finding the link there also shows that the
    // folder was created.
    ExpectLink(programs + L"Kavrin Systems\\Norvik Quillo.lnk", L"Norvik Quillo");
    EXPECT_EQ(FilesIn(desktop), 0);
}

TEST_F(ShortcutsTest, WithoutASubFolderTheStartMenuShortcutLiesInPrograms)
{
    CreateStartMenuShortcut(target, L"", L"Norvik Quillo", L"Norvik Quillo", L"");

    ExpectLink(programs + L"Norvik Quillo.lnk", L"Norvik Quillo");
}

TEST_F(ShortcutsTest, AShortcutOfTheSameNameIsReplaced)
{
    // The sub folder has to exist first, as an output stream makes a file but no folder.
    CreateDirectoryW((programs + L"Kavrin Systems").c_str(), nullptr);
    // The unnamed stream is destroyed at the end of its statement, so each old file is written and
    // closed before a shortcut is saved over it.
    for (const std::wstring& old : {desktop + L"Norvik Fenna.lnk", programs + L"Kavrin Systems\\Norvik Fenna.lnk"})
        std::ofstream(old.c_str(), std::ios::binary) << "a shortcut of an earlier installation";

    CreateDesktopShortcut(target, L"", L"Norvik Fenna", L"Norvik Fenna");
    CreateStartMenuShortcut(target, L"", L"Norvik Fenna", L"Norvik Fenna", L"Kavrin Systems");

    ExpectLink(desktop + L"Norvik Fenna.lnk", L"Norvik Fenna");
    ExpectLink(programs + L"Kavrin Systems\\Norvik Fenna.lnk", L"Norvik Fenna");
    // One file means that the new link took the old one's place and was not put beside it under
    // another name.
    EXPECT_EQ(FilesIn(desktop), 1);
    EXPECT_EQ(FilesIn(programs + L"Kavrin Systems\\"), 1);
}

TEST_F(ShortcutsTest, AMissingShellFolderValueMakesNoShortcutAndSaysNothing)
{
    redirect.Remove(L"Desktop");
    redirect.Remove(L"Programs");

    EXPECT_NO_THROW(CreateDesktopShortcut(target, L"", L"Norvik Fenna", L"Norvik Fenna"));
    EXPECT_NO_THROW(CreateStartMenuShortcut(target, L"", L"Norvik Fenna", L"Norvik Fenna", L"Kavrin Systems"));

    EXPECT_EQ(FilesIn(desktop), 0);
    // Asks for the folder itself, because FilesIn would give 0 for an empty folder too.
    EXPECT_FALSE(Exists(programs + L"Kavrin Systems"));
}

TEST_F(ShortcutsTest, AShortcutThatCannotBeSavedRaises)
{
    // Names a desktop folder that the test does not create. This second redirect is a local, so it
    // goes before the fixture's own.
    const TShellFoldersRedirect gone(scratch.Folder() + L"Deleted Desktop", programs);

    EXPECT_THROW(CreateDesktopShortcut(target, L"", L"Norvik Fenna", L"Norvik Fenna"), Win32Error);
}
