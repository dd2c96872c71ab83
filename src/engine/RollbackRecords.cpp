#include "engine/RollbackRecords.h"

#include "base/AsciiText.h"
#include "base/UnicodeConvert.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <set>

namespace {
// The fields after the kind: 't' text, 'p' a path of the rule below, 'a' the
// attributes in hex. The first text or path is the record's path, the next
// its kept file's name; a kind without a path has the name alone.
struct TKindName {
    TRollbackKind kind;
    std::string_view name;
    std::string_view fields;
};
constexpr std::array<TKindName, 7> KindNames{{
    {TRollbackKind::Backup, "backup", "t"},
    {TRollbackKind::CreatedFolder, "created-folder", "p"},
    {TRollbackKind::Created, "created", "p"},
    {TRollbackKind::Replacing, "replacing", "pap"},
    {TRollbackKind::Kept, "kept", "p"},
    {TRollbackKind::Returned, "returned", "p"},
    {TRollbackKind::Aside, "aside", "pa"},
}};

// Characters that no file name of Windows holds: a colon would also name a
// drive or a stream, and a control character (a tab, a line feed) would break
// the line it is written on.
constexpr std::wstring_view kNotInNames = L"<>:\"|?*";

bool IsNameCharacter(wchar_t c) { return c >= 32 && kNotInNames.find(c) == std::wstring_view::npos; }

// The relative path as Windows reads it: empty and "." components go, and so
// do the trailing dots and blanks of a name. A name of dots and blanks alone
// other than "." (such as "..") could lead out of the folder.
std::optional<std::wstring> NormalRelative(std::wstring_view path)
{
    std::wstring normal;
    for (std::size_t start = 0; start <= path.size();) {
        const std::size_t end = std::min(path.find_first_of(L"\\/", start), path.size());
        std::wstring_view component = path.substr(start, end - start);
        start = end + 1;
        if (component.empty() || component == L".") continue;
        while (!component.empty() && (component.back() == L'.' || component.back() == L' ')) component.remove_suffix(1);
        if (component.empty() || !std::all_of(component.begin(), component.end(), IsNameCharacter)) return std::nullopt;
        if (!normal.empty()) normal += L'\\';
        normal += component;
    }
    if (normal.empty()) return std::nullopt;
    return normal;
}

// What the reader takes is what the writer gives: a path in its normal form.
bool IsRecordedPath(const std::wstring& path) { return NormalRelative(path) == path; }

bool HasControlBytes(std::string_view field)
{
    return std::any_of(field.begin(), field.end(), [](char c) { return static_cast<unsigned char>(c) < 32; });
}

std::vector<std::string_view> Fields(std::string_view line)
{
    std::vector<std::string_view> fields;
    for (std::size_t start = 0;;) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos) return fields;
        start = tab + 1;
    }
}

std::optional<std::uint32_t> Hex(std::string_view text)
{
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

std::string HexText(std::uint32_t value)
{
    std::array<char, 8> digits{};
    const auto [end, error] = std::to_chars(digits.data(), digits.data() + digits.size(), value, 16);
    (void)error;
    return std::string(digits.data(), end);
}

bool UsesPath(TRollbackKind kind) { return kind != TRollbackKind::Kept && kind != TRollbackKind::Returned; }

std::optional<TRollbackRecord> ParseLine(std::string_view line)
{
    const std::vector<std::string_view> fields = Fields(line);
    const auto known = std::find_if(KindNames.begin(), KindNames.end(),
                                    [&](const TKindName& kind) { return kind.name == fields[0]; });
    if (known == KindNames.end()) return std::nullopt;
    const std::string_view layout = known->fields;
    if (fields.size() != layout.size() + 1) return std::nullopt;
    TRollbackRecord record{known->kind};
    bool pathTaken = !UsesPath(record.kind);
    for (std::size_t i = 0; i < layout.size(); ++i) {
        const std::string_view field = fields[i + 1];
        if (layout[i] == 'a') {
            const auto attributes = Hex(field);
            if (!attributes) return std::nullopt;
            record.attributes = *attributes;
            continue;
        }
        if (field.empty() || HasControlBytes(field) || !IsValidUtf8(field)) return std::nullopt;
        std::wstring text = WideFromUtf8(field);
        // The journal's paths must stay inside the target folder, whatever the file says.
        if (layout[i] == 'p' && !IsRecordedPath(text)) return std::nullopt;
        (pathTaken ? record.keptName : record.path) = std::move(text);
        pathTaken = true;
    }
    return record;
}

std::string LineOf(const TRollbackRecord& record)
{
    const auto kind = std::find_if(KindNames.begin(), KindNames.end(),
                                   [&](const TKindName& known) { return known.kind == record.kind; });
    std::string line(kind->name);
    bool pathGiven = !UsesPath(record.kind);
    for (const char field : kind->fields) {
        if (field == 'a') {
            line += "\t" + HexText(record.attributes);
            continue;
        }
        line += "\t" + Utf8FromWide(pathGiven ? record.keptName : record.path);
        pathGiven = true;
    }
    return line;
}
}

