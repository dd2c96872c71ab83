#pragma once
#include <string>

// Whether a typed database name may be stored: not blank, and an identifier
// whose letters and digits are those of Unicode (so accented names pass),
// with "_" allowed anywhere. Blanks, hyphens and dots are refused.
enum class TDatabaseNameCheck { Accepted, Empty, Invalid };

TDatabaseNameCheck CheckDatabaseName(const std::wstring& name);
