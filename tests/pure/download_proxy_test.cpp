/*
 * Fetches files through named proxies and reads the proxies' own request records to see which way
 * each request went. Through wraps a proxy address as the last argument of FetchFile; a call
 * without it goes by the environment's proxy.
 */
#include "setupdat/Download.h"

#include "base/text/Messages.h"
#include "support/DownloadServers.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

TProxyChoice Through(const std::wstring& proxy)
{
    return {TProxyChoice::Through, proxy};
}

} // namespace

// The environment points libcurl at the forward proxy, which adds no Via
// header: only a download that took the named tinyproxy gets /proxied/ files.
TEST_F(HttpDownload, ANamedProxyIsTakenInsteadOfTheEnvironments)
{
    std::wstring saved;
    const TOutcome fetched =
        FetchFile(Url(L"/proxied/named.bin"), TempFolder, saved, Caller, {}, Through(DownloadServers().Proxy));
    ASSERT_TRUE(fetched) << fetched.Cause;
    EXPECT_EQ(Bytes(saved), ServedBody());
    // Both requests of one download must take the named proxy. A plain HTTP proxy is given the
    // full address, so that is what its record shows.
    EXPECT_EQ(DownloadServers().ProxyRequests("tinyproxy", "named.bin"),
              (Lines{"HEAD http://dl.norvik.lan:8080/proxied/named.bin",
                     "GET http://dl.norvik.lan:8080/proxied/named.bin"}));
}

// What the environment's forward proxy passes on is, to the server, a direct request.
TEST_F(HttpDownload, TheProxiedRoutesRefuseWhatNoCompanyProxyForwarded)
{
    std::wstring saved;
    const TOutcome fetched = FetchFile(Url(L"/proxied/environment.bin"), TempFolder, saved, Caller);
    EXPECT_EQ(fetched.Cause, L"HTTP/1.1 403 Direct request refused");
    EXPECT_TRUE(DownloadServers().ProxyRequests("tinyproxy", "environment.bin").empty());
}

// Over HTTP the proxy answers the request itself, over HTTPS the tunnel's CONNECT.
TEST_F(HttpDownload, AProxyThatWantsCredentialsFailsTheDownloadSayingSo)
{
    // The expected cause is English text. The checks below are EXPECTs, which go on after a
    // failure, so the language is still set back at the end.
    SetLanguageIndex(langEnglish);
    const std::wstring tunnelled = DownloadServers().TlsBase + L"/files/credentials.bin";
    for (const std::wstring& address : {Url(L"/proxied/credentials.bin"), tunnelled}) {
        std::wstring saved;
        const TOutcome fetched =
            FetchFile(address, TempFolder, saved, Caller, {}, Through(DownloadServers().AuthProxy));
        EXPECT_FALSE(fetched) << address;
        EXPECT_EQ(fetched.Cause, L"The proxy server asks for a user name and password (HTTP 407) that the installation "
                                 L"cannot give: " + DownloadServers().AuthProxy)
            << address;
    }
    // The refused HEAD ends the download, so no GET follows. The tunnelled address does not show
    // up under the file's name, because a CONNECT names only host and port; the next check looks
    // for it that way.
    EXPECT_EQ(DownloadServers().ProxyRequests("tinyproxy-auth", "credentials.bin"),
              (Lines{"HEAD http://dl.norvik.lan:8080/proxied/credentials.bin"}));
    EXPECT_FALSE(DownloadServers().ProxyRequests("tinyproxy-auth", "CONNECT dl.norvik.lan:8443").empty());
    EXPECT_TRUE(ScratchFiles().empty());
    SetLanguageIndex(langCzech);
}

TEST_F(HttpDownload, AServerCertificateNobodyTrustsIsRefusedThroughAProxyToo)
{
#ifdef _WIN32
    GTEST_SKIP() << "Wine's Schannel accepts any certificate";
#endif
    std::wstring saved;
    const TOutcome fetched = FetchFile(DownloadServers().TlsBase + L"/files/tunnelled.zip", TempFolder, saved, Caller,
                                       {}, Through(DownloadServers().Proxy));
    EXPECT_FALSE(fetched);
    EXPECT_NE(fetched.Cause.find(L"certificate"), std::wstring::npos) << fetched.Cause;
    // The proxy did open the tunnel, so the refusal comes from the TLS handshake inside it. A
    // single CONNECT also shows that a refused certificate is not tried again.
    EXPECT_EQ(DownloadServers().ProxyRequests("tinyproxy", "8443"), (Lines{"CONNECT dl.norvik.lan:8443"}));
    EXPECT_TRUE(ScratchFiles().empty());
}
