// Runs a program and writes its whole exit code to a file: Wine hands a
// program's exit code on to Unix modulo 256, so 1602 would read as 66 there.
//   ExitCodeReporter REPORT PROGRAM [ARGS...]   writes N to REPORT, exits with N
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
    if (argc < 3) {
        std::fputs("usage: ExitCodeReporter REPORT PROGRAM [ARGS...]\n", stderr);
        return 2;
    }
    std::wstring commandLine;
    for (int i = 2; i < argc; ++i) commandLine += (i > 2 ? L" " : L"") + Quoted(argv[i]);

    STARTUPINFOW startup{sizeof(startup)};
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(argv[2], commandLine.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, nullptr,
                        &startup, &process)) {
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
