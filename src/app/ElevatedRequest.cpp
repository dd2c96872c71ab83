/*
 * Recognises the elevation switch, joins the other arguments into one text and turns the
 * operation's outcome into an exit code. ElevatedExitCode ties this together: it checks the
 * rights, then the registration, and only then builds the text and calls the operation; what that
 * throws goes through ElevatedExitCodeForError.
 */
#include "app/ElevatedRequest.h"

#include "base/AsciiText.h"
#include "base/OperationErrors.h"

namespace {
std::wstring Quoted(const std::wstring& argument)
{
    std::wstring quoted = L"\"";
    for (wchar_t c : argument) {
        if (c == L'"') quoted += L'"';
        quoted += c;
    }
    return quoted + L'"';
}
}

bool IsElevationSwitch(const std::wstring& argument)
{
    const std::wstring upper = AsciiUppered(argument);
    return upper == std::wstring(L"/") + kElevationSwitchId || upper == std::wstring(L"-") + kElevationSwitchId;
}

bool HasElevationSwitch(const std::vector<std::wstring>& arguments)
{
    for (const std::wstring& argument : arguments)
        if (IsElevationSwitch(argument)) return true;
    return false;
}

std::wstring ElevatedParameterText(const std::vector<std::wstring>& arguments)
{
    std::wstring text;
    for (const std::wstring& argument : arguments) {
        if (IsElevationSwitch(argument)) continue;
        // The arguments C:\My App and -u become "C:\My App" -u. Only a blank brings quotes: an
        // argument with a double quote but no blank goes in unchanged, and an empty one adds just
        // a blank.
        text += (argument.find(L' ') == std::wstring::npos ? argument : Quoted(argument)) + L' ';
    }
    // Trimmed returns a view into the local text, so it is copied before text goes away.
    return std::wstring(Trimmed(std::wstring_view(text), L" "));
}

std::uint32_t ElevatedExitCodeForError(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const TAbortError&) {
        return kElevatedAborted;
    } catch (const TComError& comError) {
        return std::uint32_t(comError.Result());
    } catch (...) {
        return kElevatedFailed;
    }
}

std::uint32_t ElevatedExitCode(bool elevated, const TElevatedOperation& operation,
                               const std::vector<std::wstring>& arguments)
{
    std::uint32_t code = kElevatedFailed;
    try {
        if (!elevated)
            code = kElevatedNotAdministrator;
        else if (!operation.Function)
            code = kElevatedNothingRegistered;
        else
            code = operation.Function(ElevatedParameterText(arguments));
    } catch (...) {
        code = ElevatedExitCodeForError(std::current_exception());
    }
    // A caller polling the exit code would take 259 for a process still running, so even an
    // operation's own 259 becomes 31.
    return code == kStillActive ? kElevatedFailed : code;
}
