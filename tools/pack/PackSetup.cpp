#include "PackSetup.h"

#include "Console.h"
#include "DescriptionFile.h"
#include "EncryptedEntries.h"
#include "ToolError.h"

#include "base/BuildSettings.h"
#include "base/UnicodeConvert.h"
#include "setupdat/ContainerReader.h"
#include "setupdat/LocalFile.h"
#include "setupdat/NativePath.h"
#include "setupdat/SetupDat.h"

namespace {
const char* const DescriptionEntry = "setup.dat";

TSetupDat ReadableDescription(const std::wstring& descriptionPath, const std::string& xml)
{
    TSetupDat description;
    try {
        description.ReadDescription(xml);
    } catch (const std::exception& error) {
        throw TToolError(Utf8Path(descriptionPath) + ": the installer cannot read this description: " + error.what());
    }
    return description;
}

// The installer's own reader must get back exactly what was packed.
void VerifyContainer(const std::wstring& setupDatPath, const std::string& xml, const std::string& password)
{
    std::string readBack;
    try {
        readBack = ReadContainerEntry(setupDatPath, DescriptionEntry, password);
    } catch (const std::exception& error) {
        throw TToolError(Utf8Path(setupDatPath) + ": the installer cannot read the written container: " + error.what());
    }
    if (readBack != xml)
        throw TToolError(Utf8Path(setupDatPath) + ": the written container gives back other bytes than were packed");
}
}

int PackSetup(const std::wstring& descriptionPath, const std::wstring& setupDatPath)
{
    const std::optional<std::string> xml = ReadFileBytes(descriptionPath);
    if (!xml) throw TToolError(Utf8Path(descriptionPath) + ": cannot read the file");
    const TSetupDat description = ReadableDescription(descriptionPath, *xml);

    RequireAesSupport();
    // The installer opens the container with the UTF-8 bytes of this password, whatever the code page.
    const std::string password = Utf8FromWide(BuildSettings::ContainerPassword);
    TZipArchive container(setupDatPath, TZipArchive::TMode::CreateNew);
    AddEncryptedBytes(container, DescriptionEntry, *xml, password);
    container.Close();
    VerifyContainer(setupDatPath, *xml, password);

    PrintLine("pack-setup: " + Utf8Path(setupDatPath) + " written: the description of " +
              std::to_string(description.ZipFiles.size()) + " packages, AES-256");
    return 0;
}
