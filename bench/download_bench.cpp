// Downloads one address with DownloadFile, as the install run does (with a
// progress bar), and prints the time it took and the process's peak resident
// memory; the file is deleted afterwards.
//   download_bench ADDRESS FOLDER
#include "base/UnicodeConvert.h"
#include "setupdat/Download.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>

namespace {
class TCountingBar : public TProgressTarget {
public:
    void SetPosition(int percent) override { last = percent; }
    int last = -1;
};
}

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: download_bench ADDRESS FOLDER\n");
        return 2;
    }
    TSetupDatHooks hooks;
    const std::wstring folder = WideFromUtf8(argv[2]) + L"/";
    hooks.tempFolder = [&] { return folder; };
    hooks.processMessages = [] {};
    hooks.logError = [](const std::wstring& text) { std::fprintf(stderr, "%s\n", Utf8FromWide(text).c_str()); };
    hooks.showError = hooks.logError;

    TCountingBar bar;
    std::wstring saved;
    const auto start = std::chrono::steady_clock::now();
    const bool ok = DownloadFile(WideFromUtf8(argv[1]), saved, &bar, false, hooks);
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::error_code ignored;
    const auto bytes = std::filesystem::file_size(Utf8FromWide(saved), ignored);
    const double cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                       double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    std::printf("ok=%d bytes=%llu seconds=%.3f cpu=%.3f bar=%d maxrss_kib=%ld\n", ok,
                static_cast<unsigned long long>(bytes), seconds.count(), cpu, bar.last, usage.ru_maxrss);
    std::filesystem::remove(Utf8FromWide(saved), ignored);
    return ok ? 0 : 1;
}
