#pragma once
#include "setupdat/CodePages.h"

#include <optional>
#include <string>

// The code page the package password becomes bytes in. The installer hands
// libzip the password in the ANSI code page of the Windows it runs on, so a
// package opens only where that code page is the one it was packed with.
struct TPasswordCodePage {
    unsigned Number;
    const TCodePageTable* Table;
};

// The ANSI code page of Czech Windows, which the products are installed on.
constexpr unsigned DefaultPasswordCodePage = 1250;

// The code page that a --code-page value names, the default one without a
// value. Throws TUsageError for one the tool has no table for.
TPasswordCodePage PasswordCodePage(const std::optional<std::wstring>& number);

// The password's bytes in the code page. Throws TToolError when a character
// has none there: Windows would put a best-fit look-alike or "?" in its place,
// which the tool does not imitate. The error names neither the password nor
// the character.
std::string PasswordBytes(const std::wstring& password, const TPasswordCodePage& codePage);
