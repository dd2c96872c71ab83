// Holds a file open as another program would, until it is killed.
//   FileHolder PATH renamable   nobody else may read or write it, but it may be
//                               renamed (as Windows holds a running program)
//   FileHolder PATH fixed       nobody else may open, rename or delete it
// Prints "holding" once the file is open.
#include <windows.h>

#include <cstdio>
#include <cwchar>

int wmain(int argc, wchar_t** argv)
{
    if (argc != 3 || (std::wcscmp(argv[2], L"renamable") != 0 && std::wcscmp(argv[2], L"fixed") != 0)) {
        std::fputs("usage: FileHolder PATH renamable|fixed\n", stderr);
        return 2;
    }
    const DWORD sharing = std::wcscmp(argv[2], L"renamable") == 0 ? FILE_SHARE_DELETE : 0;
    HANDLE file = CreateFileW(argv[1], GENERIC_READ, sharing, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "cannot open the file: error %lu\n", GetLastError());
        return 1;
    }
    std::puts("holding");
    std::fflush(stdout);
    Sleep(INFINITE);
}
