// The extraction of the packages into real folders of the test prefix, from
// packages that 7z, zip and Python made: what lands where, which files are
// left alone, how held and read-only files are replaced, and how refused
// entries, failures and a stop end the step.
#include "base/ProcessState.h"
#include "base/UnicodeConvert.h"
#include "base/text/Messages.h"
#include "engine/ArchiveReader.h"
#include "engine/CopyFiles.h"
#include "engine/CopyView.h"
#include "engine/EntryFiles.h"
#include "engine/RollbackJournal.h"
#include "log/InstallLog.h"
#include "setupdat/ScratchFolder.h"
#include "setupdat/SetupDat.h"
#include "setupdat/SystemOemCodePage.h"
#include "support/HeldFile.h"
#include "support/ModalProbe.h"
#include "support/PackageRun.h"
#include "support/TestFiles.h"
#include "ui/Form.h"
#include "ui/ProgressBar.h"
#include "wizard/FInstall.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>

namespace {
namespace fs = std::filesystem;

// True for folders as well as files.
bool Exists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Every file below the folder that holds these bytes.
std::vector<std::wstring> FilesHolding(const std::wstring& folder, const std::string& bytes)
{
    std::vector<std::wstring> found;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(folder)))
        if (entry.is_regular_file() && ReadFile(entry.path().wstring()) == bytes) found.push_back(entry.path().wstring());
    // Finds a file by its content, whatever its name or place, which catches an entry written
    // somewhere unexpected.
    return found;
}

// Every file below the folder whose name ends so.
std::vector<std::wstring> FilesEndingIn(const std::wstring& folder, const std::wstring& ending)
{
    std::vector<std::wstring> found;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(folder))) {
        const std::wstring name = entry.path().wstring();
        // The length is compared first, because the subtraction would wrap around for a shorter
        // path. The comparison is exact in upper and lower case, and folders are matched too.
        if (name.size() >= ending.size() && name.compare(name.size() - ending.size(), ending.size(), ending) == 0)
            found.push_back(name);
    }
    return found;
}

// Archives in the ZIP format keep local time without a zone, so the file's UTC time is turned into
// local time before it is compared.
SYSTEMTIME LocalLastWrite(const std::wstring& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data);
    FILETIME local{};
    SYSTEMTIME time{};
    FileTimeToLocalFileTime(&data.ftLastWriteTime, &local);
    FileTimeToSystemTime(&local, &time);
    return time;
}

// The reverse of LocalLastWrite, through the same pair of conversions, so a time set here reads
// back the same there. Minutes and seconds are 0.
void SetLocalLastWrite(const std::wstring& path, WORD year, WORD month, WORD day, WORD hour)
{
    // The 0 after the month is the day of the week, which SystemTimeToFileTime ignores.
    SYSTEMTIME time{year, month, 0, day, hour, 0, 0, 0};
    FILETIME local{}, utc{};
    SystemTimeToFileTime(&time, &local);
    LocalFileTimeToFileTime(&local, &utc);
    // The right to write attributes is all that SetFileTime needs.
    HANDLE file = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    SetFileTime(file, nullptr, nullptr, &utc);
    CloseHandle(file);
}

// The copy page, recording the status texts and able to press Stop once the
// window has been let to handle its messages a given number of times.
class TRecordingCopyView : public TFormCopyView {
public:
    using TFormCopyView::TFormCopyView;
    void ShowStatus(const std::wstring& text) override
    {
        statuses.push_back(text);
        TFormCopyView::ShowStatus(text);
    }
    void ProcessMessages() override
    {
        // Counts first and compares then, so the first round is 1 and the initial -1 never
        // matches. Equality raises the stop once, at exactly that round.
        if (++messageRounds == stopAtRound) StopRequested = true;
        TFormCopyView::ProcessMessages();
    }

    std::vector<std::wstring> statuses;
    int messageRounds = 0;
    int stopAtRound = -1;
};

// Gives each test a form, a log and an empty scratch folder, connected by BeginPackageRun. A test
// sets its package list, runs CopyFiles with the recording view, and checks the folder, the log
// and the page.
class CopyFilesWithPackages : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in a helper leaves only that helper; the macro makes SetUp stop as well.
        ASSERT_NO_FATAL_FAILURE(BeginPackageRun(setupDat, log, form, scratch));
        // Read only now, because the install folder's path has to be set on the form first.
        installFolder = form.AdrInstall + L"\\";
        form.SetInstallType(tiPradel);
        // The kinds of package this run accepts. Packages of tiPradelUpdate are not among them,
        // which one test uses.
        form.SetOfInstallTypeFiles = {tiFenna, tiFennaUpdate, tiPradel};
    }
    // Runs while the log, the form and the scratch folder still exist, since members are destroyed
    // after TearDown.
    void TearDown() override { EndPackageRun(); }

    // Replaces the whole list. Its order matters: after a failure, packages earlier in the list
    // have been unpacked and later ones have not.
    void Packages(const std::vector<TZipFileCFG>& packages) { setupDat.ZipFiles = packages; }

    bool Logged(const std::wstring& text) const
    {
        for (const std::wstring& line : log.Log())
            if (line.find(text) != std::wstring::npos) return true;
        return false;
    }

    // The file as it was before packing, from the tree kept beside the packages.
    std::string Packed(const std::wstring& relative) const { return ReadFile(PackageFixtureFolder() + L"tree\\" + relative); }

    // Searches the whole scratch folder and not just the install folder below it.
    void ExpectNoPartialFiles() const
    {
        EXPECT_TRUE(FilesEndingIn(scratch.Folder(), L".norvik-part").empty());
    }

    TSetupDat setupDat;
    TInstallLog log;
    TFInstall form{{}, {}};
    // Has to stay below the form, from which it is built.
    TRecordingCopyView view{form};
    TScratchFolder scratch{"norvik-copy-"};
    std::wstring installFolder;
};

