// A rollback journal as a killed run, a damaged disk or another program may
// leave it: the reading never goes past its last complete line, each record
// it gives is written back as the same line, and no undo step leaves the
// target folder.
#include "FuzzInput.h"

#include "engine/RollbackRecords.h"

#include <algorithm>

namespace {
bool IsInsideTarget(const std::wstring& path)
{
    const std::wstring target = L"X:\\target\\";
    return JournalPathBelow(target, target + path) == path;
}
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text = FuzzBytes(data, size);
    const TJournalReading reading = ReadJournal(text);
    FUZZ_REQUIRE(reading.wholeLength <= text.size());
    FUZZ_REQUIRE(reading.wholeLength == 0 || text[reading.wholeLength - 1] == '\n');
    if (reading.damage) {
        FUZZ_REQUIRE(reading.damage->line >= 1);
        FUZZ_REQUIRE(text.find(reading.damage->text + "\n", reading.wholeLength) == reading.wholeLength);
        const std::wstring shown = LineForLog(reading.damage->text);
        FUZZ_REQUIRE(std::none_of(shown.begin(), shown.end(), [](wchar_t c) { return c < 32; }));
    }
    std::string written(kJournalVersionLine);
    for (const TRollbackRecord& record : reading.records) {
        const std::optional<std::string> line = JournalLine(record);
        FUZZ_REQUIRE(line.has_value());
        written += *line;
    }
    const TJournalReading again = ReadJournal(written);
    FUZZ_REQUIRE(again.records == reading.records && !again.damage);
    for (const TUndoStep& step : UndoSteps(reading.records, L"NorvikInstall.rollback\\kept\\")) {
        FUZZ_REQUIRE(IsInsideTarget(step.path));
        FUZZ_REQUIRE(step.from.empty() || IsInsideTarget(step.from));
    }
    return 0;
}
