// The description's XML, in any encoding, and the values read from it: any
// bytes load or fail with std::runtime_error, within the tree's bounds.
#include "FuzzInput.h"

#include "setupdat/SetupDat.h"
#include "setupdat/XmlDocument.h"

#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TSetupDatHooks hooks;
    // A variable that names itself keeps the expansion going up to its bound.
    hooks.environmentVariable = [](const std::wstring& name) { return L"%" + name + L"%!"; };
    TSetupDat setupDat(hooks);
    try {
        setupDat.ReadDescription(std::string(FuzzBytes(data, size)));
    } catch (const std::runtime_error&) {
        return 0;
    }
    FUZZ_REQUIRE(setupDat.ZipFiles.size() < MaxXmlElements);
    for (const TZipFileCFG& package : setupDat.ZipFiles)
        FUZZ_REQUIRE(package.TypeInstall >= tiFenna && package.TypeInstall <= tiNorvikDemo);
    return 0;
}