// One package and one way of writing its target folder. The label becomes part of the test's name.
struct ArchiverCase {
    const char* label;
    const wchar_t* package;
    // The folder as the package list spells it: empty, a dot, or a subfolder with or without
    // backslashes around it.
    const wchar_t* dirInstall;
    const wchar_t* subFolder;  // where the files land below the target
};

class CopyArchiverWithPackages : public CopyFilesWithPackages, public testing::WithParamInterface<ArchiverCase> {};

// Runs one package through the whole step and checks content, time stamps, configuration, log and
// progress page together.
TEST_P(CopyArchiverWithPackages, UnpacksEveryFileWithItsTimeAndWritesTheConfiguration)
{
    Packages({{GetParam().package, tiFenna, GetParam().dirInstall}});

    ASSERT_TRUE(CopyFiles(form, view));

    std::wstring base = installFolder;
    // For the case "\Data" the base becomes the install folder followed by "Data\", the same as
    // for "Data" and ".\Data\".
    if (*GetParam().subFolder) base += std::wstring(GetParam().subFolder) + L"\\";
    for (const wchar_t* relative : {L"Norvik.exe", L"System\\Tisk.dll", L"Help\\cs\\Uvod.htm"}) {
        EXPECT_EQ(ReadFile(base + relative), Packed(relative)) << Utf8FromWide(relative);
        const SYSTEMTIME time = LocalLastWrite(base + relative);
        // The seconds are even because the time fields of a ZIP entry count in steps of two.
        EXPECT_EQ((std::vector<int>{time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute, time.wSecond}),
                  (std::vector<int>{2021, 3, 4, 10, 20, 30}))
            << Utf8FromWide(relative);
    }
    // The configuration goes into the install folder itself, also when the package went into a
    // subfolder.
    EXPECT_TRUE(Exists(installFolder + L"Norvik.INI"));
    ExpectNoPartialFiles();
    // Windows would read a doubled backslash too, but the journal and the log take the path as it is.
    EXPECT_EQ(form.FNameExtract.substr(0, base.size()), base);
    // The search starts at index 2, past the two backslashes with which a network path begins.
    EXPECT_EQ(form.FNameExtract.find(L"\\\\", 2), std::wstring::npos) << Utf8FromWide(form.FNameExtract);

    EXPECT_TRUE(Logged(L"CopyFiles"));
    EXPECT_TRUE(Logged(L"onInstallExtractFile"));
    EXPECT_TRUE(Logged(Text(msgExtractArchive) + std::wstring(L"System\\Tisk.dll")));
    EXPECT_EQ(log.Uroven(), 0);
    const std::wstring extracting = L"Rozbaluji soubor \"" + std::wstring(GetParam().package) + L"\"";
    // The first status speaks of fetching the package, the later ones of unpacking it.
    EXPECT_EQ(view.statuses.front(), L"Stahuji soubor \"" + std::wstring(GetParam().package) + L"\"");
    EXPECT_NE(std::find(view.statuses.begin(), view.statuses.end(), extracting + L" ( Norvik.exe )"),
              view.statuses.end());
    const TProgressBar& bar = form.Controls().Get<TProgressBar>(L"ProgressCopyFile");
    // The bar must end exactly at its maximum, whatever the number and size of the files.
    EXPECT_EQ(bar.Position(), bar.Max());
}

// The first three cases vary the packing program, encrypted packages among them; the last two put
// the same subfolder in other spellings.
INSTANTIATE_TEST_SUITE_P(Archivers, CopyArchiverWithPackages,
                         testing::Values(ArchiverCase{"SevenZipAes256", L"base-aes256.zip", L"", L""},
                                         ArchiverCase{"ZipTraditional", L"base-traditional.zip", L".", L""},
                                         ArchiverCase{"PythonIntoSubFolder", L"base-plain.zip", L"Data", L"Data"},
                                         ArchiverCase{"SubFolderWrittenRooted", L"base-plain.zip", L"\\Data", L"Data"},
                                         ArchiverCase{"SubFolderWrittenFromHere", L"base-aes256.zip", L".\\Data\\",
                                                      L"Data"}),
                         [](const testing::TestParamInfo<ArchiverCase>& info) { return info.param.label; });

// The files of names-*.zip, named as a Czech Windows reader shows them.
const std::map<std::wstring, std::string> kCzechFiles = {
    {L"Da\u0148ov\u00e9 p\u0159izn\u00e1n\u00ed.xlsx", "dane"},
    {L"Help\\\u00da\u010detnictv\u00ed\\\u0160ablony\\P\u0159ehled \u00fa\u010dt\u016f.rtf", "{\\rtf1 prehled}"},
    {L"System\\\u0164a\u017eba \u013a \u00f4.txt", "tazba"},
    {L"Readme.txt", "ascii"},
};

// Every file below the folder but the client's configuration, by its path there.
std::map<std::wstring, std::string> FilesBelow(const std::wstring& folder)
{
    std::map<std::wstring, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(folder))) {
        // The folder's length is cut off the front, so the folder must be given with its final
        // backslash for the keys to match kCzechFiles.
        const std::wstring relative = entry.path().wstring().substr(folder.size());
        if (entry.is_regular_file() && relative != L"Norvik.INI") files[relative] = ReadFile(entry.path().wstring());
    }
    return files;
}

