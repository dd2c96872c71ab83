#include "setupdat/SystemProxy.h"

#include <windows.h>
#include <winhttp.h>

#include <optional>

namespace {

// WinHTTP hands out its strings with GlobalAlloc.
class TGlobalText {
public:
    explicit TGlobalText(LPWSTR text) : FText(text) {}
    ~TGlobalText()
    {
        if (FText) GlobalFree(FText);
    }
    TGlobalText(const TGlobalText&) = delete;
    TGlobalText& operator=(const TGlobalText&) = delete;

    std::wstring Text() const { return FText ? FText : L""; }
    bool Empty() const { return !FText || !*FText; }

private:
    LPWSTR FText;
};

class TInternetHandle {
public:
    explicit TInternetHandle(HINTERNET handle) : FHandle(handle) {}
    ~TInternetHandle()
    {
        if (FHandle) WinHttpCloseHandle(FHandle);
    }
    TInternetHandle(const TInternetHandle&) = delete;
    TInternetHandle& operator=(const TInternetHandle&) = delete;

    HINTERNET Get() const { return FHandle; }

private:
    HINTERNET FHandle;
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
    // A detection that found nothing is not repeated for every download of
    // the run: each one waits for the network's answers.
    static bool detectionFoundNothing = false;
    if (settings.fAutoDetect && !detectionFoundNothing) {
        WINHTTP_AUTOPROXY_OPTIONS detect{};
        detect.dwFlags = WINHTTP_AUTOPROXY_AUTO_DETECT;
        detect.dwAutoDetectFlags = WINHTTP_AUTO_DETECT_TYPE_DHCP | WINHTTP_AUTO_DETECT_TYPE_DNS_A;
        if (const std::optional<TProxyChoice> chosen = AutomaticProxy(address, detect)) return *chosen;
        detectionFoundNothing = true;
    }
    if (!configScript.Empty()) {
        WINHTTP_AUTOPROXY_OPTIONS script{};
        script.dwFlags = WINHTTP_AUTOPROXY_CONFIG_URL;
        script.lpszAutoConfigUrl = settings.lpszAutoConfigUrl;
        if (const std::optional<TProxyChoice> chosen = AutomaticProxy(address, script)) return *chosen;
    }
    return ManualProxyChoice(proxy.Text(), bypass.Text(), address);
}
