/*
 * Has a second process hold a file open for as long as the object lives. The constructor starts it
 * and waits for its marker file, named after the path with ".held" added, then deletes the marker;
 * the destructor ends the process.
 */
#include "support/HeldFile.h"

#include "support/BuiltPrograms.h"

THeldFile::THeldFile(const std::wstring& path, const wchar_t* sharing)
{
    std::wstring commandLine = L"\"" + BuiltProgram(L"hold_file_program.exe") + L"\" \"" + path + L"\" " + sharing;
    STARTUPINFOW startup{sizeof(startup)};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &FProcess))
        return;
    CloseHandle(FProcess.hThread);
    const std::wstring marker = path + L".held";
    // One limit of ten seconds for both loops, the wait for the marker and its deletion.
    const ULONGLONG end = GetTickCount64() + 10000;
    for (; GetTickCount64() < end; Sleep(20))
        if (GetFileAttributesW(marker.c_str()) != INVALID_FILE_ATTRIBUTES) {
            FHeld = true;
            break;
        }
    // The marker shows before the program has closed it, and an open marker cannot be deleted.
    while (!DeleteFileW(marker.c_str()) && GetLastError() == ERROR_SHARING_VIOLATION && GetTickCount64() < end)
        Sleep(10);
}

THeldFile::~THeldFile()
{
    if (!FProcess.hProcess) return;
    TerminateProcess(FProcess.hProcess, 0);
    // Termination is only requested above; the file is released once the process has really ended.
    WaitForSingleObject(FProcess.hProcess, 10000);
    CloseHandle(FProcess.hProcess);
}