// The names in windows-1250 bytes, as Wine's own code page 852 shows them.
std::map<std::wstring, std::string> AnsiBytesReadAsOem(const std::map<std::wstring, std::string>& files)
{
    // Turns each name into its windows-1250 bytes and reads those bytes as code page 852. The
    // letter U+0148, for example, is byte F2 in 1250, and 852 shows that byte as U+02DB. The
    // contents stay as they are.
    std::map<std::wstring, std::string> shown;
    for (const auto& [name, content] : files) {
        char ansi[MAX_PATH];
        const int length = WideCharToMultiByte(1250, 0, name.c_str(), int(name.size()), ansi, MAX_PATH, nullptr, nullptr);
        wchar_t oem[MAX_PATH];
        const int shownLength = MultiByteToWideChar(852, 0, ansi, length, oem, MAX_PATH);
        // Built with its length, because a conversion given an explicit length writes no final
        // zero.
        std::wstring text(oem, std::size_t(shownLength));
        std::replace(text.begin(), text.end(), L'/', L'\\');
        shown[text] = content;
    }
    return shown;
}

// A package with Czech names and whether its names can come out as they were meant.
struct NamesCase {
    const char* label;
    const wchar_t* package;
    bool ansiBytes;  // the names are windows-1250 bytes, which no Windows reader shows as meant
};

class CopyNamesWithPackages : public CopyFilesWithPackages, public testing::WithParamInterface<NamesCase> {};

// The same four files were packed with differently recorded names. Comparing the whole map fails a
// wrong name, a file too few and a file too many alike.
TEST_P(CopyNamesWithPackages, WritesEachFileUnderTheNameACzechWindowsReaderShows)
{
    // The expected names are those that code page 852 gives, so another system code page would
    // make the comparison meaningless.
    ASSERT_EQ(GetOEMCP(), 852u) << "the test prefix runs in a Czech locale";
    Packages({{GetParam().package, tiFenna}});

    ASSERT_TRUE(CopyFiles(form, view));

    EXPECT_EQ(FilesBelow(installFolder), GetParam().ansiBytes ? AnsiBytesReadAsOem(kCzechFiles) : kCzechFiles);
    // The log checks search for the proper Czech spelling, which the windows-1250 package does not
    // produce.
    if (!GetParam().ansiBytes) {
        EXPECT_TRUE(Logged(Text(msgExtractArchive) + std::wstring(L"System\\\u0164a\u017eba \u013a \u00f4.txt")));
        // The log file is in the ANSI code page, which holds every letter of the names.
        const std::string saved = ReadFile(log.Save());
        // The name in windows-1250 bytes: F2, E9, F8, E1 and ED stand for its accented letters.
        // Save gives the path of the log it has written.
        EXPECT_NE(saved.find("Da\xf2ov\xe9 p\xf8izn\xe1n\xed.xlsx"), std::string::npos);
    }
}

// The last case alone expects the shifted names; the seven before it must all give the same four
// files.
INSTANTIATE_TEST_SUITE_P(
    Archivers, CopyNamesWithPackages,
    testing::Values(NamesCase{"SevenZipInCodePage852", L"names-7z-cp852.zip", false},
                    NamesCase{"InfoZipOnUnix", L"names-infozip.zip", false},
                    NamesCase{"PythonFlagged", L"names-python.zip", false},
                    NamesCase{"NorvikPackFlagged", L"names-norvikpack.zip", false},
                    NamesCase{"DosHostCodePage852", L"names-dos-cp852.zip", false},
                    NamesCase{"StaleUnicodePathField", L"names-stale-field.zip", false},
                    NamesCase{"UnixHostCodePage852", L"names-unix-cp852.zip", false},
                    NamesCase{"AnsiCodePage1250", L"names-ansi-1250.zip", true}),
    [](const testing::TestParamInfo<NamesCase>& info) { return info.param.label; });

// An update over an installation from such a package replaces the files it
// has, in either mode, and leaves no copies under other spellings beside them.
class UpdateNamesWithPackages : public CopyFilesWithPackages, public testing::WithParamInterface<bool> {};

TEST_P(UpdateNamesWithPackages, ReplacesTheInstalledFilesAndAddsNoOthers)
{
    // The parameter is the mode itself: true replaces changed files only, false replaces every
    // file.
    form.InstalovatJenRozdilneSoubory = GetParam();
    // The prefix makes each installed file four bytes longer than the packed one, "dane" becoming
    // "old dane", so the mode for changed files has to replace it too.
    for (const auto& [name, content] : kCzechFiles) WriteFile(installFolder + name, "old " + content);
    Packages({{L"names-dos-cp852.zip", tiFenna}});

    ASSERT_TRUE(CopyFiles(form, view));

    // A name decoded differently from the installed one would leave a second file beside it and
    // make the map larger.
    EXPECT_EQ(FilesBelow(installFolder), kCzechFiles);
}

INSTANTIATE_TEST_SUITE_P(Modes, UpdateNamesWithPackages, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "OnlyChanged" : "Every"; });

