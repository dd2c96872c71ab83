#pragma once
#include <functional>
#include <string>

// What the description and the downloads need from the system and the user
// interface. The Windows program wires them to the real thing; the native
// build (tests, the maker's packing tool) wires its own.
struct TSetupDatHooks {
    std::function<std::wstring()> tempFolder;     // ends in a path separator
    std::function<std::wstring()> programFolder;  // folder of the running program, ends in a path separator
    std::function<std::wstring(const std::wstring& name)> environmentVariable;  // empty when undefined
    std::function<void()> processMessages;        // lets the window handle what is waiting
    std::function<void(const std::wstring&)> logError;
    std::function<void(const std::wstring&)> showError;
};

// The progress bar a download drives from 0 to 100.
class TProgressTarget {
public:
    virtual ~TProgressTarget() = default;
    virtual void SetPosition(int percent) = 0;
};
