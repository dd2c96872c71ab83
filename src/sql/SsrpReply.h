#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The SQL Server Resolution Protocol as the network search speaks it: one
// broadcast request to the browser port, and each server's reply naming its
// instances. Replies come from anyone on the network, so a reply is taken only
// when it is well-formed as a whole; anything else is dropped, never repaired.

inline constexpr std::uint16_t SsrpPort = 1434;
// CLNT_BCAST_EX: "tell me every instance you have".
inline constexpr std::uint8_t SsrpBroadcastRequest = 0x02;
// SVR_RESP, then the length of the text as 16 bits, little-endian.
inline constexpr std::uint8_t SsrpServerResponse = 0x05;
inline constexpr std::size_t SsrpHeaderSize = 3;
// The largest reply the format can state; a datagram longer than this is not a reply.
inline constexpr std::size_t MaxSsrpReplySize = SsrpHeaderSize + 0xFFFF;
// Bounds of one name, beyond which a reply is not believed; a name is also
// printable and free of backslash, ";", "=", double quote and braces.
inline constexpr std::size_t MaxSsrpNameLength = 255;

// One instance of a reply: its server and instance names as sent (bytes of the
// server's code page).
struct TSsrpInstance {
    std::string serverName;
    std::string instanceName;
};

// The instances of one reply datagram, in the order sent; nothing when the
// datagram is not a whole, well-formed reply or names no instance.
std::optional<std::vector<TSsrpInstance>> ParseSsrpReply(std::span<const std::uint8_t> datagram);

// How the server list shows an instance: the server name alone for the
// default instance MSSQLSERVER, else server name, backslash, instance name.
std::string SsrpEntryName(const TSsrpInstance& instance);
