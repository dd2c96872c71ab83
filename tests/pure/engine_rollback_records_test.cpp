/*
 * Exercises the journal that lets a run be undone: records become text lines, are read back after
 * a kill or damage, and become undo steps. JournalPathBelow brings a path into the form a record
 * may hold, JournalLine writes one record or refuses it, ReadJournal returns the records before
 * the first bad line, and UndoSteps works from the last record to the first. The sample run is
 * shared, so a record added or moved there changes the counts and steps expected further down.
 */
#include "engine/RollbackRecords.h"

#include <gtest/gtest.h>

namespace {
// The fields are the kind, the path, the name of the kept copy and the attributes. Two things here
// shape the undo steps: one file is created and later replaced by the same run, and the
// replacement with 0\1 has no Kept record.
const std::vector<TRollbackRecord> kRun = {
    {TRollbackKind::Backup, L"C:\\Norvik\\Backup\\Backup20261214131415.zip"},
    {TRollbackKind::CreatedFolder, L"Data"},
    {TRollbackKind::Created, L"Data\\Účetní data.txt"},
    {TRollbackKind::Replacing, L"Norvik.exe", L"0\\0", 0x21},
    {TRollbackKind::Replacing, L"System\\Tisk.dll", L"0\\1", 0x20},
    {TRollbackKind::Kept, L"", L"0\\0"},
    {TRollbackKind::Aside, L"System\\Tisk.dll", L"", 0x20},
    {TRollbackKind::Replacing, L"Data\\Účetní data.txt", L"0\\2", 0x20},
    {TRollbackKind::Kept, L"", L"0\\2"},
};

// JournalLine gives no value for a record it refuses; value() then throws, so a sample that cannot
// be written fails its test instead of silently missing from the text.
std::string Lines(const std::vector<TRollbackRecord>& records)
{
    std::string text;
    for (const TRollbackRecord& record : records) text += JournalLine(record).value();
    return text;
}

std::string Journal(const std::vector<TRollbackRecord>& records) { return std::string(kJournalVersionLine) + Lines(records); }
}

TEST(RollbackJournal, ReadsBackWhatWasWritten)
{
    const std::string text = Journal(kRun);
    const TJournalReading reading = ReadJournal(text);
    EXPECT_EQ(reading.records, kRun);
    EXPECT_EQ(reading.damage, std::nullopt);
    // With every line complete, the whole length is the full text, version line included.
    EXPECT_EQ(reading.wholeLength, text.size());
    EXPECT_EQ(JournalBackup(kRun), L"C:\\Norvik\\Backup\\Backup20261214131415.zip");
    // The same run without its first record, the only one that names a backup.
    EXPECT_EQ(JournalBackup({kRun.begin() + 1, kRun.end()}), std::nullopt);
}

// Only a last line without its line feed is the torn end of a killed write;
// any complete line that is not the version line first and then a record is
// damage, and the reading names it.
TEST(RollbackJournal, OnlyTheLastLineCanBeTorn)
{
    const std::string version(kJournalVersionLine);
    const std::vector<TRollbackRecord> firstThree(kRun.begin(), kRun.begin() + 3);
    const std::vector<TRollbackRecord> lastThree(kRun.end() - 3, kRun.end());
    const std::string whole = Journal(kRun);
    const std::string firstThreeText = Journal(firstThree);
    struct TCase {
        const char* what;
        std::string text;
        std::size_t records;
        std::size_t damagedLine;  // 0: none
        std::string damagedText;
    };
    // Damage ends the reading but keeps what came before it: with a foreign line between the
    // records 3 are returned, although three good ones follow. An empty damagedText leaves the
    // reported text unchecked. In a replacing line the attributes, in hex, come before the kept
    // name, the other way round than in the record's fields.
    const TCase cases[] = {
        {"empty: killed before its version line", "", 0, 0, ""},
        {"torn version line", version.substr(0, 10), 0, 0, ""},
        {"version line alone", version, 0, 0, ""},
        {"torn last line", whole.substr(0, whole.size() - 3), kRun.size() - 1, 0, ""},
        {"last record without its line end", firstThreeText + "created\tx.txt", 3, 0, ""},
        {"no version line", Lines(kRun), 0, 1, Lines({kRun[0]}).substr(0, Lines({kRun[0]}).size() - 1)},
        {"another version", "norvik-rollback-journal\t2\n" + Lines(kRun), 0, 1, "norvik-rollback-journal\t2"},
        {"foreign line before the records", version + "renamed\tx.txt\n" + Lines(kRun), 0, 2, "renamed\tx.txt"},
        {"foreign line between records", firstThreeText + "renamed\tx.txt\n" + Lines(lastThree), 3, 5, "renamed\tx.txt"},
        {"foreign line after the records", whole + "renamed\tx.txt\n", kRun.size(), kRun.size() + 2, "renamed\tx.txt"},
        {"foreign line, then a torn one", firstThreeText + "renamed\tx.txt\ncreat", 3, 5, "renamed\tx.txt"},
        {"a second version line", firstThreeText + version, 3, 5, version.substr(0, version.size() - 1)},
        {"carriage return", firstThreeText + "created\tx.txt\r\n", 3, 5, "created\tx.txt\r"},
        {"replacing without its kept file", firstThreeText + "replacing\tNorvik.exe\t20\n", 3, 5, ""},
        {"replacing without attributes", firstThreeText + "replacing\tx.txt\n", 3, 5, ""},
        {"attributes not hex", firstThreeText + "aside\tNorvik.exe\tzz\n", 3, 5, ""},
        {"a field too many", firstThreeText + "created\tx.txt\t20\n", 3, 5, ""},
        {"kept without its name", firstThreeText + "kept\t\n", 3, 5, ""},
        {"path leaving the folder", firstThreeText + "created\t..\\..\\Windows\\win.ini\n", 3, 5, ""},
        {"rooted path", firstThreeText + "created\tC:\\Windows\\win.ini\n", 3, 5, ""},
        {"path from the root of the drive", firstThreeText + "created\t\\Data\\en.txt\n", 3, 5, ""},
        {"path in another form than the writer's", firstThreeText + "created\t.\\Data\\en.txt\n", 3, 5, ""},
        {"kept file outside the kept folder", firstThreeText + "replacing\tNorvik.exe\t20\t..\\x\n", 3, 5, ""},
        {"returned kept file outside the kept folder", firstThreeText + "returned\t..\\x\n", 3, 5, ""},
        {"not UTF-8", firstThreeText + "created\t\xC8.txt\n", 3, 5, ""},
    };
    for (const TCase& c : cases) {
        const TJournalReading reading = ReadJournal(c.text);
        EXPECT_EQ(reading.records.size(), c.records) << c.what;
        ASSERT_EQ(reading.damage.has_value(), c.damagedLine != 0) << c.what;
        if (!reading.damage) continue;
        EXPECT_EQ(reading.damage->line, c.damagedLine) << c.what;
        if (!c.damagedText.empty()) {
            EXPECT_EQ(reading.damage->text, c.damagedText) << c.what;
        }
    }
}

