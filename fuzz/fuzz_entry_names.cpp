// A package's entry names: of any file that libzip opens, the central
// directory gives as many stored names as libzip found entries, or fails with
// std::runtime_error, and every stored name reads by the installer's rule.
#include "FuzzInput.h"

#include "base/UnicodeConvert.h"
#include "setupdat/ZipCentralDirectory.h"
#include "setupdat/ZipEntryName.h"

#include <zip.h>

#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::filesystem::path& input = FuzzInputFile(FuzzBytes(data, size));
    int code = 0;
    zip_t* archive = zip_open(input.string().c_str(), ZIP_RDONLY, &code);
    if (!archive) return 0;
    const auto count = zip_uint64_t(zip_get_num_entries(archive, 0));
    zip_discard(archive);
    try {
        const std::vector<TStoredEntryName> names = ReadStoredEntryNames(input.wstring(), count);
        FUZZ_REQUIRE(names.size() == count);
        for (const TStoredEntryName& name : names) ReadEntryName(name, BuiltInOemCodePage());
    } catch (const std::runtime_error&) {
    }
    return 0;
}
