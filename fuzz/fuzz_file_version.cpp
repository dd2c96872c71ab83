// A program file named NORVIK.EXE in whatever folder the user types: its
// fixed version is read on every keystroke, from bytes anyone may have made.
#include "FuzzInput.h"

#include "wizard/FixedFileVersion.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    int reads = 0;
    ReadFixedFileVersion([&](std::uint64_t offset, void* buffer, std::size_t count) {
        ++reads;
        if (offset > size || count > size - offset) return false;
        if (count) std::memcpy(buffer, data + offset, count);
        return true;
    });
    // Four headers, two reads per directory level, the data entry and the version block, whatever the file says.
    FUZZ_REQUIRE(reads <= 12);
    return 0;
}
