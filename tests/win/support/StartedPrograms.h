#pragma once
#include <optional>
#include <string>

// The marker that start_marker_program leaves beside itself when it runs: its
// command line, once the program has written it; none within the time.
std::optional<std::wstring> AwaitMarker(const std::wstring& program, unsigned long milliseconds = 10000);

// Where start_marker_program found itself when it ran, as it wrote before its
// marker; none when it has not run.
struct TStartedFrom {
    unsigned long processId = 0;
    unsigned long parentId = 0;
    std::wstring parentProgram;  // the file name; empty when the parent had ended
    std::wstring workingFolder;
};
std::optional<TStartedFrom> StartedFrom(const std::wstring& program);

// A started program's file can be deleted once the program has ended; true
// when that happened within the time.
bool DeleteWhenEnded(const std::wstring& program, unsigned long milliseconds = 10000);
