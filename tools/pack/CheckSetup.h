#pragma once
#include "PasswordCodePage.h"

#include <optional>
#include <string>

// check: loads the description with the installer's code, prints it, then
// fetches every package as the installer would and reads it whole with the
// package password in the code page. Without a source the packages are looked
// up as an install run started beside setupDatPath does (LocalPath or that
// folder first, then InstallServer); with one, only there. The description
// must be signed by the maker key given (minisign's public-key line, or
// NoMakerKey), and each package must have the SHA-256 it states. 0 when all
// is well, 1 after printing one line per problem.
int CheckSetup(const std::wstring& setupDatPath, const std::optional<std::wstring>& source,
               const TPasswordCodePage& codePage, const std::string& makerPublicKey);
