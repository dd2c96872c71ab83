/*
 * Builds the in-memory log of a run and writes it out on request. An entry is stamped with the
 * local time, laid out by the LogFormat functions and passed through Append, which stores it with
 * a separator. Procedure entries share one nesting level with the LogProcedure brackets that raise
 * and lower it. Saving copies the lines collected so far to a new file and leaves them in memory,
 * so logging can go on afterwards.
 */
#include "log/InstallLog.h"

#include "base/TempFolder.h"
#include "log/LogFile.h"
#include "log/LogFormat.h"

#include <windows.h>

namespace {
struct EntryStamp {
    std::wstring date;
    std::wstring time;
};

// Date and time come from one reading of the clock, so an entry written at midnight stays consistent.
EntryStamp CurrentEntryStamp()
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    EntryStamp stamp;
    // The first call asks for the length, which counts the terminating null, and the second fills
    // the buffer. For "1/2/2025" both return 9, and the string is cut back to 8 characters. A
    // failed call leaves the text empty and the entry is still written.
    int size = GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, DATE_SHORTDATE, &now, nullptr, nullptr, 0, nullptr);
    if (size > 0) {
        stamp.date.resize(size_t(size));
        size = GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, DATE_SHORTDATE, &now, nullptr, stamp.date.data(), size,
                               nullptr);
        stamp.date.resize(size > 0 ? size_t(size) - 1 : 0);
    }
    size = GetTimeFormatEx(LOCALE_NAME_USER_DEFAULT, 0, &now, nullptr, nullptr, 0);
    if (size > 0) {
        stamp.time.resize(size_t(size));
        size = GetTimeFormatEx(LOCALE_NAME_USER_DEFAULT, 0, &now, nullptr, stamp.time.data(), size);
        stamp.time.resize(size > 0 ? size_t(size) - 1 : 0);
    }
    return stamp;
}
}

TInstallLog::TInstallLog() : uroven_(0) {}

void TInstallLog::Add(const std::wstring& zprava)
{
    EntryStamp stamp = CurrentEntryStamp();
    Append(PlainEntryLine(stamp.date, stamp.time, zprava));
}

void TInstallLog::AddError(const std::wstring& zprava)
{
    EntryStamp stamp = CurrentEntryStamp();
    Append(ErrorEntryLine(stamp.date, stamp.time, zprava));
}

void TInstallLog::AddProcedure(const std::wstring& procedureName)
{
    EntryStamp stamp = CurrentEntryStamp();
    // The line takes the level before it is raised: an outermost step at level 0 gets one
    // asterisk, a step inside it three.
    Append(ProcedureEntryLine(stamp.date, stamp.time, uroven_, procedureName));
    ++uroven_;
}

void TInstallLog::EndProcedure()
{
    --uroven_;
}

std::wstring TInstallLog::Save()
{
    return SaveAs(kLogFilePrefix);
}

std::wstring TInstallLog::SaveError()
{
    return SaveAs(kErrorLogFilePrefix);
}

void TInstallLog::Append(const std::wstring& entryLine)
{
    log_.push_back(ApplyLogFormatter(entryLine));
    log_.push_back(kLogSeparator);
}

std::wstring TInstallLog::SaveAs(const std::wstring& prefix) const
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    LogStamp stamp{now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
    // The name is exact to the second, so a second save with the same prefix within that second
    // replaces the first file.
    std::wstring path = LogFileName(TempFolderPath(), prefix, stamp);
    WriteLogFile(path, log_);
    return path;
}

void LogAdd(const std::wstring& text)
{
    if (InstallLog) InstallLog->Add(text);
}

void LogAddError(const std::wstring& text)
{
    if (InstallLog) InstallLog->AddError(text);
}

LogProcedure::LogProcedure(const std::wstring& name) : opened_(InstallLog != nullptr)
{
    if (opened_) InstallLog->AddProcedure(name);
}

LogProcedure::~LogProcedure()
{
    // The log is looked up again because it may have gone since the constructor ran.
    if (opened_ && InstallLog) InstallLog->EndProcedure();
}
