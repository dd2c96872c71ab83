#include "engine/InstalledProgram.h"

#include "base/Elevation.h"
#include "engine/DesktopShellStart.h"
#include "engine/InstallPaths.h"
#include "engine/ProgramStart.h"
#include "log/InstallLog.h"

namespace {
constexpr wchar_t kStartRoad[] = L"Způsob spuštění : ";

// An administrator's run is elevated (the manifest asks for the highest
// rights), and a client started from it would run as administrator, without
// the user's mapped drive letters: the user's own shell starts it where it can.
void StartAsTheUser(const std::wstring& program, const std::wstring& adrInstall)
{
    if (IsElevated()) {
        const TOutcome shell = StartThroughDesktopShell(program, adrInstall);
        if (shell) {
            LogAdd(kStartRoad + std::wstring(L"přes plochu uživatele, s jeho právy"));
            return;
        }
        LogAdd(kStartRoad + std::wstring(L"přímo, plocha uživatele program nespustila (") + shell.Cause + L")");
    } else {
        LogAdd(kStartRoad + std::wstring(L"přímo, instalace neběží se zvýšenými právy"));
    }
    StartProgram(program);
}
}

std::wstring ShortcutTarget(const std::wstring& adrInstall)
{
    return FileInFolder(adrInstall, L"Norvik.EXE");
}

std::wstring InstalledProgram(const std::wstring& adrInstall)
{
    return FindExecutableFor(FileInFolder(adrInstall, L"norvik.exe"));
}

void StartInstalledProgram(const std::wstring& adrInstall)
{
    const std::wstring program = InstalledProgram(adrInstall);
    LogAdd(L"Spouštím : " + program);
    if (!program.empty()) StartAsTheUser(program, adrInstall);
}
