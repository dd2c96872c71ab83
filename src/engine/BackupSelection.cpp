/*
 * Makes the decisions of the backup on strings and lists alone, without touching the disk: which
 * files are packed, what the archive is called and which earlier ones go. SelectBackupFiles passes
 * the bare name of a file to IsLeftOutOfBackup. BackupArchiveName and BackupsToPrune belong
 * together, since the pruning takes name order for age order.
 */
#include "engine/BackupSelection.h"

#include "base/AsciiText.h"

#include <algorithm>
#include <cstdio>
#include <cwctype>

namespace {
// Control characters such as tabs count as blanks too, as their codes lie below that of the space.
bool IsBlank(wchar_t c)
{
    return c <= L' ';
}

std::wstring Lowered(std::wstring_view text)
{
    std::wstring lowered(text);
    for (wchar_t& c : lowered) c = wchar_t(std::towlower(c));
    return lowered;
}

std::wstring_view FileNameOf(std::wstring_view path)
{
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring_view::npos ? path : path.substr(slash + 1);
}
}

bool IsLeftOutOfBackup(std::wstring_view fileName)
{
    // Splits at the last dot, which stays with the extension: "KTUpdate .EXE" becomes "ktupdate"
    // and ".exe" and is left out.
    const size_t dot = fileName.rfind(L'.');
    const std::wstring_view rawName = dot == std::wstring_view::npos ? fileName : fileName.substr(0, dot);
    const std::wstring_view rawExtension = dot == std::wstring_view::npos ? L"" : fileName.substr(dot);
    const std::wstring name = Lowered(TrimmedIf(rawName, IsBlank));
    const std::wstring extension = Lowered(TrimmedIf(rawExtension, IsBlank));

    if (extension == L".mdf" || extension == L".ldf" || extension == L".ndf" || extension == L".zip") return true;
    // Catches names such as "Norvik.exe_", whose extension is ".exe_". A name without a dot has an
    // empty extension, on which back() must not be called.
    if (!extension.empty() && extension.back() == L'_') return true;
    return extension == L".exe" && (name.starts_with(L"ktupdate") || name.starts_with(L"norvikupdate"));
}

std::vector<std::wstring> SelectBackupFiles(const std::vector<TListedEntry>& listing, bool ownFilesOnly)
{
    std::vector<std::wstring> files;
    for (const TListedEntry& entry : listing) {
        if (entry.isFolder) continue;
        if (ownFilesOnly && entry.relativePath.find_first_of(L"\\/") != std::wstring::npos) continue;
        if (IsLeftOutOfBackup(FileNameOf(entry.relativePath))) continue;
        files.push_back(entry.relativePath);
    }
    return files;
}

std::wstring BackupArchiveName(const TBackupTime& started)
{
    wchar_t stamp[32];
    // The zero padding keeps name order equal to age order: 5 March 2024, 09:07:02 gives
    // 20240305090702.
    std::swprintf(stamp, std::size(stamp), L"%04d%02d%02d%02d%02d%02d", started.year, started.month, started.day,
                  started.hour, started.minute, started.second);
    return L"Backup" + std::wstring(stamp) + L".zip";
}

std::vector<std::wstring> BackupsToPrune(std::vector<std::wstring> archiveNames)
{
    std::stable_sort(archiveNames.begin(), archiveNames.end(),
                     [](const std::wstring& a, const std::wstring& b) { return Lowered(a) < Lowered(b); });
    const size_t keep = 2;
    // Sizes are unsigned, so with fewer than two names the subtraction below would wrap to a huge
    // number.
    if (archiveNames.size() <= keep) return {};
    // The newest sort last and are cut off here; of five names the first three are returned for
    // deletion.
    archiveNames.resize(archiveNames.size() - keep);
    return archiveNames;
}
