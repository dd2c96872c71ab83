#pragma once
#include "setupdat/TextEncodings.h"

// The Windows program's converter: the system's own code pages. Throws
// std::runtime_error, naming the encoding, for bytes that are not valid in it
// and for a code page this Windows does not have.
std::wstring DecodeWithSystemCodePage(std::string_view bytes, const TTextEncoding& encoding);
