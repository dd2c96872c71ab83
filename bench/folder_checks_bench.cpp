// Times the checks that run on every keystroke in the folder field, on a
// folder holding an installation: the path test, what TInfoInstall finds
// there (one directory entry, one file's version) and the version verdict.
// Prints the median of many keystrokes. A Windows program: scripts/bench runs
// it under Wine.
#include "setupdat/ScratchFolder.h"
#include "wizard/FolderChecks.h"
#include "wizard/InfoInstall.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {
constexpr int kKeystrokes = 5000;

// An installation as the wizard meets it: its program file (this program,
// which carries a version resource) among the other files of the folder.
std::wstring MakeInstallation(const TScratchFolder& scratch)
{
    const std::wstring folder = scratch.SubFolder(L"Norvik");
    wchar_t self[MAX_PATH];
    const std::wstring program(self, GetModuleFileNameW(nullptr, self, MAX_PATH));
    for (const wchar_t* name : {L"Norvik.INI", L"NORVIK.EXE", L"Norvik.chm", L"qServer.exe"})
        CopyFileW(program.c_str(), (folder + name).c_str(), FALSE);
    return folder.substr(0, folder.size() - 1);
}

bool OneKeystroke(const std::wstring& folderText)
{
    if (!KontrolaCesty(folderText)) return false;
    const TInfoInstall info(folderText);
    return KontrolaVerze(info.Found(), L"3.1.10.0001").updateVerion;
}
}

int main()
{
    TScratchFolder scratch("norvik-bench-");
    const std::wstring folder = MakeInstallation(scratch);
    if (!OneKeystroke(folder)) {
        std::fprintf(stderr, "folder_checks_bench: the installation was not recognised\n");
        return 1;
    }
    std::vector<double> milliseconds;
    milliseconds.reserve(kKeystrokes);
    for (int i = 0; i < kKeystrokes; ++i) {
        const auto start = std::chrono::steady_clock::now();
        OneKeystroke(folder);
        milliseconds.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::nth_element(milliseconds.begin(), milliseconds.begin() + kKeystrokes / 2, milliseconds.end());
    std::printf("folder checks per keystroke: %.3f ms (target < 1 ms)\n", milliseconds[kKeystrokes / 2]);
    return 0;
}
