#pragma once
#include <windows.h>

#include <stdexcept>
#include <string>
#include <vector>

// A command's own fault (bad arguments, a window that cannot be used); the
// driver answers it as an error and goes on.
class CommandError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One command line: fields separated by tabs, in UTF-8, where "\t", "\n",
// "\r" and "\\" inside a field stand for those characters.
class CommandLine {
public:
    explicit CommandLine(const std::string& line);

    const std::string& Name() const { return name_; }
    size_t Count() const { return arguments_.size(); }
    const std::wstring& Text(size_t index) const;
    unsigned long long Number(size_t index) const;
    // A window handle, whether or not the window still exists.
    HWND Handle(size_t index) const;
    // A handle that names an existing window.
    HWND Window(size_t index) const;

private:
    std::string name_;
    std::vector<std::wstring> arguments_;
};
