/*
 * Checks the installer's log: how entries are stamped, nested and formatted in memory, and what
 * reaches the disk on a save. The log's vector alternates entry and separator, so the tests pick
 * entries out with EntryLines and compare files with SavedBytes, which rebuilds the expected bytes
 * from the same list. Stamps come from the real clock, so tests that depend on the second bracket
 * the call with two readings or retry. The InstallLog pointer is shared by the whole process and
 * is cleared in TearDown, which also deletes the files whose paths went through Keep.
 */
#include "log/InstallLog.h"

#include "base/TempFolder.h"
#include "base/TextConvert.h"
#include "base/Win32Error.h"
#include "log/LogFormat.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

namespace {
std::wstring FormattedDate(const SYSTEMTIME& time)
{
    wchar_t buffer[128];
    int size = GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, DATE_SHORTDATE, &time, nullptr, buffer, 128, nullptr);
    // The returned size counts the terminating null, hence the minus one; a failed call returns 0
    // and gives an empty string.
    return std::wstring(buffer, size > 0 ? size_t(size) - 1 : 0);
}

std::wstring FormattedTime(const SYSTEMTIME& time)
{
    wchar_t buffer[128];
    // Flags 0 with no format string select the user's long time format, seconds included, so the
    // result is good for one second only.
    int size = GetTimeFormatEx(LOCALE_NAME_USER_DEFAULT, 0, &time, nullptr, buffer, 128);
    return std::wstring(buffer, size > 0 ? size_t(size) - 1 : 0);
}

// Fixed-width, zero-padded fields from year down to second (month 3 becomes 03) make 14 digits, so
// comparing two stamps as strings orders them by time. The tests use this both to detect a change
// of second and to range-check file names.
std::wstring DigitStamp(const SYSTEMTIME& t)
{
    wchar_t buffer[32];
    swprintf(buffer, 32, L"%04u%02u%02u%02u%02u%02u", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond);
    return buffer;
}

