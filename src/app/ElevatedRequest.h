#pragma once
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <vector>

// A copy of the program started with the elevation switch runs one registered
// operation instead of the wizard and reports its outcome as the exit code,
// so that a caller without administrator rights can start it with "runas"
// and wait for it.

inline constexpr wchar_t kElevationSwitchId[] = L"0CC5C50CB7D643B68CB900BF000FFFD5";

// Exit codes of such a copy besides the operation's own result.
inline constexpr std::uint32_t kElevatedNotAdministrator = 5;   // nothing ran
inline constexpr std::uint32_t kElevatedNothingRegistered = 127;  // nothing ran
inline constexpr std::uint32_t kElevatedAborted = 1223;
inline constexpr std::uint32_t kElevatedFailed = 31;
// What Windows reports for a process that still runs; a finished copy never ends with it.
inline constexpr std::uint32_t kStillActive = 259;

// The one registered operation: its owner and what it does with the parameter text.
struct TElevatedOperation {
    void* Owner = nullptr;
    std::function<std::uint32_t(const std::wstring& parameters)> Function;
};

// "/" or "-" and the switch's id, in any letter case.
bool IsElevationSwitch(const std::wstring& argument);
bool HasElevationSwitch(const std::vector<std::wstring>& arguments);

// The arguments without the switch, each followed by a blank, an argument with
// a blank in double quotes (its own double quotes doubled), trimmed at both ends.
std::wstring ElevatedParameterText(const std::vector<std::wstring>& arguments);

// What an error thrown by the operation makes of the exit code.
std::uint32_t ElevatedExitCodeForError(const std::exception_ptr& error);

// The exit code of a copy that handles the switch: the operation's result when
// it may run, else why not; never kStillActive.
std::uint32_t ElevatedExitCode(bool elevated, const TElevatedOperation& operation,
                               const std::vector<std::wstring>& arguments);
