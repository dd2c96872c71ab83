/*
 * Converts file names between the installer's wide text and the forms other libraries take,
 * passing text straight through on Windows and going through UTF-8 elsewhere.
 */
#include "setupdat/NativePath.h"

#include "base/UnicodeConvert.h"
#include "setupdat/LocalFile.h"

#ifdef _WIN32

std::filesystem::path NativePath(const std::wstring& path)
{
    return std::filesystem::path(path);
}

std::wstring WidePath(const std::filesystem::path& path)
{
    return path.wstring();
}

#else

std::filesystem::path NativePath(const std::wstring& path)
{
    return std::filesystem::path(Utf8FromWide(path));
}

std::wstring WidePath(const std::filesystem::path& path)
{
    return WideFromUtf8(path.native());
}

#endif

std::string Utf8Path(const std::wstring& path)
{
    return Utf8FromWide(path);
}

std::wstring FolderOfFile(const std::wstring& path)
{
    std::filesystem::path folder = NativePath(path).parent_path();
    // A bare name such as setup.dat has no parent; the dot keeps the text non-empty, which back()
    // below requires.
    if (folder.empty()) folder = ".";
    std::wstring text = WidePath(folder);
    if (text.back() != PathSeparator && text.back() != L'/') text += PathSeparator;
    return text;
}
