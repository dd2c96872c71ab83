#include "setupdat/SystemOemCodePage.h"

#include <windows.h>

TOemCodePage SystemOemCodePage()
{
    const unsigned number = GetOEMCP();
    return {number, [number](std::string_view bytes) {
                // A stored name is at most 65,535 bytes long.
                if (bytes.empty()) return std::wstring();
                const int length = int(bytes.size());
                const int size = MultiByteToWideChar(number, 0, bytes.data(), length, nullptr, 0);
                std::wstring text(std::size_t(size), L'\0');
                MultiByteToWideChar(number, 0, bytes.data(), length, text.data(), size);
                return text;
            }};
}
