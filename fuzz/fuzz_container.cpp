// The setup.dat container: any file opens and gives its entry, decrypted and
// within the entry bound, or fails with std::runtime_error; an entry that is
// read goes on to the description reader.
#include "FuzzInput.h"

#include "base/BuildSettings.h"
#include "base/UnicodeConvert.h"
#include "setupdat/ContainerReader.h"
#include "setupdat/SetupDat.h"

#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // libzip reads the container by its path, as the installer does.
    const std::filesystem::path& input = FuzzInputFile(FuzzBytes(data, size));
    std::string entry;
    try {
        entry = ReadContainerEntry(input.wstring(), "setup.dat",
                                   Utf8FromWide(BuildSettings::ContainerPassword));
    } catch (const std::runtime_error&) {
        return 0;
    }
    FUZZ_REQUIRE(entry.size() <= MaxContainerEntrySize);
    TSetupDat setupDat;
    try {
        setupDat.ReadDescription(entry);
    } catch (const std::runtime_error&) {
    }
    return 0;
}
