#pragma once
#include "PasswordCodePage.h"

#include <optional>
#include <string>

// check: loads the description with the installer's code, prints it, then
// fetches every package as the installer would and reads it whole with the
// package password in the code page. Without a source the packages are looked
// up as an install run started beside setupDatPath does (LocalPath or that
// folder first, then InstallServer); with one, only there. 0 when all is well,
// 1 after printing one line per problem.
int CheckSetup(const std::wstring& setupDatPath, const std::optional<std::wstring>& source,
               const TPasswordCodePage& codePage);
