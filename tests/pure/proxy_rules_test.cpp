/*
 * Checks how a proxy is picked from the settings that Windows stores as text. ProxyForScheme reads
 * the proxy list and finds the entry for one scheme; ManualProxyChoice also takes the bypass list
 * and the address to be fetched, and decides between going direct and going through a proxy. Both
 * tests are tables in which an empty proxy means that none is used.
 */
#include "setupdat/ProxyRules.h"

#include <gtest/gtest.h>

namespace {
struct SchemeCase {
    const wchar_t* list;
    const wchar_t* scheme;
    const wchar_t* proxy;  // empty: the list names none for the scheme
};

struct ChoiceCase {
    const wchar_t* list;
    // Host patterns, separated by semicolons or commas. Empty means no exceptions.
    const wchar_t* bypass;
    const wchar_t* address;
    const wchar_t* proxy;  // empty: direct
};
}

TEST(ProxyForScheme, ReadsTheListsThatWindowsGives)
{
    // The word before "=" is the scheme of the address being fetched, not of the proxy, so
    // "https=tls.corp:3128" still gives a proxy reached over http. A result has the scheme in
    // front and a port behind, and a trailing slash is dropped. An entry for another scheme only,
    // or one with nothing after "=", gives no proxy.
    const SchemeCase cases[] = {
        {L"proxy.corp:8080", L"http", L"http://proxy.corp:8080"},
        {L"proxy.corp:8080", L"https", L"http://proxy.corp:8080"},
        {L"http=web.corp:8080;https=tls.corp:3128", L"http", L"http://web.corp:8080"},
        {L"http=web.corp:8080;https=tls.corp:3128", L"https", L"http://tls.corp:3128"},
        {L"HTTPS=tls.corp:3128", L"https", L"http://tls.corp:3128"},
        // The scheme's own entry wins over one for every scheme, wherever it stands.
        {L"all.corp:80;https=tls.corp:3128", L"https", L"http://tls.corp:3128"},
        {L"all.corp:80;https=tls.corp:3128", L"http", L"http://all.corp:80"},
        {L"ftp=files.corp:21", L"https", L""},
        {L"https=", L"https", L""},
        // PAC results and hand-typed settings list several, separated by blanks too.
        {L"first.corp:8080; second.corp:8080", L"http", L"http://first.corp:8080"},
        {L"  web.corp:8080  ", L"http", L"http://web.corp:8080"},
        // Windows' default port, not libcurl's 1080.
        {L"proxy.corp", L"http", L"http://proxy.corp:80"},
        {L"https=[fd00::1]", L"https", L"http://[fd00::1]:80"},
        {L"https=[fd00::1]:3128", L"https", L"http://[fd00::1]:3128"},
        {L"http://proxy.corp:8080/", L"http", L"http://proxy.corp:8080"},
        {L"", L"http", L""},
    };
    for (const SchemeCase& c : cases)
        EXPECT_EQ(ProxyForScheme(c.list, c.scheme), c.proxy) << c.list << " for " << c.scheme;
}

TEST(ManualProxyChoice, GoesDirectForAddressesInTheBypassList)
{
    // A pattern must cover the whole host: "dl.norvik" does not match dl.norvik.cz, and
    // "*.norvik.cz" does not match norvik.cz because the dot is missing. A star may also stand in
    // the middle, as in "dl.*.cz". Case, the port of the address and a scheme in front of the
    // pattern make no difference. "<local>" matches fileserver, which has no dot, but not
    // dl.norvik.cz.
    const ChoiceCase cases[] = {
        {L"proxy.corp:8080", L"", L"http://dl.norvik.cz/setup.dat", L"http://proxy.corp:8080"},
        {L"proxy.corp:8080", L"dl.norvik.cz", L"http://dl.norvik.cz/setup.dat", L""},
        {L"proxy.corp:8080", L"DL.Norvik.CZ", L"https://dl.norvik.cz:8443/setup.dat", L""},
        {L"proxy.corp:8080", L"*.norvik.cz", L"http://dl.norvik.cz/setup.dat", L""},
        {L"proxy.corp:8080", L"*.norvik.cz", L"http://norvik.cz/setup.dat", L"http://proxy.corp:8080"},
        {L"proxy.corp:8080", L"10.*;*.intra", L"http://srv.intra/setup.dat", L""},
        {L"proxy.corp:8080", L"10.*, dl.*.cz", L"http://dl.norvik.cz/setup.dat", L""},
        {L"proxy.corp:8080", L"http://dl.norvik.cz", L"http://dl.norvik.cz/setup.dat", L""},
        {L"proxy.corp:8080", L"dl.norvik", L"http://dl.norvik.cz/setup.dat", L"http://proxy.corp:8080"},
        {L"proxy.corp:8080", L"<local>", L"http://fileserver/setup.dat", L""},
        {L"proxy.corp:8080", L"<local>", L"http://dl.norvik.cz/setup.dat", L"http://proxy.corp:8080"},
        // The host, not a user name or the path, is matched.
        {L"proxy.corp:8080", L"dl.norvik.cz", L"http://dl.norvik.cz@evil.example/x", L"http://proxy.corp:8080"},
        {L"proxy.corp:8080", L"*.cz", L"http://evil.example/dl.norvik.cz", L"http://proxy.corp:8080"},
        {L"http=web.corp:8080", L"", L"https://dl.norvik.cz/setup.dat", L""},
        {L"", L"", L"http://dl.norvik.cz/setup.dat", L""},
    };
    for (const ChoiceCase& c : cases) {
        const TProxyChoice choice = ManualProxyChoice(c.list, c.bypass, c.address);
        const std::wstring expected = c.proxy;
        // Kind and Proxy must agree: Direct comes with an empty Proxy, whether the bypass list
        // matched or the list named no proxy for the scheme.
        EXPECT_EQ(choice.Kind, expected.empty() ? TProxyChoice::Direct : TProxyChoice::Through)
            << c.address << " with bypass " << c.bypass;
        EXPECT_EQ(choice.Proxy, expected) << c.address << " with bypass " << c.bypass;
    }
}
