#include "setupdat/SetupDatHooks.h"

#include "base/UnicodeConvert.h"
#include "setupdat/LocalFile.h"

#include <cstdlib>

// These defaults serve the native tools and tests; the Windows program always
// wires the system's own services. They stay clear of std::filesystem, whose
// operations would pull the whole locale machinery into the Windows program.
namespace {
std::wstring WithSeparator(std::wstring folder)
{
    if (folder.empty() || folder.back() != PathSeparator) folder += PathSeparator;
    return folder;
}
}

std::wstring TSetupDatHooks::SystemTempFolder()
{
    for (const char* name : {"TMPDIR", "TMP", "TEMP"})
        if (const char* value = std::getenv(name); value && *value) return WithSeparator(WideFromUtf8(value));
    return WithSeparator(L"/tmp");
}

std::wstring TSetupDatHooks::CurrentFolder() { return WithSeparator(L"."); }

std::wstring TSetupDatHooks::NoVariable(const std::wstring&) { return {}; }

TProxyChoice TSetupDatHooks::ProxyFromEnvironment(const std::wstring&) { return {}; }

TSetupDatHooks TSetupDatHooks::Completed() const
{
    TSetupDatHooks hooks = *this;
    if (!hooks.tempFolder) hooks.tempFolder = SystemTempFolder;
    if (!hooks.programFolder) hooks.programFolder = CurrentFolder;
    if (!hooks.environmentVariable) hooks.environmentVariable = NoVariable;
    if (!hooks.decodeText) hooks.decodeText = DecodeWithBuiltInConverter;
    if (!hooks.proxyFor) hooks.proxyFor = ProxyFromEnvironment;
    return hooks;
}