// Every form of path the writer can meet: what the rule gives is what the
// reader takes back, and what the rule refuses never reaches a line.
TEST(RollbackJournal, WriterAndReaderShareOnePathRule)
{
    // The trailing backslash makes the rest of a path relative, and C:\Norvik2\a.txt does not
    // start with this target.
    const std::wstring target = L"C:\\Norvik\\";
    std::wstring longPath;
    // Ten folder names of 26 characters and thirty of 27, backslash included, make 1070; with the
    // file name the path has 1080, far past the classic Windows limit of 260.
    for (int i = 0; i < 40; ++i) longPath += L"Složka s dlouhým jménem " + std::to_wstring(i) + L"\\";
    longPath += L"soubor.txt";
    struct TCase {
        const char* what;
        std::wstring target;
        std::wstring path;
        std::optional<std::wstring> recorded;
    };
    // Spellings of one location are brought to a single form, but a path with a .. part is refused
    // even where it ends inside the target, as in Data\..\en.txt. No value in the last field means
    // refused.
    const TCase cases[] = {
        {"plain", target, target + L"Data\\en.txt", L"Data\\en.txt"},
        {"doubled backslash of a folder from the root", target, target + L"\\Data\\en.txt", L"Data\\en.txt"},
        {"doubled backslash inside", target, target + L"Data\\\\en.txt", L"Data\\en.txt"},
        {"dot folder", target, target + L".\\Data\\.\\en.txt", L"Data\\en.txt"},
        {"trailing dots and blanks Windows drops", target, target + L"Data. .\\en.txt.", L"Data\\en.txt"},
        {"forward slash", target, target + L"Data/en.txt", L"Data\\en.txt"},
        {"other letter case of the target", target, L"c:\\NORVIK\\Data\\en.txt", L"Data\\en.txt"},
        {"non-BMP character", target, target + L"Data\\\U0001F4C8 graf.txt", L"Data\\\U0001F4C8 graf.txt"},
        {"long path", target, target + longPath, longPath},
        {"target of its own non-ASCII name", L"C:\\Účetnictví\\", L"C:\\Účetnictví\\a.txt", L"a.txt"},
        // Windows would take it for the same folder; the comparison of letters beyond ASCII is
        // the system's, and a run that met it fails rather than record a path outside.
        {"other case of a non-ASCII letter of the target", L"C:\\Účetnictví\\", L"C:\\ÚČETNICTVÍ\\a.txt", std::nullopt},
        {"the target itself", target, target, std::nullopt},
        {"beside the target", target, L"C:\\Norvik2\\a.txt", std::nullopt},
        {"shorter than the target", target, L"C:\\Norvik", std::nullopt},
        {"out of the target", target, target + L"..\\Windows\\win.ini", std::nullopt},
        {"in and out again", target, target + L"Data\\..\\en.txt", std::nullopt},
        {"dots alone that Windows reads as ..", target, target + L"...\\en.txt", std::nullopt},
        {"tab", target, target + L"Da\tta\\en.txt", std::nullopt},
        {"line feed", target, target + L"Data\\en\n.txt", std::nullopt},
        {"stream", target, target + L"Data\\en.txt:hidden", std::nullopt},
        {"drive inside", target, target + L"D:\\en.txt", std::nullopt},
        {"wildcard", target, target + L"Data\\*.txt", std::nullopt},
    };
    for (const TCase& c : cases) {
        const std::optional<std::wstring> recorded = JournalPathBelow(c.target, c.path);
        EXPECT_EQ(recorded, c.recorded) << c.what;
        // The reader's side of the same rule: a record of the path as it came reads back only in its normal form.
        if (c.path.starts_with(c.target)) {
            const std::wstring below = c.path.substr(c.target.size());
            // A refused path has no value and so never equals below. For Data\\en.txt the rule
            // gives Data\en.txt, which differs, so the raw spelling must get no line; for
            // Data\en.txt both agree and the line must exist.
            EXPECT_EQ(JournalLine({TRollbackKind::Created, below}).has_value(), recorded == below) << c.what;
        }
        // A refused path has no recorded form to write and read back.
        if (!recorded) continue;
        // Three line shapes that carry a path: the path alone, with attributes and a kept name,
        // and with attributes only.
        const TRollbackRecord records[] = {{TRollbackKind::Created, *recorded},
                                           {TRollbackKind::Replacing, *recorded, L"0\\7", 0x21},
                                           {TRollbackKind::Aside, *recorded, L"", 0x20}};
        for (const TRollbackRecord& record : records) {
            const std::optional<std::string> line = JournalLine(record);
            ASSERT_TRUE(line) << c.what;
            EXPECT_EQ(ReadJournal(std::string(kJournalVersionLine) + *line).records,
                      std::vector<TRollbackRecord>{record})
                << c.what;
        }
    }
    // Text that UTF-8 cannot carry would read back as another name.
    EXPECT_EQ(JournalLine({TRollbackKind::Created, std::wstring(L"en") + wchar_t(0xD800) + L".txt"}), std::nullopt);
    // A backup is recorded with its full path, so the rule for paths below the target does not fit
    // it, but a line feed would still split its record into two lines.
    EXPECT_EQ(JournalLine({TRollbackKind::Backup, L"C:\\Norvik\\Backup\\a\nb.zip"}), std::nullopt);
}

