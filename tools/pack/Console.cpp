/*
 * Writes each message as one line and flushes it at once, so standard output and standard error
 * keep their order when both reach one log.
 */
#include "Console.h"

#include "base/UnicodeConvert.h"

#include <cstdio>

namespace {
void WriteLine(std::FILE* stream, std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}
}

void PrintLine(std::string_view text)
{
    WriteLine(stdout, text);
}

void PrintProblem(std::string_view text)
{
    WriteLine(stderr, "NorvikPack: " + std::string(text));
}

std::string Printable(const std::wstring& text)
{
    return Utf8FromWide(text);
}
