// Downloads one address with FetchFile, as the install run does (with a
// progress bar), and prints the time it took and the process's peak resident
// memory; the file is deleted afterwards.
//   download_bench ADDRESS FOLDER
#include "base/UnicodeConvert.h"
#include "setupdat/Download.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: download_bench ADDRESS FOLDER\n");
        return 2;
    }
    const std::wstring folder = WideFromUtf8(argv[2]) + L"/";
    int bar = -1;
    TDownloadCallbacks caller;
    caller.Progress = [&bar](int percent) { bar = percent; };

    std::wstring saved;
    const auto start = std::chrono::steady_clock::now();
    const TOutcome outcome = FetchFile(WideFromUtf8(argv[1]), folder, saved, caller);
    const bool ok = bool(outcome);
    if (!outcome.Cause.empty()) std::fprintf(stderr, "%s\n", Utf8FromWide(outcome.Cause).c_str());
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::error_code ignored;
    const auto bytes = std::filesystem::file_size(Utf8FromWide(saved), ignored);
    const double cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                       double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    std::printf("ok=%d bytes=%llu seconds=%.3f cpu=%.3f bar=%d maxrss_kib=%ld\n", ok,
                static_cast<unsigned long long>(bytes), seconds.count(), cpu, bar, usage.ru_maxrss);
    std::filesystem::remove(Utf8FromWide(saved), ignored);
    return ok ? 0 : 1;
}
