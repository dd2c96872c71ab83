// Lets tests in Python operate the installer's windows from the same Wine
// session: one command per line on standard input, one JSON answer per line
// on standard output. See tests/e2e/harness.py for the commands' meaning.
#include "CommandLine.h"
#include "FakeWindows.h"
#include "Json.h"
#include "MessagePump.h"
#include "ProcessInfo.h"
#include "StdinLines.h"
#include "UserActions.h"
#include "WindowInfo.h"
#include "base/TextConvert.h"
#include "base/UnicodeConvert.h"

#include <windows.h>

#include <string>
#include <vector>

namespace {
// The bare success answer, for commands that have nothing to report back.
std::string Ok() { return "{\"ok\":true}"; }
// A null window is still a success and is written as JSON null, so a test can tell "nothing has
// the focus" from a failed command.
std::string OkWindow(HWND window) { return "{\"ok\":true,\"window\":" + (window ? Describe(window) : "null") + "}"; }

std::string OkWindows(const std::vector<HWND>& windows)
{
    std::vector<std::string> described;
    // The handles were collected beforehand and describing a window takes time, so a later one may
    // be destroyed before its turn; such handles are left out.
    for (HWND window : windows)
        if (IsWindow(window)) described.push_back(Describe(window));
    return "{\"ok\":true,\"windows\":" + JsonArray(described) + "}";
}

std::string OkKeys(const std::vector<std::wstring>& keys)
{
    std::vector<std::string> encoded;
    for (const std::wstring& key : keys) encoded.push_back(JsonString(key));
    return "{\"ok\":true,\"keys\":" + JsonArray(encoded) + "}";
}

std::string Error(const std::string& message)
{
    // JsonString works on wide text here, so the UTF-8 message is converted first.
    return "{\"ok\":false,\"error\":" + JsonString(WideFromUtf8(message)) + "}";
}

std::string TimedOut(const std::string& what) { return Error("timed out waiting for " + what); }

// The first in z-order among the matches that are visible; hidden windows with the same class and
// title are passed over.
HWND FirstVisible(const std::wstring& className, const std::wstring& title)
{
    for (HWND window : TopLevelWindows(className, title))
        if (IsWindowVisible(window)) return window;
    return nullptr;
}

// GetFocus would only see this driver's own thread, so the focus is read from the thread that
// created the window. The result may be another window of that thread, or null when none has the
// focus or the thread cannot be queried.
HWND FocusOfThreadOwning(HWND window)
{
    GUITHREADINFO info{sizeof info};
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) return nullptr;
    return info.hwndFocus;
}

// The argument names, parted by single spaces, are both the usage text and, through ArgumentCount,
// the number of arguments a command must get.
struct Command {
    const char* name;
    const char* arguments;
    std::string (*run)(const CommandLine& line);
};

