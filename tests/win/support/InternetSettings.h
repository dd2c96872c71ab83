#pragma once
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

// The current user's proxy settings for one test, written where the Internet
// options store them (the binary DefaultConnectionSettings, the only value
// Wine's WinHTTP reads); the value from before comes back afterwards.
class TInternetSettings {
public:
    enum TFlag : DWORD { Direct = 1, ManualProxy = 2, ConfigScript = 4, AutoDetect = 8 };

    TInternetSettings(DWORD flags, const std::string& proxy, const std::string& bypass = {},
                      const std::string& script = {});
    ~TInternetSettings();
    TInternetSettings(const TInternetSettings&) = delete;
    TInternetSettings& operator=(const TInternetSettings&) = delete;

private:
    std::optional<std::vector<BYTE>> previous_;
};