// Combines packages that are taken with three that are left out, each for a different setting in
// its list entry.
TEST_F(CopyFilesWithPackages, TakesOnlySelectedPackages)
{
    // lang-en.zip and Extensionless are to be unpacked, the latter although its entry has no
    // ".zip". lang-de.zip and pradel.zip are of accepted kinds but not selected, and the kind of
    // base-plain.zip is not accepted.
    Packages({
        {L"lang-en.zip", tiFenna, L"Lang", true, L"EN"},
        {L"lang-de.zip", tiFenna, L"Lang", true, L"DE"},
        {L"pradel.zip", tiFenna, L"", false, L"", true},
        {L"Extensionless", tiPradel},
        {L"base-plain.zip", tiPradelUpdate},
    });

    EXPECT_TRUE(CopyFiles(form, view));

    EXPECT_EQ(ReadFile(installFolder + L"Lang\\en.txt"), "English");
    EXPECT_EQ(ReadFile(installFolder + L"extensionless.txt"), "found as .zip");
    EXPECT_FALSE(Exists(installFolder + L"Lang\\de.txt"));
    EXPECT_FALSE(Exists(installFolder + L"pradel.txt"));
    EXPECT_FALSE(Exists(installFolder + L"Norvik.exe"));
    EXPECT_TRUE(Exists(installFolder + L"Norvik.INI"));
    // The overall bar counts the packages of the installation's kinds; only those tried move it.
    const TProgressBar& overall = form.Controls().Get<TProgressBar>(L"ProgressCopyInstall");
    // Three packages of tiFenna and one of tiPradel make 4; the tiPradelUpdate one does not count.
    // Two of the four were unpacked, so the bar stops at 2.
    EXPECT_EQ(overall.Max(), 4);
    EXPECT_EQ(overall.Position(), 2);
}

// The configuration does not depend on any package: with none to unpack, the step still succeeds
// and writes it.
TEST_F(CopyFilesWithPackages, EmptyPackageListStillWritesTheConfiguration)
{
    // The folder page has made the folder.
    fs::create_directories(fs::path(installFolder));
    EXPECT_TRUE(CopyFiles(form, view));
    EXPECT_TRUE(Exists(installFolder + L"Norvik.INI"));
    EXPECT_EQ(log.Uroven(), 0);
}

TEST_F(CopyFilesWithPackages, PackageThatIsNotAnArchiveEndsTheStepWithItsError)
{
    // The bad package stands between two good ones, so the test sees both what stays from before
    // the failure and what no longer happens after it.
    Packages({{L"lang-en.zip", tiFenna}, {L"broken.zip", tiFenna}, {L"Extensionless", tiFenna}});

    bool copied = true;
    // AnswerEachModal closes the boxes with the given results in turn and returns their texts, so
    // the size of the list is the number of boxes shown.
    const std::vector<std::wstring> boxes = AnswerEachModal({mrOk}, [&] { copied = CopyFiles(form, view); });

    EXPECT_FALSE(copied);
    ASSERT_EQ(boxes.size(), 1u);
    // Only the fixed beginning is compared; the cause that follows the bracket depends on the
    // reader's error.
    EXPECT_EQ(boxes[0].rfind(L"Chyba při rozbalování souboru \"" + PackageFixtureFolder() + L"broken.zip\".\r(", 0), 0u);
    EXPECT_TRUE(StopRequested && RunFailed) << "a failure, not the user's stop";

    // What an earlier package unpacked is not taken back by this step.
    EXPECT_EQ(ReadFile(installFolder + L"en.txt"), "English");
    EXPECT_FALSE(Exists(installFolder + L"extensionless.txt"));
    // The configuration is written only after all packages have succeeded, so its absence marks a
    // step that broke off.
    EXPECT_FALSE(Exists(installFolder + L"Norvik.INI"));
    EXPECT_EQ(log.Uroven(), 0);
}

// Whatever way a package is damaged, the copy ends with its message as after a
// stop: no entry of it is half written and nothing after it is unpacked.
class DamagedPackageWithPackages : public CopyFilesWithPackages, public testing::WithParamInterface<const wchar_t*> {};

