// Started by the tampering test as another program of the same user: waits
// until the file named by its first argument has reached the size given as
// the second (a download complete, or nearly), then overwrites it with the
// bytes of the third file as soon as the system lets it. Exits 0 once it has
// swapped the file, 1 when it never could within a minute.
#include <windows.h>
#include <shellapi.h>

#include <cwchar>
#include <string>
#include <vector>

namespace {
std::vector<char> Bytes(const std::wstring& path)
{
    std::vector<char> bytes;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return bytes;
    LARGE_INTEGER size{};
    GetFileSizeEx(file, &size);
    bytes.resize(std::size_t(size.QuadPart));
    DWORD read = 0;
    if (!bytes.empty()) ReadFile(file, bytes.data(), DWORD(bytes.size()), &read, nullptr);
    CloseHandle(file);
    return bytes;
}

bool Overwrite(const std::wstring& path, const std::vector<char>& bytes)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const bool done = WriteFile(file, bytes.data(), DWORD(bytes.size()), &written, nullptr) && SetEndOfFile(file);
    CloseHandle(file);
    return done;
}
}

int main()
{
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv || argc < 4) return 2;
    const std::wstring path = argv[1];
    const long long size = std::wcstoll(argv[2], nullptr, 10);
    const std::vector<char> replacement = Bytes(argv[3]);
    if (replacement.empty()) return 2;
    for (int waited = 0; waited < 60000; ++waited) {
        WIN32_FILE_ATTRIBUTE_DATA data{};
        if (GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) &&
            ((long long)data.nFileSizeHigh << 32 | data.nFileSizeLow) >= size && Overwrite(path, replacement))
            return 0;
        Sleep(1);
    }
    return 1;
}
