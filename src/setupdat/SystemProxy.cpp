#include "setupdat/SystemProxy.h"

#include <windows.h>
#include <winhttp.h>

#include <optional>

namespace {

// WinHTTP hands out its strings with GlobalAlloc.
class TGlobalText {
public:
    explicit TGlobalText(LPWSTR text) : text_(text) {}
    ~TGlobalText()
    {
        if (text_) GlobalFree(text_);
    }
    TGlobalText(const TGlobalText&) = delete;
    TGlobalText& operator=(const TGlobalText&) = delete;

    std::wstring Text() const { return text_ ? text_ : L""; }
    bool Empty() const { return !text_ || !*text_; }

private:
    LPWSTR text_;
};

class TInternetHandle {
public:
    explicit TInternetHandle(HINTERNET handle) : handle_(handle) {}
    ~TInternetHandle()
    {
        if (handle_) WinHttpCloseHandle(handle_);
    }
    TInternetHandle(const TInternetHandle&) = delete;
    TInternetHandle& operator=(const TInternetHandle&) = delete;

    HINTERNET Get() const { return handle_; }

private:
    HINTERNET handle_;
};

// What a script or the detection chose; nothing when it could not be had.
std::optional<TProxyChoice> AutomaticProxy(const std::wstring& address, WINHTTP_AUTOPROXY_OPTIONS options)
{
    const TInternetHandle session(
        WinHttpOpen(L"NorvikInstall", WINHTTP_ACCESS_TYPE_NO_PROXY, WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
    if (!session.Get()) return std::nullopt;
    // A script behind a proxy that asks who is there gets the signed-in user.
    options.fAutoLogonIfChallenged = TRUE;
    WINHTTP_PROXY_INFO info{};
    if (!WinHttpGetProxyForUrl(session.Get(), address.c_str(), &options, &info)) return std::nullopt;
    const TGlobalText proxy(info.lpszProxy);
    const TGlobalText bypass(info.lpszProxyBypass);
    if (info.dwAccessType != WINHTTP_ACCESS_TYPE_NAMED_PROXY || proxy.Empty())
        return TProxyChoice{TProxyChoice::Direct, {}};
    return ManualProxyChoice(proxy.Text(), bypass.Text(), address);
}

} // namespace

TProxyChoice SystemProxyFor(const std::wstring& address)
{
    WINHTTP_CURRENT_USER_IE_PROXY_CONFIG settings{};
    if (!WinHttpGetIEProxyConfigForCurrentUser(&settings)) return {TProxyChoice::Direct, {}};
    const TGlobalText configScript(settings.lpszAutoConfigUrl);
    const TGlobalText proxy(settings.lpszProxy);
    const TGlobalText bypass(settings.lpszProxyBypass);
    // Detection and script are asked one after the other, as Windows does: a
    // detection that finds nothing must not keep the script from being asked.
    if (settings.fAutoDetect) {
        WINHTTP_AUTOPROXY_OPTIONS detect{};
        detect.dwFlags = WINHTTP_AUTOPROXY_AUTO_DETECT;
        detect.dwAutoDetectFlags = WINHTTP_AUTO_DETECT_TYPE_DHCP | WINHTTP_AUTO_DETECT_TYPE_DNS_A;
        if (const std::optional<TProxyChoice> chosen = AutomaticProxy(address, detect)) return *chosen;
    }
    if (!configScript.Empty()) {
        WINHTTP_AUTOPROXY_OPTIONS script{};
        script.dwFlags = WINHTTP_AUTOPROXY_CONFIG_URL;
        script.lpszAutoConfigUrl = settings.lpszAutoConfigUrl;
        if (const std::optional<TProxyChoice> chosen = AutomaticProxy(address, script)) return *chosen;
    }
    return ManualProxyChoice(proxy.Text(), bypass.Text(), address);
}