// Same arrangement as for the package that is no archive, with a good package before and after the
// damaged one, run once for each kind of damage.
TEST_P(DamagedPackageWithPackages, EndsTheCopyWithItsMessage)
{
    const std::wstring damaged = std::wstring(L"damaged-") + GetParam() + L".zip";
    Packages({{L"lang-en.zip", tiFenna}, {damaged, tiFenna}, {L"Extensionless", tiFenna}});

    bool copied = true;
    const std::vector<std::wstring> boxes =
        AnswerEachModal({mrOk}, [&] { copied = CopyFiles(form, view); });

    EXPECT_FALSE(copied);
    ASSERT_EQ(boxes.size(), 1u);
    const std::wstring expected = L"Chyba při rozbalování souboru \"" + PackageFixtureFolder() + damaged + L"\".";
    // The text ends before the cause, which differs from one kind of damage to the next.
    EXPECT_EQ(boxes[0].rfind(expected, 0), 0u) << Utf8FromWide(boxes[0]);
    EXPECT_TRUE(RunFailed);
    EXPECT_EQ(ReadFile(installFolder + L"en.txt"), "English");
    EXPECT_FALSE(Exists(installFolder + L"extensionless.txt"));
    EXPECT_FALSE(Exists(installFolder + L"Norvik.INI"));
    // A file still being unpacked has this extension; none may be left behind, however far the
    // reader got.
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(installFolder)))
        EXPECT_NE(entry.path().extension(), L".norvik-part") << entry.path();
    EXPECT_EQ(log.Uroven(), 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedPackageWithPackages,
                         testing::Values(L"truncated", L"not-a-zip", L"offset-lie", L"count-lie", L"size-lie",
                                         L"unknown-method", L"strong-encryption", L"split", L"aes-code"),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so
                             // "offset-lie" becomes "offset_lie".
                             std::string name = Utf8FromWide(info.param);
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// The client and its callers know the program as the folder spells it.
TEST_F(CopyFilesWithPackages, AReplacedFileKeepsTheNameAsTheFolderSpelledIt)
{
    // The package spells the name Norvik.exe; on Windows both spellings mean the same file.
    WriteFile(installFolder + L"NORVIK.EXE", "old program");
    Packages({{L"base-plain.zip", tiFenna}});
    {
        TRollbackJournal journal(installFolder);
        // CopyFiles finds the journal through this global pointer. It is cleared before the
        // journal goes out of scope, so that it never points to a destroyed object.
        ActiveJournal = &journal;
        EXPECT_TRUE(CopyFiles(form, view));
        ActiveJournal = nullptr;
        journal.Commit();
    }
    std::vector<std::wstring> names;
    // Listing the folder gives the spelling stored on disk. Opening the file would prove nothing,
    // as either spelling opens it.
    for (const auto& entry : fs::directory_iterator(fs::path(installFolder))) names.push_back(entry.path().filename());
    EXPECT_NE(std::find(names.begin(), names.end(), L"NORVIK.EXE"), names.end());
    EXPECT_EQ(std::find(names.begin(), names.end(), L"Norvik.exe"), names.end());
    EXPECT_EQ(ReadFile(installFolder + L"NORVIK.EXE"), ReadFile(PackageFixtureFolder() + L"tree\\Norvik.exe"));
}

// A plain overwrite of a read-only file is refused, so the replacement has to get round the
// attribute and then give the new file the same ones.
TEST_F(CopyFilesWithPackages, ReadOnlyTargetIsReplacedAndKeepsItsAttributes)
{
    const std::wstring target = installFolder + L"Norvik.exe";
    WriteFile(target, "old program");
    SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
    // Read back rather than assumed, because the system may keep other bits beside the two set
    // here; the whole value is compared at the end.
    const DWORD attributes = GetFileAttributesW(target.c_str());
    // Makes sure that the attribute was really set, without which the test would show nothing.
    ASSERT_TRUE(attributes & FILE_ATTRIBUTE_READONLY);
    Packages({{L"base-plain.zip", tiFenna}});

    ASSERT_TRUE(CopyFiles(form, view));

    EXPECT_EQ(ReadFile(target), Packed(L"Norvik.exe"));
    EXPECT_EQ(GetFileAttributesW(target.c_str()), attributes);
}

// The second entry of a file waits until the first has taken the file's name,
// also when it spells the name in other letters.
TEST_F(CopyFilesWithPackages, AFileTwiceInAPackageEndsAsItsLaterEntry)
{
    // With a file already there, the first entry replaces the old version and the second replaces
    // the first one's.
    WriteFile(installFolder + L"Twice.txt", "previous");
    Packages({{L"twice.zip", tiFenna}});
    bool copied = false;

    // No answers are prepared, because the second entry must not lead to a question about a file
    // in use.
    const std::vector<std::wstring> questions = AnswerEachModal({}, [&] { copied = CopyFiles(form, view); });

    EXPECT_TRUE(copied);
    EXPECT_TRUE(questions.empty());
    EXPECT_EQ(ReadFile(installFolder + L"Twice.txt"), "second entry");
    EXPECT_EQ(ReadFile(installFolder + L"Other.txt"), "between");
    ExpectNoPartialFiles();
}

// Written files wait for the disk before they take their names: a stop among
// them leaves every file whole, those unpacked before it in their new version.
TEST_F(CopyFilesWithPackages, AStopAmongWaitingFilesLeavesEachFileInOneWholeVersion)
{
    const fs::path tree(PackageFixtureFolder() + L"small-files-tree");
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(tree))
        if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), tree));
    // Each file gets the same old content, so that afterwards its bytes tell which version it
    // holds; anything else would be a half-written file.
    for (const fs::path& file : files) {
        fs::create_directories(fs::path(installFolder) / file.parent_path());
        WriteFile((fs::path(installFolder) / file).wstring(), "previous");
    }
    Packages({{L"small-files.zip", tiFenna}});
    // A quarter as many rounds as there are files, meant to place the stop among them: 400 files
    // would give round 100.
    view.stopAtRound = int(files.size() / 4);

    EXPECT_FALSE(CopyFiles(form, view));

    int renewed = 0;
    int previous = 0;
    for (const fs::path& file : files) {
        const std::string bytes = ReadFile((fs::path(installFolder) / file).wstring());
        if (bytes == "previous") {
            ++previous;
            continue;
        }
        // Whatever is not the old text must equal the packed file completely.
        EXPECT_EQ(bytes, ReadFile((tree / file).wstring())) << file.string();
        ++renewed;
    }
    // Both counts have to be above 0; otherwise the stop came before the first file or after the
    // last, and the test has shown nothing.
    EXPECT_GT(renewed, 0);
    EXPECT_GT(previous, 0);
    ExpectNoPartialFiles();
    // Each entry the copy went past before the one it stopped in: "... ( Help\...\Sestava0000.txt )".
    std::vector<std::wstring> passed;
    // In "X ( a.txt )" the separator is found at 1. The name starts 3 further on, and its length
    // is 11 - 1 - 5 = 5, the 5 being the three characters before it and the two after it.
    for (const std::wstring& status : view.statuses)
        if (const std::size_t name = status.rfind(L" ( "); name != std::wstring::npos)
            passed.push_back(status.substr(name + 3, status.size() - name - 5));
    ASSERT_FALSE(passed.empty());
    // The last status names the entry in which the stop took effect, and that one was not
    // finished.
    passed.pop_back();
    // Names that end in a backslash are folders and have no content to compare.
    std::erase_if(passed, [](const std::wstring& name) { return name.back() == L'\\'; });
    // Every file passed before the stop has its new version, so those still waiting for the disk
    // were finished and not dropped.
    EXPECT_EQ(int(passed.size()), renewed);
    for (const std::wstring& name : passed) EXPECT_EQ(ReadFile(installFolder + name), ReadFile((tree / name).wstring()));
}

