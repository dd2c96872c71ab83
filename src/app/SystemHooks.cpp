/*
 * Builds the hook table through which the description code reaches folders, environment variables,
 * text decoding and proxy settings.
 */
#include "app/SystemHooks.h"

#include "base/TempFolder.h"
#include "setupdat/SystemProxy.h"
#include "setupdat/SystemTextDecoder.h"

#include <windows.h>

namespace {
std::wstring ProgramFolder()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        // A length equal to the buffer size means the path was cut off, so the buffer doubles and
        // the call repeats. A failed call returns 0 and ends the loop with an empty path.
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    return path.substr(0, path.find_last_of(L'\\') + 1);
}

std::wstring EnvironmentVariable(const std::wstring& name)
{
    DWORD size = GetEnvironmentVariableW(name.c_str(), nullptr, 0);
    if (size == 0) return {};
    std::wstring value(size, L'\0');
    // The first call counts the terminating null, this one does not: for "abc" 4, then 3, so the
    // resize drops the null.
    value.resize(GetEnvironmentVariableW(name.c_str(), value.data(), size));
    return value;
}
}

TSetupDatHooks SystemSetupDatHooks()
{
    TSetupDatHooks hooks;
    hooks.tempFolder = TempFolderPath;
    hooks.programFolder = ProgramFolder;
    hooks.environmentVariable = EnvironmentVariable;
    hooks.decodeText = DecodeWithSystemCodePage;
    hooks.proxyFor = SystemProxyFor;
    return hooks;
}
