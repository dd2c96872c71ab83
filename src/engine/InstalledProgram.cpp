#include "engine/InstalledProgram.h"

#include "engine/InstallPaths.h"
#include "engine/ProgramStart.h"
#include "log/InstallLog.h"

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
    StartProgram(program);
}