TEST_F(CopyFilesWithPackages, OnlyChangedModeLeavesFilesOfTheSameSizeAndDayAlone)
{
    form.InstalovatJenRozdilneSoubory = true;
    // Same size as packed: one on the packing day at another hour, one a day later.
    WriteFile(installFolder + L"System\\Tisk.dll", "library 1");
    // Same size and same day, but 18:00 instead of 10:20: the hour does not count, so this file
    // stays.
    SetLocalLastWrite(installFolder + L"System\\Tisk.dll", 2021, 3, 4, 18);
    WriteFile(installFolder + L"Help\\cs\\Uvod.htm", "<html>1</html>");
    // Same size but a day later, so this file is replaced although it is the newer one.
    SetLocalLastWrite(installFolder + L"Help\\cs\\Uvod.htm", 2021, 3, 5, 10);
    Packages({{L"base-aes256.zip", tiFenna}});

    ASSERT_TRUE(CopyFiles(form, view));

    EXPECT_EQ(ReadFile(installFolder + L"System\\Tisk.dll"), "library 1");
    EXPECT_EQ(ReadFile(installFolder + L"Help\\cs\\Uvod.htm"), Packed(L"Help\\cs\\Uvod.htm"));
    // A file that is not there yet is installed in this mode too.
    EXPECT_EQ(ReadFile(installFolder + L"Norvik.exe"), Packed(L"Norvik.exe"));
    // A file left alone is not logged as unpacked either.
    EXPECT_FALSE(Logged(Text(msgExtractArchive) + std::wstring(L"System\\Tisk.dll")));
}

