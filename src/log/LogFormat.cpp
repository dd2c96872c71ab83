/*
 * Pure text functions that lay out the log's entry lines and file names. They keep no state and
 * read no clock: the caller supplies date, time and level.
 */
#include "log/LogFormat.h"

#include <cstddef>

namespace {
std::wstring Stamped(const std::wstring& date, const std::wstring& time)
{
    return date + L" " + time;
}

std::wstring ZeroPadded(int value, std::size_t width)
{
    std::wstring digits = std::to_wstring(value);
    // A number already wider than the field is kept whole, so 7 becomes "07" in width 2 while 123
    // stays "123".
    if (digits.size() < width) digits.insert(0, width - digits.size(), L'0');
    return digits;
}
}

std::wstring ApplyLogFormatter(const std::wstring& text)
{
    std::wstring formatted;
    formatted.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != L'%') {
            formatted += text[i];
            continue;
        }
        // "100%% done" becomes "100% done". One lone percent sign gives back the whole original,
        // so in "5%% or 6%" the earlier pair stays doubled too.
        if (i + 1 == text.size() || text[i + 1] != L'%') return text;
        formatted += L'%';
        ++i;
    }
    return formatted;
}

std::wstring PlainEntryLine(const std::wstring& date, const std::wstring& time, const std::wstring& message)
{
    return Stamped(date, time) + L"  " + message;
}

std::wstring ErrorEntryLine(const std::wstring& date, const std::wstring& time, const std::wstring& message)
{
    return Stamped(date, time) + L" !!! " + message + L" !!!";
}

std::wstring ProcedureEntryLine(const std::wstring& date, const std::wstring& time, int level,
                                const std::wstring& procedureName)
{
    // Levels 0, 1 and 2 give 1, 3 and 5 asterisks. The sign is tested before the cast, since a
    // negative level would turn into an enormous length.
    std::wstring asterisks = level < 0 ? std::wstring() : std::wstring(2 * std::size_t(level) + 1, L'*');
    return Stamped(date, time) + L"  " + asterisks + L" procedura " + procedureName;
}

std::wstring LogFileName(const std::wstring& folder, const std::wstring& prefix, const LogStamp& stamp)
{
    std::wstring path = folder;
    // The empty test comes first because back() needs at least one character.
    if (path.empty() || path.back() != L'\\') path += L'\\';
    // Fixed widths make names with one prefix sort by time: 7 March 2024, 9:05:02 gives
    // 20240307090502.
    return path + prefix + ZeroPadded(stamp.year, 4) + ZeroPadded(stamp.month, 2) + ZeroPadded(stamp.day, 2) +
           ZeroPadded(stamp.hour, 2) + ZeroPadded(stamp.minute, 2) + ZeroPadded(stamp.second, 2) + L".log";
}
