/*
 * Hands the shell one request for an elevated start and reduces its answer to a bool.
 */
#include "services/RunAsAdministrator.h"

#include <shellapi.h>

bool RunAsAdministrator(HWND owner, const std::wstring& file, const std::wstring& parameters)
{
    SHELLEXECUTEINFOW info{sizeof(info)};
    // NOASYNC lets the calling thread end right after the call.
    info.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
    info.hwnd = owner;
    info.lpVerb = L"runas";
    info.lpFile = file.c_str();
    info.lpParameters = parameters.empty() ? nullptr : parameters.c_str();
    info.nShow = SW_SHOWNORMAL;
    return ShellExecuteExW(&info) != FALSE;
}
