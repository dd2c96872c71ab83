#pragma once
#include <optional>
#include <string>

struct TEndedProcess {
    unsigned long processId;
    unsigned long exitCode;
};

// Runs the command line with the limited token linked to this process's
// elevated one, as Windows starts programs for an administrator who has not
// confirmed elevation, and waits for its end, ten seconds at most; none when
// it could not be started or did not end in time.
std::optional<TEndedProcess> RunLimited(const std::wstring& commandLine);
