#include "base/ProcessState.h"
#include "base/UnicodeConvert.h"
#include "base/text/Messages.h"
#include "log/InstallLog.h"
#include "setupdat/SetupDat.h"
#include "setupdat/SystemProxy.h"
#include "support/DownloadServers.h"
#include "support/InternetSettings.h"
#include "support/ModalProbe.h"
#include "ui/Application.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

// "127.0.0.1:PORT", as a user types a proxy into the Internet options.
std::string HostAndPort(const std::wstring& proxy)
{
    return Utf8FromWide(proxy.substr(proxy.find(L"://") + 3));
}

// Downloads through the description's step with the program's proxy hook,
// under proxy settings that each test writes as a user would set them. The
// environment still names the tests' forward proxy: a download that took it
// would reach no /proxied/ file.
// Tests named *OverHttp get the loopback download servers.
class SystemProxyOverHttp : public testing::Test {
protected:
    void SetUp() override
    {
        Application().Initialize();
        SetLanguageIndex(langEnglish);
        InstallLog = &log_;
        DownloadServers();
    }
    void TearDown() override
    {
        InstallLog = nullptr;
        StopRequested = false;
        SetLanguageIndex(langCzech);
        for (const std::wstring& file : saved_) DeleteFileW(file.c_str());
    }

    // Downloads the address, closing each box it shows and keeping its text.
    bool Download(const std::wstring& address)
    {
        std::wstring saved;
        bool downloaded = false;
        WhileModal([this](TFMessage& box) {
            Shown.push_back(box.lbZprava->Caption());
            box.SetModalResult(mrOk);
        }, [&] { downloaded = setupDat_.DownloadFile(address, saved, nullptr, true); });
        if (!saved.empty()) saved_.push_back(saved);
        return downloaded;
    }

    std::vector<std::wstring> Entries() const
    {
        std::vector<std::wstring> entries;
        for (size_t i = 0; i < log_.Log().size(); i += 2) entries.push_back(log_.Log()[i]);
        return entries;
    }

    static std::wstring Url(const std::wstring& path) { return DownloadServers().Base + path; }
    static std::string Proxy() { return HostAndPort(DownloadServers().Proxy); }
    static std::wstring Through(const std::wstring& address)
    {
        return L"Download through the proxy server " + DownloadServers().Proxy + L": " + address;
    }

    std::vector<std::wstring> Shown;

private:
    TSetupDat setupDat_{[] {
        TSetupDatHooks hooks;
        hooks.proxyFor = SystemProxyFor;
        return hooks;
    }()};
    TInstallLog log_;
    std::vector<std::wstring> saved_;
};

bool Contains(const std::wstring& text, const std::wstring& part)
{
    return text.find(part) != std::wstring::npos;
}

struct ManualCase {
    DWORD flags;
    const char* script;
    const char* what;
};

} // namespace

// Detection finds no WPAD server here and a script given as a file cannot be
// fetched: both fall back to the manual proxy, as on Windows.
TEST_F(SystemProxyOverHttp, TheManualProxyIsTakenAlsoWhenDetectionOrTheScriptFail)
{
    using S = TInternetSettings;
    const ManualCase cases[] = {
        {S::ManualProxy, "", "manual"},
        {S::ManualProxy | S::AutoDetect, "", "detect"},
        {S::ManualProxy | S::ConfigScript, "file://C:/windows/proxy.pac", "script"},
    };
    for (const ManualCase& c : cases) {
        const TInternetSettings settings(c.flags, Proxy(), "<local>", c.script);
        const std::wstring address = Url(L"/proxied/manual-" + WideFromUtf8(c.what) + L".bin");
        EXPECT_TRUE(Download(address)) << c.what;
        EXPECT_TRUE(Shown.empty()) << c.what;
        ASSERT_FALSE(Entries().empty()) << c.what;
        EXPECT_TRUE(Contains(Entries().back(), Through(address))) << Entries().back();
        EXPECT_EQ(DownloadServers().ProxyRequests("tinyproxy", "manual-" + std::string(c.what)).size(), 2u) << c.what;
    }
}

