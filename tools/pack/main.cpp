#include "NorvikPack.h"

#include "base/UnicodeConvert.h"

// On Windows the wide arguments keep Czech file names whatever the ANSI code page.
#ifdef _WIN32
#include <windows.h>

int wmain(int argc, wchar_t* argv[])
{
    // The tool's system DLLs outside KnownDLLs are delay-loaded, so that they come from
    // System32 and never from the folder the tool was copied into.
    SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
    return RunNorvikPack({argv + 1, argv + argc});
}
#else
int main(int argc, char* argv[])
{
    std::vector<std::wstring> arguments;
    for (int i = 1; i < argc; ++i) arguments.push_back(WideFromUtf8(argv[i]));
    return RunNorvikPack(arguments);
}
#endif
