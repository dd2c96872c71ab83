#pragma once
#include <string>

// The possible companions of an installer file name: its name without the
// extension followed by ".ini" (a configuration file for the setup), ".bat"
// and ".cmd" (a batch file that installs instead of the installer).
struct TCompanionNames {
    std::wstring Ini;
    std::wstring Bat;
    std::wstring Cmd;
};
TCompanionNames CompanionNames(const std::wstring& fileName);

// Local paths of the installer and of the companions that were found (empty: absent).
struct TInstallFiles {
    std::wstring Installer;
    std::wstring Ini;
    std::wstring Bat;
    std::wstring Cmd;
};

// The file to start and its parameters: a ".cmd" companion before a ".bat"
// one, each with the parameters unchanged; else the installer, with the
// ".ini" companion given as its configuration file when there is one.
struct TInstallCommand {
    std::wstring File;
    std::wstring Parameters;
};
TInstallCommand FormInstallCommand(const TInstallFiles& files, const std::wstring& parameters);

// The error text, a line break, the "error code" text and the exit code right after it.
std::wstring InstallFailureText(const std::wstring& errorText, const std::wstring& errorCodeText, long exitCode);
