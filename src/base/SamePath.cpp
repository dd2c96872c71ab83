/*
 * Compares the names as given, without resolving relative parts.
 */
#include "base/SamePath.h"

#include <windows.h>

bool SamePath(std::wstring_view a, std::wstring_view b)
{
    return CompareStringOrdinal(a.data(), int(a.size()), b.data(), int(b.size()), TRUE) == CSTR_EQUAL;
}
