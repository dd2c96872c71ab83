/*
 * Supplies the settings that the setup.dat code asks its host for: folders, environment variables
 * and text decoding. On Windows they come from the system; elsewhere the OEM code page is a
 * built-in one and decodeText keeps its default.
 */
#include "ToolHooks.h"

#include "base/UnicodeConvert.h"

#include <cstdlib>

#ifdef _WIN32
#include "setupdat/SystemOemCodePage.h"
#include "setupdat/SystemTextDecoder.h"
#endif

std::wstring EnvironmentVariable(const std::wstring& name)
{
#ifdef _WIN32
    // An unset variable gives a null pointer, which becomes an empty string, so callers cannot
    // tell unset from empty.
    const wchar_t* value = _wgetenv(name.c_str());
    return value ? value : L"";
#else
    const char* value = std::getenv(Utf8FromWide(name).c_str());
    return value ? WideFromUtf8(value) : L"";
#endif
}

TOemCodePage ToolOemCodePage()
{
#ifdef _WIN32
    return SystemOemCodePage();
#else
    return BuiltInOemCodePage();
#endif
}

TSetupDatHooks ToolHooks(const std::wstring& tempFolder, const std::wstring& programFolder)
{
    TSetupDatHooks hooks;
    // The folders are captured by value because the hooks may be called after this function's
    // parameters are gone.
    hooks.tempFolder = [tempFolder] { return tempFolder; };
    hooks.programFolder = [programFolder] { return programFolder; };
    hooks.environmentVariable = EnvironmentVariable;
#ifdef _WIN32
    hooks.decodeText = DecodeWithSystemCodePage;
#endif
    return hooks;
}
