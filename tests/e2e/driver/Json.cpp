/*
 * Builds JSON text by joining strings. Values are encoded first by the functions for their type,
 * then arrays and objects insert them verbatim and add only punctuation. An encoded array or
 * object can therefore be nested as a value in another.
 */
#include "Json.h"

#include "base/UnicodeConvert.h"

#include <cstdio>

std::string JsonString(const std::wstring& text)
{
    std::string out = "\"";
    for (char c : Utf8FromWide(text)) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                out += escaped;
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

std::string JsonBool(bool value) { return value ? "true" : "false"; }

std::string JsonNumber(long long value) { return std::to_string(value); }

std::string JsonHandle(HWND window) { return std::to_string(reinterpret_cast<uintptr_t>(window)); }

std::string JsonRect(const RECT& rect)
{
    return JsonArray({JsonNumber(rect.left), JsonNumber(rect.top), JsonNumber(rect.right),
                      JsonNumber(rect.bottom)});
}

std::string JsonArray(const std::vector<std::string>& items)
{
    std::string out = "[";
    for (size_t i = 0; i < items.size(); ++i) out += (i ? "," : "") + items[i];
    return out + "]";
}

// The key is written without escaping, so it must not contain quotes, backslashes or control
// characters. A key added twice appears twice.
JsonObject& JsonObject::Add(const char* key, const std::string& encodedValue)
{
    if (!members_.empty()) members_ += ',';
    members_ += '"';
    members_ += key;
    members_ += "\":";
    members_ += encodedValue;
    return *this;
}

std::string JsonObject::Text() const { return "{" + members_ + "}"; }
