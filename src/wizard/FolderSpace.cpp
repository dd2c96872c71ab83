/*
 * Turns the folder text typed by the user into space queries, yes-or-no space verdicts and error
 * texts. The functions ask no disk themselves: TargetSpaceQuery and TempSpaceDrive say where to
 * ask, FreeMebibytes converts the answer, and TargetHasRoom and TempHasRoom judge it.
 * TargetTempFolder supplies the replacement when the temporary drive is too full.
 */
#include "wizard/FolderSpace.h"

#include "base/AsciiText.h"
#include "base/text/Messages.h"
#include "wizard/MessageText.h"

#include <optional>

namespace {
constexpr std::uint64_t BytesPerMebibyte = 1048576;

std::optional<wchar_t> DriveLetter(const std::wstring& path)
{
    // Only a letter before the colon names a drive; anything else would ask a drive that cannot exist.
    if (path.size() < 2 || path[1] != L':') return std::nullopt;
    const wchar_t letter = AsciiUpper(path[0]);
    // Rejects digits and accented letters, so "1:\x" has no drive and TargetSpaceQuery falls back
    // to A.
    if (letter < L'A' || letter > L'Z') return std::nullopt;
    return letter;
}

std::wstring WithBackslash(const std::wstring& folder)
{
    // An empty folder becomes a lone backslash.
    return (!folder.empty() && folder.back() == L'\\') ? folder : folder + L'\\';
}
}

std::wstring TrimmedFolderText(const std::wstring& folderText)
{
    // Control characters such as tabs and line breaks go as well as blanks, since their codes are
    // at most 32.
    return std::wstring(TrimmedIf(folderText, [](wchar_t c) { return unsigned(c) <= 32; }));
}

std::int64_t FreeMebibytes(std::uint64_t bytesAvailable)
{
    // Rounding down never promises space that is missing: 1048575 bytes count as 0.
    return std::int64_t(bytesAvailable / BytesPerMebibyte);
}

TSpaceQuery TargetSpaceQuery(const std::wstring& folderText)
{
    TSpaceQuery query;
    if (folderText.starts_with(L"\\\\")) {
        query.networkPath = true;
        query.path = folderText;
        return query;
    }
    query.drive = DriveLetter(folderText).value_or(L'A');
    return query;
}

wchar_t TempSpaceDrive(const std::wstring& tempFolder, const TSpaceQuery& target)
{
    if (std::optional<wchar_t> drive = DriveLetter(tempFolder)) return *drive;
    // A network target leaves target.drive at its default A, which says nothing about the target,
    // hence the fixed C.
    return target.networkPath ? L'C' : target.drive;
}

bool SpaceChecksApply(std::int64_t minFree)
{
    return minFree > 0;
}

bool TargetHasRoom(std::int64_t targetFree, std::int64_t minFree)
{
    return targetFree >= minFree;
}

bool TempHasRoom(std::int64_t tempFree, std::int64_t minFree)
{
    // Strict, unlike TargetHasRoom: with minFree 500, exactly 500 free is enough for the target
    // but not here.
    return minFree < tempFree;
}

std::wstring TargetTempFolder(const std::wstring& targetFolder)
{
    return WithBackslash(targetFolder) + L"Temp\\";
}

std::wstring InvalidFolderMessage(const std::wstring& folderText)
{
    return std::wstring(Text(msgInstallFolderInvalid)) + L"\r(" + folderText + L")";
}

std::wstring NotEnoughSpaceMessage(std::int64_t minFree)
{
    return WithArgument(Text(msgNotEnoughDiskSpace), std::to_wstring(minFree));
}

std::wstring CannotCreateFolderMessage(const std::wstring& folder)
{
    return WithArgument(Text(msgCannotCreateTargetFolder), folder);
}
