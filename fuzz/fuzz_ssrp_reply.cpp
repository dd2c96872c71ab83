// A reply datagram of the SQL Server browser, as anyone on the network may
// send it. A reply that is taken names only instances whose names are short,
// printable and free of separators, and it was exactly as long as
// its header says.
#include "FuzzInput.h"

#include "sql/SsrpReply.h"

#include <span>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto instances = ParseSsrpReply(std::span<const std::uint8_t>(data, size));
    if (!instances) return 0;
    FUZZ_REQUIRE(size >= SsrpHeaderSize && (std::size_t(data[1]) | std::size_t(data[2]) << 8) == size - SsrpHeaderSize);
    FUZZ_REQUIRE(!instances->empty());
    for (const TSsrpInstance& instance : *instances) {
        for (const std::string_view name : {std::string_view(instance.serverName), std::string_view(instance.instanceName)}) {
            FUZZ_REQUIRE(!name.empty() && name.size() <= MaxSsrpNameLength);
            for (const char c : name)
                FUZZ_REQUIRE(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F &&
                             std::string_view("\\;=\"{}").find(c) == std::string_view::npos);
        }
        const std::string entry = SsrpEntryName(instance);
        FUZZ_REQUIRE(entry.starts_with(instance.serverName));
    }
    return 0;
}
