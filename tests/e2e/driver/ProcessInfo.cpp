/*
 * Describes a process and its parent from a single snapshot of the system's process list, so both
 * entries show the same moment.
 */
#include "ProcessInfo.h"

#include "CommandLine.h"
#include "Json.h"

#include <tlhelp32.h>

#include <optional>

namespace {
std::optional<PROCESSENTRY32W> FindProcess(HANDLE snapshot, DWORD processId)
{
    PROCESSENTRY32W entry{};
    // Process32FirstW fails unless the structure's size is filled in.
    entry.dwSize = sizeof(entry);
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
        if (entry.th32ProcessID == processId) return entry;
    return std::nullopt;
}
}

std::string DescribeProcess(DWORD processId)
{
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) throw CommandError("cannot list the processes");
    const std::optional<PROCESSENTRY32W> process = FindProcess(snapshot, processId);
    // Stays empty when the parent is no longer listed; its id is reported all the same.
    const std::optional<PROCESSENTRY32W> parent =
        process ? FindProcess(snapshot, process->th32ParentProcessID) : std::nullopt;
    // Closed before the throw below, which would otherwise leak the handle.
    CloseHandle(snapshot);
    if (!process) throw CommandError("no process " + std::to_string(processId));
    JsonObject json;
    json.Add("pid", JsonNumber(processId))
        .Add("program", JsonString(process->szExeFile))
        .Add("parent", JsonNumber(process->th32ParentProcessID))
        .Add("parent_program", JsonString(parent ? parent->szExeFile : L""));
    return json.Text();
}
