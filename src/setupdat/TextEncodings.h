#pragma once
#include <functional>
#include <span>
#include <string>
#include <string_view>

// The encodings a description may declare beyond those the XML reader knows
// by itself (UTF-8, UTF-16, ISO-8859-1, US-ASCII): every name, with the
// Windows code page that reads it in the Windows program and the name iconv
// knows it by in the native tools and tests.
struct TTextEncoding {
    std::string_view name;  // lower case, as declarations write it
    unsigned codePage;
    std::string_view iconvName;
};

// The encoding of that name (letter case ignored), or nullptr for a name nobody here knows.
const TTextEncoding* TextEncodingByName(std::string_view name);
std::span<const TTextEncoding> KnownTextEncodings();

// Turns bytes in an encoding into text. Throws std::runtime_error, naming the
// encoding, when the bytes are not valid in it or nothing here converts it.
using TTextDecoder = std::function<std::wstring(std::string_view bytes, const TTextEncoding& encoding)>;

// The converter every build has: iconv where the C library has one (the native
// build); elsewhere the program's own tables of windows-1250 and ISO-8859-2,
// since the Windows program hands in the system's code pages.
std::wstring DecodeWithBuiltInConverter(std::string_view bytes, const TTextEncoding& encoding);
