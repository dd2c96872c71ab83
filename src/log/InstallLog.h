#pragma once
#include "base/ProcessState.h"

#include <string>
#include <vector>

// Everything the installer does in one run, kept in memory and written to the temporary folder at the end.
class TInstallLog {
public:
    TInstallLog();
    void Add(const std::wstring& zprava);
    void AddError(const std::wstring& zprava);
    // Writes the entry, then raises the level so that the step's own entries show as nested.
    void AddProcedure(const std::wstring& procedureName);
    // Lowers the level and writes nothing; an unbalanced caller may take it below zero.
    void EndProcedure();
    // Each returns the full path of the file written; a file that cannot be written throws Win32Error.
    std::wstring Save();
    std::wstring SaveError();
    // Entry lines and separators, in order.
    const std::vector<std::wstring>& Log() const { return log_; }
    int Uroven() const { return uroven_; }

private:
    void Append(const std::wstring& entryLine);
    std::wstring SaveAs(const std::wstring& prefix) const;

    std::vector<std::wstring> log_;
    int uroven_;
};

// Callers may run before the log exists or after it is gone; then nothing is written.
void LogAdd(const std::wstring& text);
void LogAddError(const std::wstring& text);

// Brackets a step in the log on every way out of it, exceptions included.
class LogProcedure {
public:
    explicit LogProcedure(const std::wstring& name);
    ~LogProcedure();
    LogProcedure(const LogProcedure&) = delete;
    LogProcedure& operator=(const LogProcedure&) = delete;

private:
    // Only a bracket that wrote its entry may lower the level, even if the log appeared meanwhile.
    bool opened_;
};
