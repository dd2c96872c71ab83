// Times what the rollback journal adds to an update: the same package copied
// over an installation of its own files without a journal and with one (its
// records flushed, the previous versions moved aside and dropped at the end),
// and the journal's undo of such an update. A Windows program: scripts/bench
// runs it under Wine.
//   rollback_bench <package folder> <package file name> <password>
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
#include <cstdio>
#include <functional>

namespace {
double Seconds(const std::function<void()>& step)
{
    const auto start = std::chrono::steady_clock::now();
    step();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// An installation's files have long been on the disk when an update replaces
// them. Files written a moment ago may not be: the system frees their space
// for less, which would favour the run that drops them earliest.
void WriteThrough(const std::wstring& folder)
{
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        const std::wstring path = folder + L"\\" + name;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            WriteThrough(path);
            continue;
        }
        HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE) continue;
        FlushFileBuffers(file);
        CloseHandle(file);
    } while (FindNextFileW(search, &found));
    FindClose(search);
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
    if (!argv || argc != 4) return 2;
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

    // Best of alternating rounds, so that the page cache and the machine's other work weigh on both alike.
    double plain = 1e9, journalled = 1e9, committed = 1e9, undone = 1e9;
    for (int round = 0; round < 2; ++round) {
        WriteThrough(form.AdrInstall);
        plain = std::min(plain, Seconds([&] { Copy(form); }));
        WriteThrough(form.AdrInstall);
        double commit = 0;
        journalled = std::min(journalled, Seconds([&] {
            TRollbackJournal journal(form.AdrInstall);
            ActiveJournal = &journal;
            Copy(form);
            ActiveJournal = nullptr;
            commit = Seconds([&] { journal.Commit(); });
        }));
        committed = std::min(committed, commit);
        {
            TRollbackJournal journal(form.AdrInstall);
            ActiveJournal = &journal;
            Copy(form);
            ActiveJournal = nullptr;
        }
        WriteThrough(form.AdrInstall);
        undone = std::min(undone, Seconds([&] { UndoJournalledRun(form.AdrInstall); }));
    }
    std::printf("update without journal %.2f s, with journal %.2f s (%.2f s of it dropping the previous "
                "versions at the end): %+.1f %% (target <= 5 %%): %s; the journal's undo of that update %.2f s\n",
                plain, journalled, committed, (journalled / plain - 1) * 100,
                journalled <= plain * 1.05 ? "met" : "missed", undone);
    return 0;
}
