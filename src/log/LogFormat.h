#pragma once
#include <string>

// Between two entries of the log; the viewer and the saved files show it as a rule.
inline constexpr const wchar_t* kLogSeparator = L"--------------------------------------------------------------------";

inline constexpr const wchar_t* kLogFilePrefix = L"NorvikInst";
inline constexpr const wchar_t* kErrorLogFilePrefix = L"NorvikErrorInst";

// Every entry line goes through the message formatter with no arguments, so "%%" is stored as "%".
// A lone percent sign would make that formatter fail; such a text is kept exactly as it was given.
std::wstring ApplyLogFormatter(const std::wstring& text);

// Entry lines from the date and time already formatted by the user's regional settings.
std::wstring PlainEntryLine(const std::wstring& date, const std::wstring& time, const std::wstring& message);
std::wstring ErrorEntryLine(const std::wstring& date, const std::wstring& time, const std::wstring& message);
// The asterisks (2 x level + 1, none below zero) show how deeply the step is nested in its callers.
std::wstring ProcedureEntryLine(const std::wstring& date, const std::wstring& time, int level,
                                const std::wstring& procedureName);

struct LogStamp {
    int year, month, day, hour, minute, second;
};

// folder\<prefix>yyyymmddhhnnss.log; a backslash is added to the folder when it has none.
std::wstring LogFileName(const std::wstring& folder, const std::wstring& prefix, const LogStamp& stamp);
