/*
 * Turns one reply datagram into server and instance names, and formats such a pair for the server
 * list. ParseSsrpReply checks the header and the stated length, then lets ReadRecord take the text
 * record by record, both sharing one offset into it. A single bad record discards the whole
 * datagram, so a caller gets a complete list or nothing.
 */
#include "sql/SsrpReply.h"

#include "base/AsciiText.h"

#include <string_view>

namespace {
constexpr std::string_view DefaultInstance = "MSSQLSERVER";

// Characters no server or instance name has, which would change the meaning
// of the list entry or of the connection text the client builds from it.
constexpr std::string_view ForbiddenInNames = "\\;=\"{}";

// A name is printable text without those characters.
bool IsPlausibleName(std::string_view name)
{
    if (name.empty() || name.size() > MaxSsrpNameLength) return false;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        // Compared as unsigned, bytes above 0x7F (letters of a code page) pass; as a signed char
        // they would be negative and count as control characters.
        if (byte < 0x20 || byte == 0x7F || ForbiddenInNames.find(c) != std::string_view::npos) return false;
    }
    return true;
}

// One record "Key;Value;Key;Value;...;" up to the empty key that ends it;
// `at` moves past the record and its end mark.
std::optional<TSsrpInstance> ReadRecord(std::string_view text, std::size_t& at)
{
    TSsrpInstance instance;
    bool hasServer = false;
    bool hasInstance = false;
    for (;;) {
        // Each pass consumes a key and its value with both semicolons. In
        // "ServerName;PC1;InstanceName;X;;" the last semicolon directly follows the one after X,
        // so the key is empty and the record ends.
        const std::size_t keyEnd = text.find(';', at);
        if (keyEnd == std::string_view::npos) return std::nullopt;
        const std::string_view key = text.substr(at, keyEnd - at);
        at = keyEnd + 1;
        if (key.empty()) break;
        const std::size_t valueEnd = text.find(';', at);
        if (valueEnd == std::string_view::npos) return std::nullopt;
        const std::string_view value = text.substr(at, valueEnd - at);
        at = valueEnd + 1;
        if (EqualIgnoringAsciiCase(key, "ServerName")) {
            // A repeated name key would leave two candidates, so the record is refused; unknown
            // keys are skipped with their values.
            if (hasServer) return std::nullopt;
            instance.serverName = value;
            hasServer = true;
        } else if (EqualIgnoringAsciiCase(key, "InstanceName")) {
            if (hasInstance) return std::nullopt;
            instance.instanceName = value;
            hasInstance = true;
        }
    }
    if (!hasServer || !hasInstance) return std::nullopt;
    if (!IsPlausibleName(instance.serverName) || !IsPlausibleName(instance.instanceName)) return std::nullopt;
    return instance;
}
}

std::optional<std::vector<TSsrpInstance>> ParseSsrpReply(std::span<const std::uint8_t> datagram)
{
    if (datagram.size() < SsrpHeaderSize || datagram.size() > MaxSsrpReplySize) return std::nullopt;
    if (datagram[0] != SsrpServerResponse) return std::nullopt;
    // The low byte comes first: bytes 05 2C 01 state 0x012C = 300 bytes of text, so the datagram
    // must be 303 bytes long.
    const std::size_t stated = std::size_t(datagram[1]) | (std::size_t(datagram[2]) << 8);
    if (stated != datagram.size() - SsrpHeaderSize) return std::nullopt;

    const std::string_view text(reinterpret_cast<const char*>(datagram.data()) + SsrpHeaderSize, stated);
    // This also covers the skipped keys and values, which IsPlausibleName never sees.
    if (text.find('\0') != std::string_view::npos) return std::nullopt;
    std::vector<TSsrpInstance> instances;
    std::size_t at = 0;
    while (at < text.size()) {
        std::optional<TSsrpInstance> instance = ReadRecord(text, at);
        if (!instance) return std::nullopt;
        instances.push_back(std::move(*instance));
    }
    if (instances.empty()) return std::nullopt;
    return instances;
}

std::string SsrpEntryName(const TSsrpInstance& instance)
{
    if (EqualIgnoringAsciiCase(instance.instanceName, DefaultInstance)) return instance.serverName;
    return instance.serverName + '\\' + instance.instanceName;
}