TEST(RollbackJournal, ShowsADamagedLineSafely)
{
    // Valid UTF-8 stays readable and a tab becomes \t. Other control bytes, 0x7F and bytes that
    // are not UTF-8 appear as \x with two hex digits, and text of 1000 characters is cut to 300
    // plus three dots.
    EXPECT_EQ(LineForLog("created\tÚčetní.txt"), L"created\\tÚčetní.txt");
    EXPECT_EQ(LineForLog("created\t\xC8\x01\x7F.txt\r"), L"created\\t\\xC8\\x01\\x7F.txt\\x0D");
    EXPECT_EQ(LineForLog(std::string(1000, 'a')), std::wstring(300, L'a') + L"...");
}

TEST(RollbackJournal, UndoesTheLastChangeFirst)
{
    const std::wstring kept = L"NorvikInstall.rollback\\kept\\";
    // Read against kRun from its end. A Replacing record gives two steps, the file put back and
    // then its attributes; Aside gives one, from the name with the added underscore. Backup and
    // Kept give none, but a Kept record turns the last field true, which is why 0\1 has false. The
    // created file goes only after its replacement was undone, and before its folder, which must
    // be empty by then.
    const std::vector<TUndoStep> expected = {
        {TUndoStep::PutBack, L"Data\\Účetní data.txt", kept + L"0\\2", 0x20, L"0\\2", true},
        {TUndoStep::SetAttributes, L"Data\\Účetní data.txt", L"", 0x20},
        {TUndoStep::PutBack, L"System\\Tisk.dll", L"System\\Tisk.dll_", 0x20},
        {TUndoStep::PutBack, L"System\\Tisk.dll", kept + L"0\\1", 0x20, L"0\\1", false},
        {TUndoStep::SetAttributes, L"System\\Tisk.dll", L"", 0x20},
        {TUndoStep::PutBack, L"Norvik.exe", kept + L"0\\0", 0x21, L"0\\0", true},
        {TUndoStep::SetAttributes, L"Norvik.exe", L"", 0x21},
        {TUndoStep::RemoveFile, L"Data\\Účetní data.txt"},
        {TUndoStep::RemoveEmptyFolder, L"Data"},
    };
    EXPECT_EQ(UndoSteps(kRun, kept), expected);

    // An undo that did not complete recorded what it put back: the next one does not look for it.
    std::vector<TRollbackRecord> retried = kRun;
    // Names the kept copy 0\2, whose file an earlier undo has already put back.
    retried.push_back({TRollbackKind::Returned, L"", L"0\\2"});
    std::vector<TUndoStep> rest = expected;
    // Only the PutBack step from 0\2 disappears; the step that sets the attributes of the same
    // file is still expected.
    rest.erase(rest.begin());
    EXPECT_EQ(UndoSteps(retried, kept), rest);
}
