// Runs a program and writes its whole exit code to a file: Wine hands a
// program's exit code on to Unix modulo 256, so 1602 would read as 66 there.
//   ExitCodeReporter [--limited] REPORT PROGRAM [ARGS...]   writes N to REPORT, exits with N
// --limited runs the program with the limited token linked to the reporter's
// elevated one, as Windows starts programs for an administrator who has not
// confirmed elevation.
// A file, not the output: programs that the program starts inherit its output
// and may keep it open long after it ended. The program runs in a job that
// ends with the reporter, so killing the reporter ends the program too.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {
// Quoted so that CommandLineToArgvW gives the argument back unchanged.
std::wstring Quoted(const std::wstring& argument)
{
    if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos) return argument;
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, L'\\');
    return quoted + L'"';
}

// What the program started in turn (the installer starts the client) outlives
// it, as it would without us.
void LetTheRestLive(HANDLE job)
{
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof(limits));
}

// The unelevated twin of this process's token, as a primary token; null when there is none.
HANDLE LimitedToken()
{
    HANDLE own = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &own)) return nullptr;
    TOKEN_LINKED_TOKEN linked{};
    DWORD size = 0;
    const BOOL hasLinked = GetTokenInformation(own, TokenLinkedToken, &linked, sizeof(linked), &size);
    CloseHandle(own);
    if (!hasLinked) return nullptr;
    HANDLE primary = nullptr;
    DuplicateTokenEx(linked.LinkedToken, MAXIMUM_ALLOWED, nullptr, SecurityImpersonation, TokenPrimary, &primary);
    CloseHandle(linked.LinkedToken);
    return primary;
}

HANDLE JobEndingWithUs()
{
    HANDLE job = CreateJobObjectW(nullptr, nullptr);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (job) SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof(limits));
    return job;
}
}

int wmain(int argc, wchar_t** argv)
{
    const bool limited = argc > 1 && std::wstring(argv[1]) == L"--limited";
    if (limited) {
        --argc;
        ++argv;
    }
    if (argc < 3) {
        std::fputs("usage: ExitCodeReporter [--limited] REPORT PROGRAM [ARGS...]\n", stderr);
        return 2;
    }
    std::wstring commandLine;
    for (int i = 2; i < argc; ++i) commandLine += (i > 2 ? L" " : L"") + Quoted(argv[i]);

    STARTUPINFOW startup{sizeof(startup)};
    PROCESS_INFORMATION process{};
    HANDLE token = limited ? LimitedToken() : nullptr;
    if (limited && !token) {
        std::fprintf(stderr, "no limited token linked to this process's: error %lu\n", GetLastError());
        return 2;
    }
    const BOOL started = token ? CreateProcessAsUserW(token, argv[2], commandLine.data(), nullptr, nullptr, FALSE,
                                                      CREATE_SUSPENDED, nullptr, nullptr, &startup, &process)
                               : CreateProcessW(argv[2], commandLine.data(), nullptr, nullptr, FALSE,
                                                CREATE_SUSPENDED, nullptr, nullptr, &startup, &process);
    if (token) CloseHandle(token);
    if (!started) {
        std::fprintf(stderr, "cannot start the program: error %lu\n", GetLastError());
        return 2;
    }
    HANDLE job = JobEndingWithUs();
    if (job) AssignProcessToJobObject(job, process.hProcess);
    ResumeThread(process.hThread);
    CloseHandle(process.hThread);
    WaitForSingleObject(process.hProcess, INFINITE);
    if (job) LetTheRestLive(job);
    DWORD exitCode = 0;
    GetExitCodeProcess(process.hProcess, &exitCode);
    FILE* report = _wfopen(argv[1], L"w");
    if (!report) return 2;
    std::fprintf(report, "%lu\n", exitCode);
    std::fclose(report);
    return int(exitCode);
}
