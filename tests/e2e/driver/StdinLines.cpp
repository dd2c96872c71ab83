/*
 * Splits standard input into lines on a background thread and hands them over through a locked
 * queue. The reader queues lines first and signals the event afterwards; the consumer waits for
 * the event, takes lines until none is left, and then asks whether the input has ended.
 */
#include "StdinLines.h"

#include "base/Win32Error.h"

#include <thread>

StdinLines::StdinLines() : shared_(std::make_shared<Shared>())
{
    // Auto-reset: a single wait uses up the signal, however many lines were queued.
    shared_->event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (!shared_->event) ThrowLastError(L"CreateEvent");
    // Detached: at exit the thread may still be blocked in ReadFile, and the
    // shared state it holds outlives this object.
    std::thread(Read, shared_).detach();
}

HANDLE StdinLines::Event() const { return shared_->event; }

std::optional<std::string> StdinLines::Next()
{
    std::lock_guard guard(shared_->lock);
    if (shared_->lines.empty()) return std::nullopt;
    std::string line = std::move(shared_->lines.front());
    shared_->lines.pop_front();
    return line;
}

bool StdinLines::Ended() const
{
    std::lock_guard guard(shared_->lock);
    return shared_->ended && shared_->lines.empty();
}

void StdinLines::Read(std::shared_ptr<Shared> shared)
{
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    std::string pending;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(input, buffer, sizeof buffer, &got, nullptr) && got > 0) {
        // A read can end in the middle of a line: "ab\ncd" queues "ab" and keeps "cd" for the next
        // read.
        pending.append(buffer, got);
        size_t end;
        while ((end = pending.find('\n')) != std::string::npos) {
            std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            std::lock_guard guard(shared->lock);
            shared->lines.push_back(std::move(line));
        }
        SetEvent(shared->event);
    }
    std::lock_guard guard(shared->lock);
    // A last line without a newline still counts.
    if (!pending.empty()) shared->lines.push_back(std::move(pending));
    shared->ended = true;
    SetEvent(shared->event);
}
