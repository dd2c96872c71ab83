/*
 * Picks the route of a download from Windows-style proxy and bypass lists. ManualProxyChoice takes
 * scheme and host out of the address, asks ProxyForScheme for a proxy, and goes direct when there
 * is none or BypassesProxy finds the host. Both lists are cut up by Entries, whose views point
 * into the caller's string and must not outlive it.
 */
#include "setupdat/ProxyRules.h"

#include "base/AsciiText.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace {

std::vector<std::wstring_view> Entries(std::wstring_view list, std::wstring_view separators)
{
    std::vector<std::wstring_view> entries;
    size_t start = 0;
    // Separators are skipped before each entry, so a run of them gives no empty entry: "a;; b"
    // yields "a" and "b".
    while ((start = list.find_first_not_of(separators, start)) != std::wstring_view::npos) {
        const size_t end = std::min(list.find_first_of(separators, start), list.size());
        entries.push_back(list.substr(start, end - start));
        start = end;
    }
    return entries;
}

std::wstring_view WithoutScheme(std::wstring_view address)
{
    const size_t scheme = address.find(L"://");
    return scheme == std::wstring_view::npos ? address : address.substr(scheme + 3);
}

// libcurl takes 1080 for a proxy without a port; Windows takes 80.
std::wstring ProxyAddress(std::wstring_view hostAndPort)
{
    std::wstring address = L"http://" + std::wstring(WithoutScheme(hostAndPort));
    while (!address.empty() && address.back() == L'/') address.pop_back();
    const size_t colon = address.find_last_of(L':');
    const size_t bracket = address.find_last_of(L']');
    const bool hasPort = colon != std::wstring::npos && colon > 6 && (bracket == std::wstring::npos || colon > bracket);
    return hasPort ? address : address + L":80";
}

// "*" matches any text, the rest matches itself, case ignored.
bool MatchesPattern(std::wstring_view pattern, std::wstring_view text)
{
    // Only the latest star is remembered. On a mismatch it takes one character more and matching
    // restarts behind it: for "*.corp" and "a.b.corp" the star first takes "a", fails at "b", and
    // ends up holding "a.b".
    size_t p = 0, t = 0, starAt = std::wstring_view::npos, resumeAt = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == L'*') {
            starAt = p++;
            resumeAt = t;
        } else if (p < pattern.size() && AsciiLower(pattern[p]) == AsciiLower(text[t])) {
            ++p;
            ++t;
        } else if (starAt != std::wstring_view::npos) {
            p = starAt + 1;
            t = ++resumeAt;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == L'*') ++p;
    return p == pattern.size();
}

std::wstring AddressScheme(const std::wstring& address)
{
    const size_t scheme = address.find(L"://");
    return scheme == std::wstring::npos ? std::wstring() : AsciiLowered(address.substr(0, scheme));
}

std::wstring AddressHost(const std::wstring& address)
{
    std::wstring_view rest = WithoutScheme(address);
    rest = rest.substr(0, rest.find_first_of(L"/?#"));
    // The path is cut off first, so an @ in it is not taken for the end of a user name. Without an
    // @, find gives npos, and npos + 1 wraps to 0, which keeps the whole text.
    rest = rest.substr(rest.find(L'@') + 1);
    // A bracketed IPv6 host is returned with its brackets, before its own colons could be taken
    // for the start of a port.
    if (rest.starts_with(L'[')) return std::wstring(rest.substr(0, rest.find(L']') + 1));
    return std::wstring(rest.substr(0, rest.find(L':')));
}

} // namespace

std::wstring ProxyForScheme(const std::wstring& proxyList, const std::wstring& scheme)
{
    std::wstring_view forEveryScheme;
    for (std::wstring_view entry : Entries(proxyList, L"; \t")) {
        const size_t equals = entry.find(L'=');
        if (equals == std::wstring_view::npos) {
            if (forEveryScheme.empty()) forEveryScheme = entry;
        } else if (EqualIgnoringAsciiCase(entry.substr(0, equals), scheme) && equals + 1 < entry.size()) {
            // Reached only with text after the equals sign; an entry such as "https=" is passed
            // over.
            return ProxyAddress(entry.substr(equals + 1));
        }
    }
    return forEveryScheme.empty() ? std::wstring() : ProxyAddress(forEveryScheme);
}

bool BypassesProxy(const std::wstring& bypassList, const std::wstring& host)
{
    for (std::wstring_view entry : Entries(bypassList, L";, \t")) {
        if (EqualIgnoringAsciiCase(entry, L"<local>")) {
            if (host.find(L'.') == std::wstring::npos) return true;
        } else if (MatchesPattern(WithoutScheme(entry), host)) {
            return true;
        }
    }
    return false;
}

TProxyChoice ManualProxyChoice(const std::wstring& proxyList, const std::wstring& bypassList,
                               const std::wstring& address)
{
    const std::wstring proxy = ProxyForScheme(proxyList, AddressScheme(address));
    if (proxy.empty() || BypassesProxy(bypassList, AddressHost(address))) return {TProxyChoice::Direct, {}};
    return {TProxyChoice::Through, proxy};
}
