#include "NorvikPack.h"

#include "base/UnicodeConvert.h"

// On Windows the wide arguments keep Czech file names whatever the ANSI code page.
#ifdef _WIN32
int wmain(int argc, wchar_t* argv[])
{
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
