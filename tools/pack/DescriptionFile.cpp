#include "DescriptionFile.h"

#include "ToolError.h"
#include "ToolHooks.h"

#include "base/UnicodeConvert.h"
#include "setupdat/LocalFile.h"
#include "setupdat/NativePath.h"

TSetupDat LoadDescriptionFile(const std::wstring& setupDatPath)
{
    TToolMessages messages;
    TSetupDat description;
    description.Hooks = ToolHooks(messages, L"", FolderOfFile(setupDatPath));
    const bool loaded = description.LoadSetupDat(setupDatPath);
    description.Hooks = {};
    if (loaded) return description;

    const std::string file = Utf8Path(setupDatPath);
    if (!FileExists(setupDatPath)) throw TToolError(file + ": no such file");
    std::string cause;
    for (const std::wstring& logged : messages.Logged) cause += (cause.empty() ? "" : "; ") + Utf8FromWide(logged);
    throw TToolError(file + ": unreadable description: " + cause);
}

std::string PasswordBytes(const std::wstring& password)
{
    return Utf8FromWide(password);
}
