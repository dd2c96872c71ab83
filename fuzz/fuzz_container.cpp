// The setup.dat container: any file opens and gives its entry, decrypted and
// within the entry bound, or fails with std::runtime_error; an entry that is
// read goes on to the description reader.
#include "FuzzInput.h"

#include "base/BuildSettings.h"
#include "base/UnicodeConvert.h"
#include "setupdat/ContainerReader.h"
#include "setupdat/SetupDat.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace {
// libzip reads the container by its path, as the installer does; the file is
// removed when the process ends.
class TInputFile {
public:
    TInputFile()
    {
        const std::filesystem::path shm = "/dev/shm";
        Path = (std::filesystem::is_directory(shm) ? shm : std::filesystem::temp_directory_path()) /
               ("norvik-fuzz-container-" + std::to_string(getpid()) + ".dat");
    }
    ~TInputFile() { std::filesystem::remove(Path); }
    std::filesystem::path Path;
};

const std::filesystem::path& InputFile()
{
    static const TInputFile file;
    return file.Path;
}
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::ofstream(InputFile(), std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                         std::streamsize(size));
    std::string entry;
    try {
        entry = ReadContainerEntry(InputFile().wstring(), "setup.dat",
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
