/*
 * Starts a program under the token linked to this process's own and collects its process id and
 * exit code. RunLimited has LimitedToken make the primary token, creates the process with it,
 * waits for its end and only then reads the exit code. The token handles and the process handle
 * sit in THandle objects, so the early returns need no clean-up of their own.
 */
#include "support/LimitedProcess.h"

#include <windows.h>

namespace {
class THandle {
public:
    explicit THandle(HANDLE handle = nullptr) : handle_(handle) {}
    ~THandle()
    {
        if (handle_) CloseHandle(handle_);
    }
    THandle(const THandle&) = delete;
    THandle& operator=(const THandle&) = delete;
    HANDLE* Out() { return &handle_; }
    HANDLE Get() const { return handle_; }

private:
    HANDLE handle_;
};

// The unelevated twin of this process's token, as a primary token.
bool LimitedToken(THandle& primary)
{
    THandle own;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, own.Out())) return false;
    TOKEN_LINKED_TOKEN linked{};
    DWORD size = 0;
    if (!GetTokenInformation(own.Get(), TokenLinkedToken, &linked, sizeof(linked), &size)) return false;
    const THandle limited(linked.LinkedToken);
    // CreateProcessAsUserW wants a primary token, so the linked one is duplicated as that type;
    // the linked handle itself is closed on return.
    return DuplicateTokenEx(limited.Get(), MAXIMUM_ALLOWED, nullptr, SecurityImpersonation, TokenPrimary,
                            primary.Out());
}
}

std::optional<TEndedProcess> RunLimited(const std::wstring& commandLine)
{
    THandle token;
    if (!LimitedToken(token)) return std::nullopt;
    // The call may write into its command line buffer, so it gets a copy of the caller's constant
    // string.
    std::wstring writable = commandLine;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!CreateProcessAsUserW(token.Get(), nullptr, writable.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                              &startup, &process))
        return std::nullopt;
    CloseHandle(process.hThread);
    const THandle running(process.hProcess);
    if (WaitForSingleObject(running.Get(), 10000) != WAIT_OBJECT_0) {
        // The caller gets none here, so the exit code 1 set by this call is not mistaken for the
        // program's own.
        TerminateProcess(running.Get(), 1);
        return std::nullopt;
    }
    DWORD exitCode = 0;
    GetExitCodeProcess(running.Get(), &exitCode);
    return TEndedProcess{process.dwProcessId, exitCode};
}
