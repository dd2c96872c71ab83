#include "setupdat/SetupDatHooks.h"

#include "setupdat/LocalFile.h"
#include "setupdat/NativePath.h"

#include <filesystem>

namespace {
std::wstring WithSeparator(const std::filesystem::path& folder)
{
    std::wstring path = WidePath(folder);
    if (path.empty() || path.back() != PathSeparator) path += PathSeparator;
    return path;
}
}

std::wstring TSetupDatHooks::SystemTempFolder() { return WithSeparator(std::filesystem::temp_directory_path()); }

std::wstring TSetupDatHooks::CurrentFolder() { return WithSeparator(std::filesystem::current_path()); }

std::wstring TSetupDatHooks::NoVariable(const std::wstring&) { return {}; }

TSetupDatHooks TSetupDatHooks::Completed() const
{
    TSetupDatHooks hooks = *this;
    if (!hooks.tempFolder) hooks.tempFolder = SystemTempFolder;
    if (!hooks.programFolder) hooks.programFolder = CurrentFolder;
    if (!hooks.environmentVariable) hooks.environmentVariable = NoVariable;
    return hooks;
}
