/*
 * Asks Windows for the byte count first, then converts into a string of that size; an empty
 * password or a failed count gives no bytes.
 */
#include "setupdat/PackagePassword.h"

#include <windows.h>

std::string PackagePasswordBytes(const std::wstring& password)
{
    if (password.empty()) return {};
    const int size = WideCharToMultiByte(CP_ACP, 0, password.data(), int(password.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(std::size_t(size > 0 ? size : 0), '\0');
    if (size > 0)
        WideCharToMultiByte(CP_ACP, 0, password.data(), int(password.size()), bytes.data(), size, nullptr, nullptr);
    return bytes;
}
