/*
 * Reads a description through TSetupDat and turns a failed outcome into a TToolError that names
 * the file.
 */
#include "DescriptionFile.h"

#include "ToolError.h"
#include "ToolHooks.h"

#include "base/UnicodeConvert.h"
#include "setupdat/NativePath.h"

TSetupDat LoadDescriptionFile(const std::wstring& setupDatPath, const std::string& makerPublicKey)
{
    TSetupDatHooks hooks = ToolHooks(L"", FolderOfFile(setupDatPath));
    // Set before the description is built from the hooks, since ReadSetupDat receives only the
    // path.
    hooks.makerPublicKey = makerPublicKey;
    TSetupDat description(hooks);
    const TOutcome read = description.ReadSetupDat(setupDatPath);
    if (read) return description;

    const std::string file = Utf8Path(setupDatPath);
    if (read.Cause.empty()) throw TToolError(file + ": no such file");
    throw TToolError(file + ": unreadable description: " + Utf8FromWide(read.Cause));
}
