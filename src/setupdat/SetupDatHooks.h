#pragma once
#include "base/BuildSettings.h"
#include "setupdat/ProxyRules.h"
#include "setupdat/TextEncodings.h"

#include <functional>
#include <string>
#include <string_view>

// The maker key that lets a program take unsigned descriptions.
inline constexpr std::string_view NoMakerKey = "none";

// What the description and the downloads need from the system. Each has a
// default that works anywhere; the Windows program gives the real ones.
struct TSetupDatHooks {
    // Where downloads go, ending in a path separator; by default the system's temporary folder.
    std::function<std::wstring()> tempFolder = SystemTempFolder;
    // Folder of the running program, ending in a path separator; by default the current folder.
    std::function<std::wstring()> programFolder = CurrentFolder;
    // Empty when undefined; by default no variable is defined.
    std::function<std::wstring(const std::wstring& name)> environmentVariable = NoVariable;
    // Reads a description in an encoding the XML reader does not know by itself.
    TTextDecoder decodeText = DecodeWithBuiltInConverter;
    // How a download of the address reaches its server; by default as libcurl chooses from the environment.
    std::function<TProxyChoice(const std::wstring& address)> proxyFor = ProxyFromEnvironment;
    // Whose signature a description must carry: minisign's public-key line,
    // or "none" to take unsigned descriptions; by default the build's key.
    std::string makerPublicKey = BuildSettings::MakerPublicKey;

    // The same hooks, where an empty one is replaced by its default.
    TSetupDatHooks Completed() const;

    static std::wstring SystemTempFolder();
    static std::wstring CurrentFolder();
    static std::wstring NoVariable(const std::wstring& name);
    static TProxyChoice ProxyFromEnvironment(const std::wstring& address);
};
