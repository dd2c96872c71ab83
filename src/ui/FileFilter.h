#pragma once
#include <string>

// A file dialog's filter written as pairs of description and pattern joined
// by "|" ("Log files (*.log)|*.log|All files|*.*"), in the form the system's
// dialog takes: each part ended by a null character, the whole by another.
// An empty filter stays empty (the dialog then lists every file).
std::wstring SystemFileFilter(const std::wstring& filter);
