/*
 * Parses one line into a command name and wide arguments, then checks an argument's form when it
 * is read as a number or window. The readers build on each other: Window calls Handle, Handle
 * calls Number, and Number calls Text.
 */
#include "CommandLine.h"

#include "app/UnicodeConvert.h"

#include <cstdint>

namespace {
std::vector<std::string> SplitFields(const std::string& line)
{
    // Starting with one empty field guarantees that front() exists even for an empty line.
    std::vector<std::string> fields(1);
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        // Only a raw tab separates fields. A backslash consumes the next character, and one at the
        // very end of the line is kept as it is.
        if (c == '\t') {
            fields.emplace_back();
        } else if (c == '\\' && i + 1 < line.size()) {
            char next = line[++i];
            fields.back() += next == 't' ? '\t' : next == 'n' ? '\n' : next == 'r' ? '\r' : next;
        } else {
            fields.back() += c;
        }
    }
    return fields;
}
}

CommandLine::CommandLine(const std::string& line)
{
    std::vector<std::string> fields = SplitFields(line);
    name_ = fields.front();
    for (size_t i = 1; i < fields.size(); ++i) arguments_.push_back(WideFromUtf8(fields[i]));
}

const std::wstring& CommandLine::Text(size_t index) const { return arguments_.at(index); }

unsigned long long CommandLine::Number(size_t index) const
{
    const std::wstring& text = Text(index);
    // The digit test also rejects signs and blanks, which stoull would accept. Nineteen digits
    // reach at most 9999999999999999999, below 2^64, so stoull cannot overflow.
    if (text.empty() || text.find_first_not_of(L"0123456789") != std::wstring::npos || text.size() > 19)
        throw CommandError("not a number: \"" + Utf8FromWide(text) + "\"");
    return std::stoull(text);
}

HWND CommandLine::Handle(size_t index) const
{
    unsigned long long number = Number(index);
    // Window handles are 32-bit values in 32- and 64-bit processes alike.
    if (number > UINT32_MAX) throw CommandError("not a window handle: " + Utf8FromWide(Text(index)));
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(number));
}

HWND CommandLine::Window(size_t index) const
{
    HWND window = Handle(index);
    if (!IsWindow(window)) throw CommandError("no window " + Utf8FromWide(Text(index)));
    return window;
}
