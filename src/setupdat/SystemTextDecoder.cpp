/*
 * Converts text in two passes of MultiByteToWideChar, the first to measure and the second to
 * write.
 */
#include "setupdat/SystemTextDecoder.h"

#include <windows.h>

#include <climits>
#include <stdexcept>

std::wstring DecodeWithSystemCodePage(std::string_view bytes, const TTextEncoding& encoding)
{
    const std::string name(encoding.name);
    if (!IsValidCodePage(encoding.codePage))
        throw std::runtime_error("this Windows has no code page " + std::to_string(encoding.codePage) + " for the encoding " + name);
    // Must come before the conversion, which returns 0 for no input and would make empty text look
    // invalid.
    if (bytes.empty()) return {};
    if (bytes.size() > std::size_t(INT_MAX)) throw std::runtime_error("the text in " + name + " is too long");
    const int length = int(bytes.size());
    // The flag makes invalid bytes fail instead of being replaced without notice.
    const int size = MultiByteToWideChar(encoding.codePage, MB_ERR_INVALID_CHARS, bytes.data(), length, nullptr, 0);
    if (size == 0) throw std::runtime_error("the text is not valid " + name);
    std::wstring text(std::size_t(size), L'\0');
    MultiByteToWideChar(encoding.codePage, MB_ERR_INVALID_CHARS, bytes.data(), length, text.data(), size);
    return text;
}