// The handlers index their arguments freely because Execute has already compared the count. They
// report failure by throwing, which Execute turns into an error answer.
const Command kCommands[] = {
    {"wait_window", "CLASS TITLE TIMEOUT_MS",
     [](const CommandLine& line) {
         HWND found = nullptr;
         // The condition stores the window as well as testing for it, so the answer describes the
         // one the successful poll saw.
         bool appeared = WaitUntil([&] { return (found = FirstVisible(line.Text(0), line.Text(1))) != nullptr; },
                                   DWORD(line.Number(2)));
         return appeared ? OkWindow(found) : TimedOut("a visible window");
     }},
    {"wait_gone", "HWND TIMEOUT_MS",
     [](const CommandLine& line) {
         HWND window = line.Handle(0);
         // IsWindowVisible is also false for a destroyed window, so hiding and destroying both
         // count as gone.
         bool gone = WaitUntil([&] { return !IsWindowVisible(window); }, DWORD(line.Number(1)));
         return gone ? Ok() : TimedOut("the window to go");
     }},
    {"windows", "CLASS TITLE",
     [](const CommandLine& line) { return OkWindows(TopLevelWindows(line.Text(0), line.Text(1))); }},
    {"children", "HWND", [](const CommandLine& line) { return OkWindows(Descendants(line.Window(0))); }},
    {"window", "HWND", [](const CommandLine& line) { return OkWindow(line.Window(0)); }},
    {"focus", "HWND", [](const CommandLine& line) { return OkWindow(FocusOfThreadOwning(line.Window(0))); }},
    {"foreground", "", [](const CommandLine&) { return OkWindow(GetForegroundWindow()); }},
    {"process", "PID",
     [](const CommandLine& line) { return "{\"ok\":true,\"process\":" + DescribeProcess(DWORD(line.Number(0))) + "}"; }},
    {"click", "HWND", [](const CommandLine& line) { Click(line.Window(0)); return Ok(); }},
    {"type", "HWND TEXT", [](const CommandLine& line) { Type(line.Window(0), line.Text(1)); return Ok(); }},
    {"key", "HWND KEY", [](const CommandLine& line) { PressKey(line.Window(0), line.Text(1)); return Ok(); }},
    {"keys", "HWND CHORD", [](const CommandLine& line) { PressChord(line.Window(0), line.Text(1)); return Ok(); }},
    {"select", "HWND INDEX", [](const CommandLine& line) { Select(line.Window(0), line.Number(1)); return Ok(); }},
    {"close", "HWND", [](const CommandLine& line) { Close(line.Window(0)); return Ok(); }},
    {"fake_window", "CLASS TITLE",
     [](const CommandLine& line) { return OkWindow(CreateFakeWindow(line.Text(0), line.Text(1))); }},
    {"destroy", "HWND", [](const CommandLine& line) { DestroyFakeWindow(line.Window(0)); return Ok(); }},
    {"fake_keys", "HWND", [](const CommandLine& line) { return OkKeys(FakeWindowKeys(line.Window(0))); }},
    {"quit", "", [](const CommandLine&) { return Ok(); }},
};

// Counts the spaces and adds one: "CLASS TITLE TIMEOUT_MS" has two spaces and gives 3. The empty
// text is handled first, as it would otherwise give 1.
size_t ArgumentCount(const char* arguments)
{
    std::string text = arguments;
    if (text.empty()) return 0;
    size_t count = 1;
    for (char c : text) count += c == ' ';
    return count;
}

// A wrong number of arguments is answered with the usage, without running the command. An
// exception from the command becomes its answer, so one failed command does not end the session.
std::string Execute(const CommandLine& line)
{
    for (const Command& command : kCommands) {
        if (line.Name() != command.name) continue;
        if (line.Count() != ArgumentCount(command.arguments))
            return Error(std::string("usage: ") + command.name + " " + command.arguments);
        try {
            return command.run(line);
        } catch (const std::exception& error) {
            return Error(Utf8FromWide(ExceptionMessage(error)));
        }
    }
    return Error("unknown command \"" + line.Name() + "\"");
}

void WriteLine(const std::string& text)
{
    std::string line = text + "\n";
    HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    // WriteFile may take only part of the data, so the loop goes on from where it stopped. If
    // writing fails, no further answer can be delivered and the driver ends with code 1.
    for (size_t done = 0; done < line.size();) {
        DWORD written = 0;
        if (!WriteFile(output, line.data() + done, DWORD(line.size() - done), &written, nullptr)) ExitProcess(1);
        done += written;
    }
}
}

int wmain()
{
    // Rectangles in the same physical pixels the per-monitor-aware installer works in.
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    StdinLines input;
    HANDLE arrived = input.Event();
    for (;;) {
        // Wakes for a new input line or for a window message. MWMO_INPUTAVAILABLE makes it return
        // also for messages that were seen earlier but are still queued; without it they could
        // wait until something new arrives.
        MsgWaitForMultipleObjectsEx(1, &arrived, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        PumpMessages();
        // One signal may stand for several lines, so the queue is emptied before waiting again.
        while (std::optional<std::string> text = input.Next()) {
            CommandLine line(*text);
            WriteLine(Execute(line));
            // Leaves only after the answer has been written; lines queued behind this one are not
            // run.
            if (line.Name() == "quit") return 0;
        }
        // If the last line arrives after the inner loop, this is still false and the event set for
        // that line starts another round.
        if (input.Ended()) return 0;
    }
}
