#pragma once
#include <optional>
#include <string>

// The marker that start_marker_program leaves beside itself when it runs: its
// command line, once the program has written it; none within the time.
std::optional<std::wstring> AwaitMarker(const std::wstring& program, unsigned long milliseconds = 10000);

// A started program's file can be deleted once the program has ended; true
// when that happened within the time.
bool DeleteWhenEnded(const std::wstring& program, unsigned long milliseconds = 10000);
