/*
 * Turns a bar-separated filter into the double-null-terminated list that the system's file dialogs
 * read.
 */
#include "ui/FileFilter.h"

std::wstring SystemFileFilter(const std::wstring& filter)
{
    if (filter.empty()) return {};
    std::wstring result = filter;
    for (wchar_t& c : result)
        if (c == L'|') c = L'\0';
    if (result.back() != L'\0') result += L'\0';
    result += L'\0';
    return result;
}
