// Extracts every entry of one package into a folder, as the installer does,
// and prints the time it took on the clock and on the processor. The folder
// should be empty: scripts/extract-bench sets this against bsdtar -x.
//   extract_bench PACKAGE PASSWORD FOLDER
#include "ExtractAll.h"
#include "ProcessUsage.h"

#include <chrono>
#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: extract_bench PACKAGE PASSWORD FOLDER\n");
        return 2;
    }
    try {
        const auto start = std::chrono::steady_clock::now();
        const std::size_t files = ExtractAll(argv[1], argv[2], argv[3]);
        const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
        std::printf("files=%zu seconds=%.3f cpu=%.3f\n", files, seconds.count(),
                    ProcessUsageSoFar().processorSeconds);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "extract_bench: %s\n", error.what());
        return 1;
    }
    return 0;
}