std::optional<std::wstring> JournalPathBelow(std::wstring_view target, std::wstring_view path)
{
    if (path.size() < target.size() || !EqualIgnoringAsciiCase(path.substr(0, target.size()), target) ||
        target.empty() || target.back() != L'\\')
        return std::nullopt;
    return NormalRelative(path.substr(target.size()));
}

std::optional<std::string> JournalLine(const TRollbackRecord& record)
{
    const std::string line = LineOf(record);
    if (ParseLine(line) != record) return std::nullopt;
    return line + "\n";
}

TJournalReading ReadJournal(std::string_view text)
{
    TJournalReading reading;
    const std::string_view versionLine = kJournalVersionLine.substr(0, kJournalVersionLine.size() - 1);
    std::size_t number = 0;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) return reading;
        const std::string_view line = text.substr(start, end - start);
        ++number;
        const std::optional<TRollbackRecord> record = number == 1 ? std::nullopt : ParseLine(line);
        if (number == 1 ? line != versionLine : !record) {
            reading.damage = TJournalDamage{number, std::string(line)};
            return reading;
        }
        if (record) reading.records.push_back(*record);
        start = end + 1;
        reading.wholeLength = start;
    }
}

std::wstring LineForLog(std::string_view line)
{
    constexpr std::size_t kShown = 300;
    const bool utf8 = IsValidUtf8(line);
    std::wstring shown;
    for (std::size_t i = 0; i < line.size() && i < kShown; ++i) {
        const auto byte = static_cast<unsigned char>(line[i]);
        if (byte == '\t') {
            shown += L"\\t";
        } else if (byte < 32 || byte == 127 || (byte >= 128 && !utf8)) {
            constexpr wchar_t digits[] = L"0123456789ABCDEF";
            shown += {L'\\', L'x', digits[byte >> 4], digits[byte & 15]};
        } else if (byte < 128) {
            shown += wchar_t(byte);
        } else {
            // A whole character: its bytes up to the next that starts one.
            std::size_t next = i + 1;
            while (next < line.size() && (static_cast<unsigned char>(line[next]) & 0xC0) == 0x80) ++next;
            shown += WideFromUtf8(line.substr(i, next - i));
            i = next - 1;
        }
    }
    if (line.size() > kShown) shown += L"...";
    return shown;
}

std::vector<TUndoStep> UndoSteps(const std::vector<TRollbackRecord>& records, const std::wstring& keptFolder)
{
    std::set<std::wstring> arrived, returned;
    for (const TRollbackRecord& record : records) {
        if (record.kind == TRollbackKind::Kept) arrived.insert(record.keptName);
        if (record.kind == TRollbackKind::Returned) returned.insert(record.keptName);
    }
    std::vector<TUndoStep> steps;
    for (auto record = records.rbegin(); record != records.rend(); ++record) {
        const std::wstring& path = record->path;
        switch (record->kind) {
        case TRollbackKind::Backup:
        case TRollbackKind::Kept:
        case TRollbackKind::Returned: break;
        case TRollbackKind::CreatedFolder: steps.push_back({TUndoStep::RemoveEmptyFolder, path}); break;
        case TRollbackKind::Created: steps.push_back({TUndoStep::RemoveFile, path}); break;
        case TRollbackKind::Replacing:
            // An earlier undo that did not complete already put this one back.
            if (!returned.count(record->keptName))
                steps.push_back({TUndoStep::PutBack, path, keptFolder + record->keptName, record->attributes,
                                 record->keptName, arrived.count(record->keptName) > 0});
            // The read-only mark is taken off the previous version before it is
            // replaced: it comes back also where the version never left.
            steps.push_back({TUndoStep::SetAttributes, path, L"", record->attributes});
            break;
        case TRollbackKind::Aside: steps.push_back({TUndoStep::PutBack, path, path + L"_", record->attributes}); break;
        }
    }
    return steps;
}

std::optional<std::wstring> JournalBackup(const std::vector<TRollbackRecord>& records)
{
    for (auto record = records.rbegin(); record != records.rend(); ++record)
        if (record->kind == TRollbackKind::Backup) return record->path;
    return std::nullopt;
}
