#pragma once
#include <windows.h>

#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

// Lines from standard input, read by a thread of their own so that the main
// thread can keep serving the driver's windows while no command is waiting.
class StdinLines {
public:
    StdinLines();
    // Signalled whenever a line arrives or the input ends.
    HANDLE Event() const;
    std::optional<std::string> Next();
    // True once the input has ended and every line has been taken.
    bool Ended() const;

private:
    struct Shared {
        std::mutex lock;
        std::deque<std::string> lines;
        bool ended = false;
        HANDLE event = nullptr;
    };
    static void Read(std::shared_ptr<Shared> shared);

    std::shared_ptr<Shared> shared_;
};