std::string ReadBytes(const std::wstring& path)
{
    // Binary mode keeps CR LF as two bytes; text mode would fold them into LF and hide a wrong
    // line ending.
    std::ifstream file(path.c_str(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::wstring FileNameOf(const std::wstring& path)
{
    // Without a backslash find_last_of gives npos, and npos + 1 wraps to 0, so the whole text is
    // returned.
    return path.substr(path.find_last_of(L'\\') + 1);
}

// Each entry is one line plus a separator, so the entry lines are the even ones.
std::vector<std::wstring> EntryLines(const TInstallLog& log)
{
    std::vector<std::wstring> entries;
    for (size_t i = 0; i < log.Log().size(); i += 2) entries.push_back(log.Log()[i]);
    return entries;
}

// What Save must write: every line in the ANSI code page, each ended by CR LF.
std::string SavedBytes(const TInstallLog& log)
{
    std::string bytes;
    for (const std::wstring& line : log.Log()) bytes += ToAnsi(line) + "\r\n";
    return bytes;
}

bool EndsWith(const std::wstring& text, const std::wstring& tail)
{
    // The length test must come first: the sizes are unsigned, and a tail longer than the text
    // would make the subtraction wrap.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// GetTempPathW looks at TMP first; the previous value comes back on every way out of the test.
class TmpVariable {
public:
    explicit TmpVariable(const wchar_t* value)
    {
        wchar_t buffer[MAX_PATH + 1];
        DWORD length = GetEnvironmentVariableW(L"TMP", buffer, MAX_PATH + 1);
        // On success the length leaves out the terminator, so it is at most MAX_PATH; a larger
        // value is the buffer size that would have been needed.
        had_ = length > 0 && length <= MAX_PATH;
        if (had_) previous_.assign(buffer, length);
        SetEnvironmentVariableW(L"TMP", value);
    }
    // A null value removes the variable, which is the state to return to when nothing was read at
    // the start.
    ~TmpVariable() { SetEnvironmentVariableW(L"TMP", had_ ? previous_.c_str() : nullptr); }
    // A copy would restore the variable a second time, at an unexpected moment.
    TmpVariable(const TmpVariable&) = delete;
    TmpVariable& operator=(const TmpVariable&) = delete;

private:
    bool had_;
    std::wstring previous_;
};

// Owns what the log writes to the temporary folder and the process-wide log pointer.
class InstallLogTest : public testing::Test {
protected:
    void TearDown() override
    {
        // Cleared before log_ is destroyed with the fixture, so the global never points at a dead
        // log.
        InstallLog = nullptr;
        // The result is ignored because a path can be listed twice when two saves share a name;
        // the second delete then finds nothing.
        for (const std::wstring& path : written_) DeleteFileW(path.c_str());
    }

    // Returns its argument so that it can wrap a Save call: the path is registered for deletion
    // before any assertion can end the test.
    std::wstring Keep(const std::wstring& path)
    {
        written_.push_back(path);
        return path;
    }

    TInstallLog log_;

private:
    std::vector<std::wstring> written_;
};
}

TEST_F(InstallLogTest, EveryEntryIsFollowedByTheSeparator)
{
    log_.Add(L"a");
    log_.AddError(L"b");
    log_.AddProcedure(L"c");
    ASSERT_EQ(log_.Log().size(), 6u);
    for (size_t i = 1; i < log_.Log().size(); i += 2) EXPECT_EQ(log_.Log()[i], kLogSeparator);
}

TEST_F(InstallLogTest, EntryLinesCarryTheUsersShortDateAndLongTime)
{
    // Retried when the clock moves on to the next second while the entry is written.
    for (int attempt = 0; attempt < 5; ++attempt) {
        SYSTEMTIME before, after;
        GetLocalTime(&before);
        TInstallLog log;
        log.Add(L"Instalacni cesta : C:\\Norvik");
        log.AddError(L"Instalace je již spuštěna");
        GetLocalTime(&after);
        // Equal stamps on both sides prove that both entries were written within that second, so
        // one expected stamp serves for both.
        if (DigitStamp(before) != DigitStamp(after)) continue;
        std::wstring stamp = FormattedDate(before) + L" " + FormattedTime(before);
        EXPECT_EQ(log.Log()[0], stamp + L"  Instalacni cesta : C:\\Norvik");
        EXPECT_EQ(log.Log()[2], stamp + L" !!! Instalace je již spuštěna !!!");
        return;
    }
    FAIL() << "the clock never stayed within one second";
}

TEST_F(InstallLogTest, ProcedureNestingShowsAsAsterisks)
{
    log_.Add(L"start");
    log_.AddProcedure(L"RunInstallNorvik");
    log_.AddProcedure(L"BackUpPreviousNorvik");
    EXPECT_EQ(log_.Uroven(), 2);
    log_.EndProcedure();
    log_.AddProcedure(L"CopyFiles");
    std::vector<std::wstring> entries = EntryLines(log_);
    // One plain entry and three procedures make four; EndProcedure lowers the level without
    // writing a line.
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_TRUE(EndsWith(entries[0], L"  start")) << entries[0];
    EXPECT_EQ(entries[0].find(L'*'), std::wstring::npos);
    EXPECT_TRUE(EndsWith(entries[1], L"  * procedura RunInstallNorvik")) << entries[1];
    // Level 1 shows one asterisk and level 2 shows three. CopyFiles gets three again because the
    // end before it brought the level back to 1.
    EXPECT_TRUE(EndsWith(entries[2], L"  *** procedura BackUpPreviousNorvik")) << entries[2];
    EXPECT_TRUE(EndsWith(entries[3], L"  *** procedura CopyFiles")) << entries[3];
}

TEST_F(InstallLogTest, UnbalancedEndsLeaveLaterProceduresWithoutAsterisks)
{
    log_.AddProcedure(L"FormCreate");
    log_.EndProcedure();
    log_.EndProcedure();
    log_.EndProcedure();
    // The level goes 1, 0, -1, -2: it isn't held at zero. The next two procedures raise it to -1
    // and 0, and neither of those levels draws asterisks.
    EXPECT_EQ(log_.Uroven(), -2);
    log_.AddProcedure(L"FormDestroy");
    log_.AddProcedure(L"btnNextClick");
    EXPECT_EQ(log_.Uroven(), 0);
    std::vector<std::wstring> entries = EntryLines(log_);
    ASSERT_EQ(entries.size(), 3u);
    // Starts at 1 because FormCreate was logged at level 1 and does carry an asterisk.
    for (size_t i = 1; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].find(L'*'), std::wstring::npos) << entries[i];
        EXPECT_NE(entries[i].find(L"   procedura "), std::wstring::npos) << entries[i];
    }
}

TEST_F(InstallLogTest, EntriesPassThroughTheFormatter)
{
    log_.Add(L"Staženo 100%%");
    log_.AddError(L"5% left");
    // The doubled percent sign comes out as one, while the single one before a space in the error
    // text stays as it is.
    EXPECT_TRUE(EndsWith(log_.Log()[0], L"  Staženo 100%")) << log_.Log()[0];
    EXPECT_TRUE(EndsWith(log_.Log()[2], L" !!! 5% left !!!")) << log_.Log()[2];
}

TEST_F(InstallLogTest, LogProcedureClosesItsStepWhenAnExceptionLeavesIt)
{
    InstallLog = &log_;
    try {
        LogProcedure outer(L"RunInstallNorvik");
        LogProcedure inner(L"CopyFiles");
        EXPECT_EQ(log_.Uroven(), 2);
        // Unwinding destroys inner and then outer before the handler runs, taking the level from 2
        // to 0. The single asterisk of the next step confirms it.
        throw std::runtime_error("disk full");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(log_.Uroven(), 0);
    {
        LogProcedure step(L"RecoveryPrevNorvik");
    }
    std::vector<std::wstring> entries = EntryLines(log_);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_TRUE(EndsWith(entries[1], L"  *** procedura CopyFiles")) << entries[1];
    EXPECT_TRUE(EndsWith(entries[2], L"  * procedura RecoveryPrevNorvik")) << entries[2];
}

TEST_F(InstallLogTest, WritersWithoutALogWriteNothing)
{
    InstallLog = nullptr;
    LogAdd(L"a");
    LogAddError(L"b");
    {
        LogProcedure opensWithoutLog(L"FormCreate");
        // A log that appears while the step runs must not see an end without its start.
        InstallLog = &log_;
    }
    EXPECT_TRUE(log_.Log().empty());
    EXPECT_EQ(log_.Uroven(), 0);
    {
        // The reverse case: the start is counted, but the pointer is null when the destructor
        // runs, so the level stays at 1.
        LogProcedure outlivesTheLog(L"FormDestroy");
        InstallLog = nullptr;
    }
    EXPECT_EQ(log_.Uroven(), 1);
}

TEST_F(InstallLogTest, LogAddAndLogAddErrorReachTheProcessWideLog)
{
    InstallLog = &log_;
    LogAdd(L"info");
    LogAddError(L"chyba");
    ASSERT_EQ(log_.Log().size(), 4u);
    EXPECT_TRUE(EndsWith(log_.Log()[0], L"  info"));
    EXPECT_TRUE(EndsWith(log_.Log()[2], L" !!! chyba !!!"));
}

TEST_F(InstallLogTest, SaveWritesTheListInTheAnsiCodePageWithCrLf)
{
    // An assertion rather than an expectation, because the byte checked below for č holds in this
    // code page and not in others.
    ASSERT_EQ(GetACP(), 1250u) << "the test session sets Czech regional settings";
    log_.AddProcedure(L"RunInstallNorvik");
    log_.Add(L"Ukončeno OK");
    SYSTEMTIME before, after;
    GetLocalTime(&before);
    std::wstring path = Keep(log_.Save());
    GetLocalTime(&after);

    std::wstring folder = TempFolderPath();
    ASSERT_EQ(path.substr(0, folder.size()), folder);
    std::wstring name = FileNameOf(path);
    ASSERT_TRUE(std::regex_match(name, std::wregex(L"NorvikInst[0-9]{14}\\.log"))) << name;
    // The prefix NorvikInst is 10 characters long, so the 14 digits start at index 10.
    std::wstring stamp = name.substr(10, 14);
    EXPECT_LE(DigitStamp(before), stamp);
    EXPECT_GE(DigitStamp(after), stamp);

    std::string bytes = ReadBytes(path);
    EXPECT_EQ(bytes, SavedBytes(log_));
    // The literal is split because a hex escape takes in every hex digit that follows, and the e
    // of \"eno\" is one.
    EXPECT_NE(bytes.find("  Ukon\xE8" "eno OK\r\n"), std::string::npos);
    // rfind with position 0 can match only at the very start, so this means that the file begins
    // with the date.
    EXPECT_EQ(bytes.rfind(ToAnsi(FormattedDate(before)) + " ", 0), 0u) << bytes;
}

TEST_F(InstallLogTest, SaveErrorUsesItsOwnPrefix)
{
    log_.Add(L"Access violation");
    std::wstring path = Keep(log_.SaveError());
    EXPECT_TRUE(std::regex_match(FileNameOf(path), std::wregex(L"NorvikErrorInst[0-9]{14}\\.log"))) << path;
    EXPECT_EQ(ReadBytes(path), SavedBytes(log_));
}

TEST_F(InstallLogTest, ASecondSaveInTheSameSecondReplacesTheFile)
{
    log_.Add(L"first");
    for (int attempt = 0; attempt < 5; ++attempt) {
        std::wstring first = Keep(log_.Save());
        log_.Add(L"second");
        std::wstring second = Keep(log_.Save());
        // Different names mean that the second changed between the saves, so nothing was replaced.
        // With equal names the file must hold exactly the current list; appending would leave the
        // first save's lines in front.
        if (first != second) continue;
        EXPECT_EQ(ReadBytes(second), SavedBytes(log_));
        return;
    }
    FAIL() << "no two saves fell within one second";
}

TEST_F(InstallLogTest, SaveIntoAMissingFolderThrowsTheFileSystemError)
{
    // GetTempPathW doesn't check that the folder exists, so the failure comes when the file is
    // created, and the message must name the full path.
    TmpVariable tmp(L"C:\\norvik-no-such-folder\\temp");
    log_.Add(L"a");
    try {
        log_.Save();
        ADD_FAILURE() << "Save did not fail";
    } catch (const Win32Error& error) {
        EXPECT_EQ(error.Code(), DWORD(ERROR_PATH_NOT_FOUND));
        EXPECT_NE(error.Message().find(L"C:\\norvik-no-such-folder\\temp\\NorvikInst"), std::wstring::npos)
            << error.Message();
    }
}
