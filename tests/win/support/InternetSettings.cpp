/*
 * Replaces the current user's stored connection settings while an object lives. The constructor
 * saves the value found, builds a new one from the flags and three texts, and writes it; the
 * destructor writes the saved bytes back or deletes the value if there was none.
 */
#include "support/InternetSettings.h"

#include <stdexcept>

namespace {

constexpr wchar_t kConnections[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings\\Connections";
constexpr wchar_t kValue[] = L"DefaultConnectionSettings";

void AppendNumber(std::vector<BYTE>& bytes, DWORD number)
{
    // Lowest byte first: 0x46 becomes 46 00 00 00.
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(BYTE(number >> shift));
}

void AppendText(std::vector<BYTE>& bytes, const std::string& text)
{
    // An empty text is its length alone, four zero bytes.
    AppendNumber(bytes, DWORD(text.size()));
    bytes.insert(bytes.end(), text.begin(), text.end());
}

// Version, change counter, flags, then the proxy, the bypass list and the
// script's address, each preceded by its length; the detection's own state follows.
std::vector<BYTE> SettingsValue(DWORD flags, const std::string& proxy, const std::string& bypass,
                                const std::string& script)
{
    std::vector<BYTE> bytes;
    AppendNumber(bytes, 0x46);
    AppendNumber(bytes, 1);
    AppendNumber(bytes, flags);
    AppendText(bytes, proxy);
    AppendText(bytes, bypass);
    AppendText(bytes, script);
    // Adds 32 zero bytes. With three empty texts the value has 12 + 12 + 32 = 56 bytes.
    bytes.resize(bytes.size() + 32);
    return bytes;
}

// Null when the key cannot be opened.
HKEY ConnectionsKey()
{
    HKEY key;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kConnections, 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return nullptr;
    return key;
}

} // namespace

TInternetSettings::TInternetSettings(DWORD flags, const std::string& proxy, const std::string& bypass,
                                     const std::string& script)
{
    const HKEY key = ConnectionsKey();
    if (!key) throw std::runtime_error("cannot open the Internet settings' connections");
    // The first query passes no buffer and gets just the size, which the saved copy is then made
    // to fit. If the value is missing, `previous_` stays empty, and the destructor takes that as
    // the order to delete.
    DWORD size = 0;
    if (RegQueryValueExW(key, kValue, nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS) {
        previous_.emplace(size);
        RegQueryValueExW(key, kValue, nullptr, nullptr, previous_->data(), &size);
    }
    const std::vector<BYTE> value = SettingsValue(flags, proxy, bypass, script);
    const LSTATUS written = RegSetValueExW(key, kValue, 0, REG_BINARY, value.data(), DWORD(value.size()));
    // Closed before the throw, because the destructor does not run for an object whose constructor
    // failed.
    RegCloseKey(key);
    if (written != ERROR_SUCCESS) throw std::runtime_error("cannot write the Internet settings");
}

TInternetSettings::~TInternetSettings()
{
    const HKEY key = ConnectionsKey();
    if (!key) return;
    if (previous_) RegSetValueExW(key, kValue, 0, REG_BINARY, previous_->data(), DWORD(previous_->size()));
    else RegDeleteValueW(key, kValue);
    RegCloseKey(key);
}
