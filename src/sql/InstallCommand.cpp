/*
 * Works out what to start for an installer and how to word its failure, purely from strings;
 * looking for the companion files is left to the caller.
 */
#include "sql/InstallCommand.h"

namespace {
// The name up to its last dot, where that dot belongs to the file name and not to a folder.
std::wstring WithoutExtension(const std::wstring& fileName)
{
    const size_t dot = fileName.find_last_of(L'.');
    const size_t separator = fileName.find_last_of(L"\\/:");
    // In "C:\a.b\setup" the dot at 4 precedes the separator at 6, so it belongs to a folder and
    // the name stays whole.
    if (dot == std::wstring::npos || (separator != std::wstring::npos && dot < separator)) return fileName;
    return fileName.substr(0, dot);
}
}

TCompanionNames CompanionNames(const std::wstring& fileName)
{
    const std::wstring stem = WithoutExtension(fileName);
    return {stem + L".ini", stem + L".bat", stem + L".cmd"};
}

TInstallCommand FormInstallCommand(const TInstallFiles& files, const std::wstring& parameters)
{
    if (!files.Cmd.empty()) return {files.Cmd, parameters};
    if (!files.Bat.empty()) return {files.Bat, parameters};
    // The quotes keep a path with spaces together as one argument.
    if (!files.Ini.empty()) return {files.Installer, parameters + L" /ConfigurationFile=\"" + files.Ini + L"\""};
    return {files.Installer, parameters};
}

std::wstring InstallFailureText(const std::wstring& errorText, const std::wstring& errorCodeText, long exitCode)
{
    return errorText + L"\n\r" + errorCodeText + std::to_wstring(exitCode);
}
