#pragma once
#include <stdexcept>

// A failure the tool reports in one line (UTF-8) before it ends.
class TToolError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The command line itself is wrong; the tool points to --help.
class TUsageError : public TToolError {
public:
    using TToolError::TToolError;
};