// The mode decides from the central directory alone, so an entry it leaves
// alone is never read: its wrong authentication code goes unnoticed.
TEST_F(CopyFilesWithPackages, OnlyChangedModeReadsNoEntryItLeavesAlone)
{
    form.InstalovatJenRozdilneSoubory = true;
    // The size equals that of the packed Data.bin and the time set below is on its packing day, so
    // the mode leaves the file alone. The same package ends the copy in the damage test above,
    // where no such file is in place.
    const std::string inPlace(600'001, 'k');
    WriteFile(installFolder + L"Data.bin", inPlace);
    SetLocalLastWrite(installFolder + L"Data.bin", 2021, 3, 4, 18);
    Packages({{L"damaged-aes-code.zip", tiFenna}});
    bool copied = false;

    // An answer is ready only so that an unexpected box would not block the test; none may appear.
    const std::vector<std::wstring> questions = AnswerEachModal({mrCancel}, [&] { copied = CopyFiles(form, view); });

    EXPECT_TRUE(copied);
    EXPECT_TRUE(questions.empty());
    EXPECT_EQ(ReadFile(installFolder + L"Data.bin"), inPlace);
    // The rest of the package is still unpacked as usual.
    EXPECT_EQ(ReadFile(installFolder + L"Text.txt"), ReadFile(PackageFixtureFolder() + L"aes-tree\\Text.txt"));
    ExpectNoPartialFiles();
}

// Windows lets the file of a running program be renamed but not overwritten, so the old file goes
// to the name with an underscore and the new one takes its place.
TEST_F(CopyFilesWithPackages, FileHeldByARunningClientIsMovedAsideAfterAnOlderCopyIsDeleted)
{
    WriteFile(installFolder + L"Norvik.exe", "running client");
    // A leftover of an earlier update holds the name that the running client's file needs, so it
    // has to be deleted first.
    WriteFile(installFolder + L"Norvik.exe_", "client moved aside last time");
    Packages({{L"base-plain.zip", tiFenna}});
    bool copied = false;
    {
        // The file is held for exactly the length of the copy and released before its content is
        // read below.
        THeldFile held(installFolder + L"Norvik.exe", L"image");
        ASSERT_TRUE(held.Held());
        copied = CopyFiles(form, view);
    }

    EXPECT_TRUE(copied);
    EXPECT_EQ(ReadFile(installFolder + L"Norvik.exe"), Packed(L"Norvik.exe"));
    // The underscore file now holds the client that was running, not the one from the time before.
    EXPECT_EQ(ReadFile(installFolder + L"Norvik.exe_"), "running client");
    ExpectNoPartialFiles();
}

// Differs from the test before in that the leftover is held too, so the name for moving the client
// aside never becomes free.
TEST_F(CopyFilesWithPackages, OlderCopyThatCannotBeDeletedIsAskedAboutAndNoStopsTheRun)
{
    WriteFile(installFolder + L"Norvik.exe", "running client");
    WriteFile(installFolder + L"Norvik.exe_", "older client still running");
    Packages({{L"base-plain.zip", tiFenna}});
    std::vector<std::wstring> questions;
    bool copied = true;
    {
        THeldFile client(installFolder + L"Norvik.exe", L"image");
        THeldFile olderClient(installFolder + L"Norvik.exe_", L"exclusive");
        ASSERT_TRUE(client.Held() && olderClient.Held());
        // Repeat the deletion once, then give up.
        questions = AnswerEachModal({mrOk, mrCancel}, [&] { copied = CopyFiles(form, view); });
    }

    EXPECT_FALSE(copied);
    const std::wstring question =
        L"Nepodařilo se smazat soubor \"" + installFolder + L"Norvik.exe_\". Opakovat ? ";
    // The same question twice: mrOk led to another attempt, which failed again, and mrCancel ended
    // the run.
    EXPECT_EQ(questions, (std::vector<std::wstring>{question, question}));
    // Neither file was touched, so the installed client still works after the run is given up.
    EXPECT_EQ(ReadFile(installFolder + L"Norvik.exe"), "running client");
    EXPECT_EQ(ReadFile(installFolder + L"Norvik.exe_"), "older client still running");
    EXPECT_FALSE(Exists(installFolder + L"Norvik.INI"));
    ExpectNoPartialFiles();
}

TEST_F(CopyFilesWithPackages, FileThatCannotBeReplacedIsRetriedThreeTimesThenAskedAbout)
{
    WriteFile(installFolder + L"Norvik.exe", "client holding its file");
    Packages({{L"base-plain.zip", tiFenna}});
    std::vector<std::wstring> questions;
    bool copied = true;
    {
        // Held exclusively, the file can be neither renamed nor written, unlike a file held as a
        // program's image.
        THeldFile held(installFolder + L"Norvik.exe", L"exclusive");
        ASSERT_TRUE(held.Held());
        // Not renamed: carry on; the file still cannot be written: do not repeat.
        questions = AnswerEachModal({mrCancel, mrCancel}, [&] { copied = CopyFiles(form, view); });
    }

    EXPECT_FALSE(copied);
    EXPECT_TRUE(StopRequested);
    const std::wstring target = installFolder + L"Norvik.exe";
    // The box puts its own " ? " after a question.
    EXPECT_EQ(questions, (std::vector<std::wstring>{
                             L"Nepodařilo se přejmenovat soubor \"" + target + L"\". Ukončit instalaci ? ",
                             L"Chyba při instalaci souboru \"" + target +
                                 L"\". Soubor zřejmě využívá spuštěný NORVIK Quillo. Opakovat ? "}));
    EXPECT_EQ(form.ErrorCreate, 4);
    // The form still names the file at which the step failed.
    EXPECT_EQ(form.FNameExtract, target);
    EXPECT_EQ(ReadFile(target), "client holding its file");
    EXPECT_FALSE(Exists(installFolder + L"Norvik.INI"));
    ExpectNoPartialFiles();
}

TEST_F(CopyFilesWithPackages, StopInsideAnEntryKeepsTheOldFileAndWritesNoConfiguration)
{
    WriteFile(installFolder + L"Big.bin", "the previous version");
    Packages({{L"big.zip", tiFenna}, {L"lang-en.zip", tiFenna}});
    // The fifth round falls while Big.bin is being unpacked, so its new version is incomplete at
    // that moment.
    view.stopAtRound = 5;

    EXPECT_FALSE(CopyFiles(form, view));

    // The entry is unpacked beside its target and takes the name only when complete, so a stop
    // leaves the old file as it was.
    EXPECT_EQ(ReadFile(installFolder + L"Big.bin"), "the previous version");
    EXPECT_FALSE(Exists(installFolder + L"Next.txt"));
    // The stop ends the whole list, not just the package in which it came.
    EXPECT_FALSE(Exists(installFolder + L"en.txt"));
    EXPECT_FALSE(Exists(installFolder + L"Norvik.INI"));
    ExpectNoPartialFiles();
    EXPECT_EQ(log.Uroven(), 0);
}

class RefusedEntryWithPackages : public CopyFilesWithPackages, public testing::WithParamInterface<const wchar_t*> {};

// Each package holds a good entry, then one whose name must be refused, then another good one. The
// refusal is a failure of the step: the first file stays and the last is never reached.
TEST_P(RefusedEntryWithPackages, IsAFailedEntryAndNothingIsWrittenOutside)
{
    const std::wstring package = L"hostile-" + std::wstring(GetParam()) + L".zip";
    Packages({{package, tiFenna}});
    // The root of the drive lies outside the scratch folder and may already hold such a file, so
    // the test compares before and after and does not demand its absence.
    const bool driveFileBefore = Exists(L"C:\\escape.txt");
    bool copied = true;

    const std::vector<std::wstring> questions = AnswerEachModal({mrOk}, [&] { copied = CopyFiles(form, view); });

    EXPECT_FALSE(copied);
    ASSERT_EQ(questions.size(), 1u);
    const std::wstring prefix = L"Chyba při rozbalování souboru \"" + PackageFixtureFolder() + package + L"\".\r(";
    EXPECT_EQ(questions[0].substr(0, prefix.size()), prefix) << Utf8FromWide(questions[0]);
    EXPECT_TRUE(Logged(L"Chyba při rozbalování souboru \"" + PackageFixtureFolder() + package + L"\". "));
    EXPECT_EQ(ReadFile(installFolder + L"first.txt"), "first");
    EXPECT_FALSE(Exists(installFolder + L"last.txt"));
    // Searched by name here and by content in the next check, since the refused entry could also
    // land under a changed name.
    EXPECT_TRUE(FilesEndingIn(scratch.Folder(), L"escape.txt").empty());
    EXPECT_TRUE(FilesHolding(scratch.Folder(), "escaped").empty());
    EXPECT_EQ(Exists(L"C:\\escape.txt"), driveFileBefore);
    EXPECT_FALSE(Exists(installFolder + L"Norvik.INI"));
}

// Names that lead upwards, name a drive, the root or a device, and two cases, "rollback" and
// "backup", named after the installer's own folders.
INSTANTIATE_TEST_SUITE_P(Names, RefusedEntryWithPackages,
                         testing::Values(L"parent", L"drive", L"rooted", L"slash-rooted", L"device",
                                         L"inner-parent", L"rollback", L"backup"));

// Here the entry's name is harmless and the package's own target folder leads out, so the check
// has to cover the joined path.
TEST_F(CopyFilesWithPackages, APackageFolderAboveTheTargetIsRefusedAndNothingIsWrittenThere)
{
    Packages({{L"lang-en.zip", tiFenna, L"..\\Outside"}});
    bool copied = true;

    const std::vector<std::wstring> questions = AnswerEachModal({mrOk}, [&] { copied = CopyFiles(form, view); });

    EXPECT_FALSE(copied);
    // The whole message is compared: it names the entry, the install folder and the package folder
    // as it was written in the list.
    EXPECT_EQ(questions, std::vector<std::wstring>{L"Chyba při rozbalování souboru \"" + PackageFixtureFolder() +
                                                   L"lang-en.zip\".\r(The entry en.txt would be written outside the "
                                                   L"folder " + form.AdrInstall + L" (its package folder is ..\\Outside))"});
    EXPECT_TRUE(FilesEndingIn(scratch.Folder(), L"en.txt").empty());
    // The refusal comes before any folder is made, so not even an empty one appears.
    EXPECT_FALSE(Exists(scratch.Folder() + L"Outside"));
    EXPECT_FALSE(Exists(installFolder + L"Norvik.INI"));
}

TEST_F(CopyFilesWithPackages, RepeatProcessesTheFailedEntryAgainInsteadOfSkippingIt)
{
    Packages({{L"hostile-parent.zip", tiFenna}});
    bool copied = true;

    // mrCancel asks for another try and mrOk gives up. The second question shows that the same
    // entry was tried again; had it been skipped, last.txt would have been unpacked.
    const std::vector<std::wstring> questions =
        AnswerEachModal({mrCancel, mrOk}, [&] { copied = CopyFiles(form, view); });

    EXPECT_FALSE(copied);
    EXPECT_EQ(questions.size(), 2u);
    EXPECT_FALSE(Exists(installFolder + L"last.txt"));
}

// The installed file's content, whose length is its size, and its day and hour in March 2021, with
// the expected verdict.
struct UnchangedCase {
    const char* content;
    WORD day;
    WORD hour;
    bool unchanged;
};

// Calls IsUnchangedTarget directly and needs only a folder, not a package run.
class UnchangedTarget : public testing::TestWithParam<UnchangedCase> {
protected:
    TScratchFolder scratch{"norvik-unchanged-"};
};

// The entry: 9 bytes, packed on 4 March 2021 at 10:20:30.
TEST_P(UnchangedTarget, NeedsTheSameSizeAndTheSameDay)
{
    TArchiveEntry entry;
    entry.name = L"Tisk.dll";
    entry.size = 9;
    // The DOS form of date and time: years since 1980 from bit 9, the month from bit 5, then the
    // day; hours from bit 11, minutes from bit 5, then half the seconds. That gives 41, 3, 4 and
    // 10, 20, 15, where 15 means 30 seconds.
    entry.modified = {((2021 - 1980) << 9) | (3 << 5) | 4, (10 << 11) | (20 << 5) | 15};
    const std::wstring target = scratch.Folder() + L"Tisk.dll";
    WriteFile(target, GetParam().content);
    SetLocalLastWrite(target, 2021, 3, GetParam().day, GetParam().hour);

    EXPECT_EQ(IsUnchangedTarget(target, entry), GetParam().unchanged);
}

// The calendar day decides, not the distance in time: 23:00 on the 4th is over twelve hours after
// packing and counts as unchanged, 23:00 on the 3rd is under twelve hours before it and does not.
// The last two contents have 10 and 7 bytes instead of 9.
INSTANTIATE_TEST_SUITE_P(Cases, UnchangedTarget, testing::Values(
    UnchangedCase{"library 1", 4, 10, true},
    UnchangedCase{"library 1", 4, 0, true},
    UnchangedCase{"library 1", 4, 23, true},
    UnchangedCase{"library 1", 5, 0, false},
    UnchangedCase{"library 1", 3, 23, false},
    UnchangedCase{"library 12", 4, 10, false},
    UnchangedCase{"library", 4, 10, false}));

// The run takes a folder it has made as there; removed behind its back, the
// folder is made again when the next file in it cannot be created.
TEST_F(CopyFilesWithPackages, AFolderRemovedAfterTheRunMadeItIsMadeAgainForTheNextFile)
{
    TArchiveReader reader(PackageFixtureFolder() + L"base-plain.zip", "", SystemOemCodePage());
    // Entry names keep the slash of the archive, while the target path below uses backslashes.
    const auto library = std::find_if(reader.Entries().begin(), reader.Entries().end(),
                                      [](const TArchiveEntry& entry) { return entry.name == L"System/Tisk.dll"; });
    ASSERT_NE(library, reader.Entries().end());
    const std::wstring target = installFolder + L"System\\Tisk.dll";
    // Returns true at each call, so neither extraction is stopped.
    const TExtractProgress progress = [](std::uint64_t, std::uint64_t) { return true; };
    int failures = 0;
    // Allows another attempt after the first and second failure and refuses after the third, so
    // the test ends even if the folder is never made again.
    const TCreateFailure tryAgain = [&](const std::wstring&) { return ++failures < 3; };
    // Both calls share this object. After the first one it takes System as present, and that
    // knowledge is out of date once the folder is removed.
    TKnownFolders folders;

    ASSERT_EQ(PlaceEntry(reader, *library, target, folders, progress, tryAgain), TPlaceResult::Written);
    fs::remove_all(fs::path(installFolder + L"System"));
    ASSERT_FALSE(Exists(installFolder + L"System"));
    EXPECT_EQ(PlaceEntry(reader, *library, target, folders, progress, tryAgain), TPlaceResult::Written);

    // The first call had no failure. The second failed once on the absent folder, made it again
    // and succeeded at the next attempt.
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(ReadFile(target), Packed(L"System\\Tisk.dll"));
}

TEST(UnchangedTargetMissing, IsNeverUnchanged)
{
    TArchiveEntry entry;
    // Size 0 is the hard case: a failed query that leaves its data zeroed would look like an empty
    // file of the same size.
    entry.size = 0;
    EXPECT_FALSE(IsUnchangedTarget(L"C:\\no-such-folder\\no-such-file", entry));
}
}
