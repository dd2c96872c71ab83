#pragma once
#include <windows.h>

#include <string>
#include <vector>

// The pieces of the driver's answers, each already JSON text (UTF-8).
std::string JsonString(const std::wstring& text);
std::string JsonBool(bool value);
std::string JsonNumber(long long value);
std::string JsonHandle(HWND window);
std::string JsonRect(const RECT& rect);
std::string JsonArray(const std::vector<std::string>& items);

// An object from already encoded members: {"key": value, ...}.
class JsonObject {
public:
    JsonObject& Add(const char* key, const std::string& encodedValue);
    std::string Text() const;

private:
    std::string members_;
};
