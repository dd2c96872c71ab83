/*
 * Broadcasts one request to the local IPv4 networks and reports the SQL Server instances named in
 * the replies until a fixed time is over. SearchSqlServers opens Winsock and a socket, sends to
 * what BroadcastAddresses finds, then alternates between the idle callback, a short wait and a
 * bounded drain of the received datagrams. ReceiveOne filters and parses each datagram, and a set
 * of names already listed keeps duplicates from the caller. Everything runs on the calling thread,
 * both callbacks included.
 */
#include "sql/SsrpSearch.h"

#include "base/TextConvert.h"
#include "base/Win32Error.h"
#include "sql/SsrpReply.h"

#include <winsock2.h>
#include <ws2tcpip.h>
#include <iphlpapi.h>
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

namespace {
// A flood of replies with ever new names must not grow the list without end.
constexpr std::size_t MaxListedServers = 1000;

// Holds Winsock open for a scope. When WSAStartup fails, the constructor throws and the destructor
// does not run, so WSACleanup is called only after a successful start.
class TWinsock {
public:
    TWinsock()
    {
        WSADATA data;
        const int error = WSAStartup(MAKEWORD(2, 2), &data);
        if (error != 0) throw Win32Error(L"WSAStartup", DWORD(error));
    }
    ~TWinsock() { WSACleanup(); }
    TWinsock(const TWinsock&) = delete;
    TWinsock& operator=(const TWinsock&) = delete;
};

class TUdpSocket {
public:
    // The port stays 0 in the bind below, so the system picks a free one, and replies come back to
    // it.
    TUdpSocket() : socket_(::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP))
    {
        if (socket_ == INVALID_SOCKET) Fail(L"socket");
        const BOOL on = TRUE;
        if (setsockopt(socket_, SOL_SOCKET, SO_BROADCAST, reinterpret_cast<const char*>(&on), sizeof(on)) != 0)
            Fail(L"setsockopt SO_BROADCAST");
        sockaddr_in any{};
        any.sin_family = AF_INET;
        any.sin_addr.s_addr = htonl(INADDR_ANY);
        if (bind(socket_, reinterpret_cast<const sockaddr*>(&any), sizeof(any)) != 0) Fail(L"bind");
        // ReceiveOne relies on this: an empty queue must give WSAEWOULDBLOCK, which ends the
        // drain, instead of blocking the thread.
        u_long nonBlocking = 1;
        if (ioctlsocket(socket_, FIONBIO, &nonBlocking) != 0) Fail(L"ioctlsocket FIONBIO");
    }
    ~TUdpSocket()
    {
        if (socket_ != INVALID_SOCKET) closesocket(socket_);
    }
    TUdpSocket(const TUdpSocket&) = delete;
    TUdpSocket& operator=(const TUdpSocket&) = delete;
    SOCKET Handle() const { return socket_; }

private:
    // A constructor that throws gets no destructor call, so the socket is closed here.
    [[noreturn]] void Fail(const wchar_t* what)
    {
        // The error is read first because closesocket may overwrite it.
        const int error = WSAGetLastError();
        if (socket_ != INVALID_SOCKET) closesocket(socket_);
        socket_ = INVALID_SOCKET;
        throw Win32Error(std::wstring(L"The network search for SQL Server could not start: ") + what, DWORD(error));
    }
    SOCKET socket_;
};

// The directed broadcast address of every IPv4 network of an adapter that is up.
std::vector<std::uint32_t> BroadcastAddresses()
{
    ULONG size = 16 * 1024;
    std::vector<std::uint8_t> buffer;
    ULONG result = ERROR_BUFFER_OVERFLOW;
    // On overflow the call writes the size it needs into `size`, and the next attempt allocates
    // that much. Adapters may appear in between, hence more than one retry; the limit keeps the
    // loop finite.
    for (int attempt = 0; attempt < 3 && result == ERROR_BUFFER_OVERFLOW; ++attempt) {
        buffer.resize(size);
        result = GetAdaptersAddresses(AF_INET, GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST | GAA_FLAG_SKIP_DNS_SERVER,
                                      nullptr, reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data()), &size);
    }
    if (result != NO_ERROR) throw Win32Error(L"GetAdaptersAddresses", result);

    // Two adapters on one network give the same broadcast address; the set makes sure it gets one
    // request.
    std::set<std::uint32_t> addresses;
    for (auto* adapter = reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data()); adapter; adapter = adapter->Next) {
        if (adapter->OperStatus != IfOperStatusUp) continue;
        for (auto* unicast = adapter->FirstUnicastAddress; unicast; unicast = unicast->Next) {
            const sockaddr* address = unicast->Address.lpSockaddr;
            if (!address || address->sa_family != AF_INET) continue;
            const unsigned prefix = unicast->OnLinkPrefixLength;
            if (prefix > 32) continue;
            const std::uint32_t host = ntohl(reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr);
            const std::uint32_t hostBits = prefix == 0 ? 0xFFFFFFFFu : (prefix == 32 ? 0u : 0xFFFFFFFFu >> prefix);
            addresses.insert(host | hostBits);
        }
    }
    return {addresses.begin(), addresses.end()};
}

