// Started by the extraction tests: opens the file named by its first argument
// and holds it until it is ended. "exclusive" shares nothing; "image" shares
// reading, deletion and renaming, as Windows holds a running program's file.
// Leaves "<file>.held" once the file is held.
#include <windows.h>
#include <shellapi.h>

#include <string>

int main()
{
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv || argc < 3) return 2;
    const std::wstring path = argv[1];
    const DWORD sharing = std::wstring(argv[2]) == L"image" ? FILE_SHARE_READ | FILE_SHARE_DELETE : 0;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, sharing, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 1;
    HANDLE marker = CreateFileW((path + L".held").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (marker == INVALID_HANDLE_VALUE) return 1;
    CloseHandle(marker);
    Sleep(120000);
    CloseHandle(file);
    return 0;
}
