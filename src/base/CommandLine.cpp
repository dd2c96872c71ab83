/*
 * Copies the parts of the command line after the program name into strings before freeing the
 * block that held them.
 */
#include "base/CommandLine.h"

#include <windows.h>

#include <shellapi.h>

std::vector<std::wstring> CommandLineArguments()
{
    int count = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::wstring> arguments;
    for (int i = 1; argv && i < count; ++i) arguments.emplace_back(argv[i]);
    LocalFree(argv);
    return arguments;
}
