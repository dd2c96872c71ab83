// Times what the rollback journal adds to an update: the same package copied
// over an installation of its own files without a journal and with one (its
// records flushed, the previous versions moved aside and dropped at the end),
// and the journal's undo of such an update; medians of alternating rounds.
// Every timed copy must replace every file of the installation, or it timed
// no update. A Windows program: scripts/bench runs it under Wine.
//   rollback_bench <package folder> <package file name> <password> <rounds>
#include "base/ProcessState.h"
#include "engine/CopyFiles.h"
#include "engine/CopyView.h"
#include "engine/RollbackJournal.h"
#include "log/InstallLog.h"
#include "setupdat/ScratchFolder.h"
#include "setupdat/SetupDat.h"
#include "wizard/FInstall.h"

#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {
double Seconds(const std::function<void()>& step)
{
    const auto start = std::chrono::steady_clock::now();
    step();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Calls `visit` with the path of every file below the folder.
template <class TVisit>
void ForEachFileBelow(const std::wstring& folder, TVisit visit)
{
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        const std::wstring path = folder + L"\\" + name;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            ForEachFileBelow(path, visit);
        else
            visit(path);
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

// An installation's files have long been on the disk when an update replaces
// them. Files written a moment ago may not be: the system frees their space
// for less, which would favour the run that drops them earliest.
void WriteThrough(const std::wstring& folder)
{
    ForEachFileBelow(folder, [](const std::wstring& path) {
        HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE) return;
        FlushFileBuffers(file);
        CloseHandle(file);
    });
}

// The file system's number of every file below the folder: a file that was
// replaced, not rewritten where it lay, has a new one.
std::map<std::wstring, std::uint64_t> FileNumbers(const std::wstring& folder)
{
    std::map<std::wstring, std::uint64_t> numbers;
    ForEachFileBelow(folder, [&](const std::wstring& path) {
        HANDLE file = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, 0, nullptr);
        BY_HANDLE_FILE_INFORMATION information{};
        if (file != INVALID_HANDLE_VALUE && GetFileInformationByHandle(file, &information))
            numbers[path] = (std::uint64_t(information.nFileIndexHigh) << 32) | information.nFileIndexLow;
        if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    });
    return numbers;
}

// The package's files of the earlier installation that the copy left as they
// were; Norvik.INI is none of them, the copy edits it where it lies.
std::vector<std::wstring> LeftAlone(const std::map<std::wstring, std::uint64_t>& before, const std::wstring& folder)
{
    const std::map<std::wstring, std::uint64_t> after = FileNumbers(folder);
    const std::wstring configuration = folder + L"\\Norvik.INI";
    std::vector<std::wstring> left;
    for (const auto& [path, number] : before) {
        if (path == configuration) continue;
        const auto now = after.find(path);
        if (now == after.end() || now->second == number) left.push_back(path);
    }
    return left;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

bool Copy(TFInstall& form)
{
    TFormCopyView view(form);
    StopRequested = false;
    return CopyFiles(form, view);
}
}

int main()
{
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv || argc != 5) return 2;
    const int rounds = std::max(1, _wtoi(argv[4]));
    SetLanguageIndex(langCzech);
    TSetupDat setupDat;
    TInstallLog log;
    SetupDat = &setupDat;
    InstallLog = &log;
    setupDat.LocalPath = argv[1];
    setupDat.InstallServer = argv[1];
    setupDat.ZipPassword = argv[3];
    setupDat.ZipFiles = {{argv[2], tiFenna}};

    TScratchFolder scratch{"norvik-rollback-bench-"};
    TFInstall form(TWizardHooks{}, {});
    form.AdrInstall = scratch.Folder() + L"Norvik";
    form.SetInstallType(tiFenna);
    form.SetOfInstallTypeFiles = {tiFenna};
    if (!Copy(form)) return 1;  // the earlier installation

    std::size_t files = 0;
    bool everyFileReplaced = true;
    // Times one copy over the installation and checks that it replaced every file.
    const auto timedUpdate = [&](const std::function<void()>& update) {
        WriteThrough(form.AdrInstall);
        const std::map<std::wstring, std::uint64_t> before = FileNumbers(form.AdrInstall);
        files = before.size() - before.count(form.AdrInstall + L"\\Norvik.INI");
        const double seconds = Seconds(update);
        const std::vector<std::wstring> left = LeftAlone(before, form.AdrInstall);
        if (!left.empty()) {
            std::fwprintf(stderr, L"rollback_bench: the update left %zu of %zu files alone, %ls the first\n",
                          left.size(), files, left.front().c_str());
            everyFileReplaced = false;
        }
        return seconds;
    };

    // Alternating rounds, so that the page cache and the machine's other work weigh on both alike.
    std::vector<double> plain, journalled, committed, undone;
    for (int round = 0; round < rounds; ++round) {
        const auto withoutJournal = [&] { plain.push_back(timedUpdate([&] { Copy(form); })); };
        const auto withJournal = [&] {
            double commit = 0;
            journalled.push_back(timedUpdate([&] {
                TRollbackJournal journal(form.AdrInstall);
                ActiveJournal = &journal;
                Copy(form);
                ActiveJournal = nullptr;
                commit = Seconds([&] { journal.Commit(); });
            }));
            committed.push_back(commit);
        };
        if (round % 2) {
            withJournal();
            withoutJournal();
        } else {
            withoutJournal();
            withJournal();
        }
        {
            TRollbackJournal journal(form.AdrInstall);
            ActiveJournal = &journal;
            Copy(form);
            ActiveJournal = nullptr;
        }
        WriteThrough(form.AdrInstall);
        undone.push_back(Seconds([&] { UndoJournalledRun(form.AdrInstall); }));
    }
    if (!everyFileReplaced) return 1;
    const double share = Median(journalled) / Median(plain) - 1;
    std::printf("rollback journal in a real update (every one of %zu files replaced; medians of %d alternating "
                "rounds): without journal %.2f s, with journal %.2f s (%.2f s of it dropping the previous versions "
                "at the end): %+.1f %% (target at most +5 %%): %s; the journal's undo of that update %.2f s\n",
                files, rounds, Median(plain), Median(journalled), Median(committed), share * 100,
                share <= 0.05 ? "PASS" : "MISS", Median(undone));
    return 0;
}
