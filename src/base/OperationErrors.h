#pragma once
#include <stdexcept>
#include <string>

// A step that gives up on purpose, without a message of its own: whoever
// catches it knows the user has already been told or chose to stop.
class TAbortError : public std::runtime_error {
public:
    TAbortError() : std::runtime_error("Operation aborted") {}
};

// A failed call of a component object, with the result code (HRESULT) it returned.
class TComError : public std::runtime_error {
public:
    TComError(const std::string& what, long result) : std::runtime_error(what), result_(result) {}
    long Result() const { return result_; }

private:
    long result_;
};
