#pragma once
#include "wizard/FolderChecks.h"

#include <string>

// What is installed in one folder. Made on every keystroke in the folder
// field, so it reads no more than the folder's first entries and one file's version.
class TInfoInstall {
public:
    explicit TInfoInstall(std::wstring folder);

    const std::wstring& Adresar() const { return adresar_; }
    // The folder exists, is not empty and holds NORVIK.EXE.
    bool Exists() const { return exists_; }
    // "Norvik" when an installation was found.
    const std::wstring& Version() const { return version_; }
    // NORVIK.EXE's version as VersionText writes it; empty without version information.
    const std::wstring& VersionEXE() const { return versionExe_; }

    // For KontrolaVerze.
    TInstallFound Found() const { return {exists_, version_, versionExe_}; }

private:
    std::wstring adresar_;
    bool exists_ = false;
    std::wstring version_;
    std::wstring versionExe_;
};
