/*
 * Joins the running executable's folder, its last backslash kept, and the given name.
 */
#include "support/BuiltPrograms.h"

#include <windows.h>

std::wstring BuiltProgram(const wchar_t* name)
{
    wchar_t self[MAX_PATH];
    const std::wstring path(self, GetModuleFileNameW(nullptr, self, MAX_PATH));
    return path.substr(0, path.find_last_of(L'\\') + 1) + name;
}