std::size_t SendRequests(const TUdpSocket& socket, const std::vector<std::uint32_t>& addresses)
{
    const char request = char(SsrpBroadcastRequest);
    std::size_t sent = 0;
    for (const std::uint32_t address : addresses) {
        sockaddr_in target{};
        target.sin_family = AF_INET;
        target.sin_port = htons(SsrpPort);
        target.sin_addr.s_addr = htonl(address);
        // A network that refuses the request (no route, no broadcast) simply answers nothing.
        if (sendto(socket.Handle(), &request, 1, 0, reinterpret_cast<const sockaddr*>(&target), sizeof(target)) == 1)
            ++sent;
    }
    return sent;
}

// Waits at most `ms` for a datagram; false when none came.
bool WaitReadable(const TUdpSocket& socket, unsigned ms)
{
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(socket.Handle(), &readable);
    // Split into seconds and microseconds: 1250 ms becomes 1 s and 250000 us.
    timeval timeout{LONG(ms / 1000), LONG((ms % 1000) * 1000)};
    // Winsock ignores the first argument. A failed select returns a negative value and counts as
    // no datagram.
    return select(0, &readable, nullptr, nullptr, &timeout) > 0;
}

// The instances of one datagram that came from a browser port; nothing for
// anything else, including a datagram cut short by the buffer.
std::vector<std::string> ReceiveOne(const TUdpSocket& socket, std::vector<std::uint8_t>& buffer, bool& more)
{
    sockaddr_in from{};
    int fromSize = sizeof(from);
    const int received = recvfrom(socket.Handle(), reinterpret_cast<char*>(buffer.data()), int(buffer.size()), 0,
                                  reinterpret_cast<sockaddr*>(&from), &fromSize);
    if (received < 0) {
        const int error = WSAGetLastError();
        // Only an empty queue ends the drain. Other errors may concern a single datagram, such as
        // WSAEMSGSIZE for one larger than the buffer, and others may be waiting behind it.
        more = error != WSAEWOULDBLOCK;
        return {};
    }
    more = true;
    if (fromSize < int(sizeof(from)) || from.sin_family != AF_INET || ntohs(from.sin_port) != SsrpPort) return {};
    if (std::size_t(received) > MaxSsrpReplySize) return {};
    const auto instances = ParseSsrpReply(std::span<const std::uint8_t>(buffer.data(), std::size_t(received)));
    if (!instances) return {};
    std::vector<std::string> entries;
    for (const TSsrpInstance& instance : *instances) entries.push_back(SsrpEntryName(instance));
    return entries;
}
}

void SearchSqlServers(const std::function<void(const std::wstring&)>& found, const std::function<void()>& idle,
                      const TSsrpSearchTiming& timing)
{
    // The order of these two matters: the socket is destroyed first, while Winsock is still open.
    const TWinsock winsock;
    const TUdpSocket socket;
    SendRequests(socket, BroadcastAddresses());

    // One byte more than the largest reply, so that a longer datagram shows as too long.
    std::vector<std::uint8_t> buffer(MaxSsrpReplySize + 1);
    std::set<std::wstring> listed;
    // The clock starts after the requests are out, and replies do not extend it.
    const ULONGLONG end = GetTickCount64() + timing.listenMs;
    for (ULONGLONG now = GetTickCount64(); now < end; now = GetTickCount64()) {
        if (idle) idle();
        // The wait is the shorter of the time left and pollMs: with 30 ms left and pollMs 50 it is
        // 30 ms. The loop condition keeps end - now above zero.
        if (!WaitReadable(socket, unsigned(std::min<ULONGLONG>(end - now, timing.pollMs)))) continue;
        // Drain what has come, without letting a flood keep the window from painting.
        bool more = true;
        // Datagrams beyond the 64th stay queued in the socket for the next round, after idle has
        // run.
        for (int datagrams = 0; more && datagrams < 64; ++datagrams) {
            for (const std::string& entry : ReceiveOne(socket, buffer, more)) {
                std::wstring name = FromAnsi(entry);
                // The size is tested first, so once the list is full neither the set nor the
                // caller gets another name.
                if (listed.size() < MaxListedServers && listed.insert(name).second) found(name);
            }
        }
    }
}
