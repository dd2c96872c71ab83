/*
 * Decides elevation by one of two routes, chosen by the Windows version: the flag in the access
 * token, or a group membership check on systems that lack that flag. A token or group query that
 * fails counts as not elevated.
 */
#include "base/Elevation.h"

#include <windows.h>

namespace {
class TokenHandle {
public:
    ~TokenHandle() { if (handle_) CloseHandle(handle_); }
    HANDLE* Out() { return &handle_; }
    HANDLE Get() const { return handle_; }

private:
    HANDLE handle_ = nullptr;
};

bool IsWindowsVistaOrLater()
{
    OSVERSIONINFOEXW wanted{sizeof(wanted)};
    wanted.dwMajorVersion = 6;
    // Only the major version is compared, so 6.0, 6.1 and 10.0 pass while 5.1 does not.
    const DWORDLONG condition = VerSetConditionMask(0, VER_MAJORVERSION, VER_GREATER_EQUAL);
    return VerifyVersionInfoW(&wanted, VER_MAJORVERSION, condition);
}

bool IsInAdministratorsGroup()
{
    SID_IDENTIFIER_AUTHORITY ntAuthority = SECURITY_NT_AUTHORITY;
    PSID administrators = nullptr;
    if (!AllocateAndInitializeSid(&ntAuthority, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0,
                                  0, 0, 0, &administrators))
        return false;
    // Without a token, the thread's impersonation token or else the process's is checked.
    BOOL member = FALSE;
    const bool checked = CheckTokenMembership(nullptr, administrators, &member);
    FreeSid(administrators);
    return checked && member;
}

bool HasElevatedToken()
{
    TokenHandle token;
    // TRUE makes the access check use the process's own identity, not the one the thread is
    // impersonating.
    if (!OpenThreadToken(GetCurrentThread(), TOKEN_QUERY, TRUE, token.Out())) {
        // Only a thread without a token falls through to the process token; any other error
        // answers false.
        if (GetLastError() != ERROR_NO_TOKEN) return false;
        if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.Out())) return false;
    }
    TOKEN_ELEVATION elevation{};
    DWORD size = 0;
    if (!GetTokenInformation(token.Get(), TokenElevation, &elevation, sizeof(elevation), &size)) return false;
    return elevation.TokenIsElevated != 0;
}
}

bool IsElevated()
{
    return IsWindowsVistaOrLater() ? HasElevatedToken() : IsInAdministratorsGroup();
}