// Direct means direct: neither the tests' proxy of the environment nor the
// manual proxy. Nothing resolves dl.norvik.lan on the tests' loopback-only
// network, so a direct request fails before reaching anything.
TEST_F(SystemProxyOverHttp, DirectSettingsAndTheBypassListGoWithoutAProxy)
{
    const TInternetSettings direct(TInternetSettings::Direct, "");
    EXPECT_FALSE(Download(Url(L"/proxied/direct.bin")));
    const TInternetSettings bypassed(TInternetSettings::ManualProxy, Proxy(), "intranet;*.NORVIK.lan");
    EXPECT_FALSE(Download(Url(L"/proxied/bypassed.bin")));

    ASSERT_EQ(Shown.size(), 2u);
    for (const std::wstring& shown : Shown) EXPECT_TRUE(Contains(shown, L"dl.norvik.lan")) << shown;
    const std::vector<std::wstring> entries = Entries();
    EXPECT_TRUE(Contains(entries.at(0), L"Download directly, without a proxy server: " + Url(L"/proxied/direct.bin")))
        << entries.at(0);
    EXPECT_TRUE(Contains(entries.at(3), L"Download directly, without a proxy server: " + Url(L"/proxied/bypassed.bin")))
        << entries.at(3);
    EXPECT_TRUE(DownloadServers().Requests("direct.bin").empty());
    EXPECT_TRUE(DownloadServers().Requests("bypassed.bin").empty());
    EXPECT_TRUE(DownloadServers().ProxyRequests("tinyproxy", "bypassed.bin").empty());
}

TEST_F(SystemProxyOverHttp, AConfigurationScriptOnTheNetworkChoosesTheProxy)
{
    const std::string script = Utf8FromWide(DownloadServers().PacAddress);
    const TInternetSettings settings(TInternetSettings::ConfigScript, "", "", script);
    const std::wstring address = Url(L"/proxied/scripted.bin");
    EXPECT_TRUE(Download(address));
    ASSERT_EQ(Entries().size(), 1u);
    EXPECT_TRUE(Contains(Entries()[0], Through(address))) << Entries()[0];
    EXPECT_EQ(DownloadServers().ProxyRequests("tinyproxy", "scripted.bin").size(), 2u);
}

TEST_F(SystemProxyOverHttp, HttpsGoesThroughTheProxysTunnel)
{
    const TInternetSettings settings(TInternetSettings::ManualProxy, Proxy());
    const size_t tunnelsBefore = DownloadServers().ProxyRequests("tinyproxy", "CONNECT dl.norvik.lan:8443").size();
    const std::wstring address = DownloadServers().TlsBase + L"/files/tunnelled.bin";
    EXPECT_TRUE(Download(address));
    EXPECT_TRUE(Contains(Entries().at(0), Through(address))) << Entries()[0];
    EXPECT_EQ(DownloadServers().ProxyRequests("tinyproxy", "CONNECT dl.norvik.lan:8443").size(), tunnelsBefore + 2);
}

TEST_F(SystemProxyOverHttp, AProxyThatWantsCredentialsIsNamedInTheUsersLanguage)
{
    SetLanguageIndex(langGerman);
    const TInternetSettings settings(TInternetSettings::ManualProxy, HostAndPort(DownloadServers().AuthProxy));
    const std::wstring address = Url(L"/proxied/locked.bin");
    EXPECT_FALSE(Download(address));
    const std::wstring cause = L"Der Proxyserver verlangt einen Benutzernamen und ein Kennwort (HTTP 407), die die "
                               L"Installation nicht angeben kann: " + DownloadServers().AuthProxy;
    ASSERT_EQ(Shown.size(), 1u);
    EXPECT_EQ(Shown[0], txtDownloadErrorPrefix + address + txtDownloadErrorSeparator + cause);
    EXPECT_TRUE(Contains(Entries().at(1), Text(msgDownloadError) + cause)) << Entries()[1];
    EXPECT_TRUE(StopRequested);
}
