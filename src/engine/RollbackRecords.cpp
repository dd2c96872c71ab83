#include "engine/RollbackRecords.h"

#include "base/UnicodeConvert.h"
#include "engine/ArchivePath.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace {
struct TKindName {
    TRollbackKind kind;
    std::string_view name;
};
constexpr std::array<TKindName, 5> KindNames{{
    {TRollbackKind::Backup, "backup"},
    {TRollbackKind::CreatedFolder, "created-folder"},
    {TRollbackKind::Created, "created"},
    {TRollbackKind::Replacing, "replacing"},
    {TRollbackKind::Aside, "aside"},
}};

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

// A path of the journal must stay inside the target folder, whatever the file says.
bool IsInsideFolder(const std::wstring& path)
{
    return JoinArchivePath(L"X:\\target", path).has_value();
}

std::optional<TRollbackRecord> ParseLine(std::string_view line)
{
    const std::vector<std::string_view> fields = Fields(line);
    const auto known = std::find_if(KindNames.begin(), KindNames.end(),
                                    [&](const TKindName& kind) { return kind.name == fields[0]; });
    if (known == KindNames.end() || fields.size() < 2 || !IsValidUtf8(fields[1])) return std::nullopt;
    TRollbackRecord record{known->kind, WideFromUtf8(fields[1])};
    if (record.path.empty()) return std::nullopt;
    if (record.kind == TRollbackKind::Backup) return fields.size() == 2 ? std::optional(record) : std::nullopt;
    if (!IsInsideFolder(record.path)) return std::nullopt;
    switch (record.kind) {
    case TRollbackKind::Replacing: {
        if (fields.size() != 4 || !IsValidUtf8(fields[3])) return std::nullopt;
        record.keptName = WideFromUtf8(fields[3]);
        const auto attributes = Hex(fields[2]);
        if (!attributes || !IsInsideFolder(record.keptName)) return std::nullopt;
        record.attributes = *attributes;
        return record;
    }
    case TRollbackKind::Aside: {
        const auto attributes = fields.size() == 3 ? Hex(fields[2]) : std::nullopt;
        if (!attributes) return std::nullopt;
        record.attributes = *attributes;
        return record;
    }
    default: return fields.size() == 2 ? std::optional(record) : std::nullopt;
    }
}
}

std::string JournalLine(const TRollbackRecord& record)
{
    const auto kind = std::find_if(KindNames.begin(), KindNames.end(),
                                   [&](const TKindName& known) { return known.kind == record.kind; });
    std::string line = std::string(kind->name) + "\t" + Utf8FromWide(record.path);
    if (record.kind == TRollbackKind::Aside || record.kind == TRollbackKind::Replacing)
        line += "\t" + HexText(record.attributes);
    if (record.kind == TRollbackKind::Replacing) line += "\t" + Utf8FromWide(record.keptName);
    return line + "\n";
}

std::vector<TRollbackRecord> ParseJournal(std::string_view text)
{
    std::vector<TRollbackRecord> records;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) break;
        const std::optional<TRollbackRecord> record = ParseLine(text.substr(start, end - start));
        if (!record) break;
        records.push_back(*record);
        start = end + 1;
    }
    return records;
}

std::vector<TUndoStep> UndoSteps(const std::vector<TRollbackRecord>& records, const std::wstring& keptFolder)
{
    std::vector<TUndoStep> steps;
    for (auto record = records.rbegin(); record != records.rend(); ++record) {
        const std::wstring& path = record->path;
        switch (record->kind) {
        case TRollbackKind::Backup: break;
        case TRollbackKind::CreatedFolder: steps.push_back({TUndoStep::RemoveEmptyFolder, path}); break;
        case TRollbackKind::Created: steps.push_back({TUndoStep::RemoveFile, path}); break;
        case TRollbackKind::Replacing:
            steps.push_back({TUndoStep::PutBack, path, keptFolder + record->keptName, record->attributes});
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
