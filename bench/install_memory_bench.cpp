// Does in one process what an install does with the archives: packs the
// previous installation into its backup, then extracts every package into the
// installation folder; prints the process's peak resident memory. The backup
// is deleted afterwards.
//   install_memory_bench INSTALLATION BACKUP TARGET PASSWORD PACKAGE...
#include "ExtractAll.h"
#include "FilesBelow.h"
#include "ProcessUsage.h"
#include "QuietProgress.h"
#include "setupdat/NativePath.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    if (argc < 6) {
        std::fprintf(stderr, "usage: install_memory_bench INSTALLATION BACKUP TARGET PASSWORD PACKAGE...\n");
        return 2;
    }
    const std::filesystem::path backup = argv[2];
    try {
        TQuietProgress progress;
        const TArchiveResult result = WriteZipArchive(WidePath(backup), FilesBelow(argv[1]), progress);
        std::filesystem::remove(backup);
        if (result.status != TArchiveStatus::Written) {
            std::fprintf(stderr, "install_memory_bench: %s\n", result.reason.c_str());
            return 1;
        }
        const long afterBackup = ProcessUsageSoFar().peakResidentKib;
        std::size_t files = 0;
        for (int i = 5; i < argc; ++i) files += ExtractAll(argv[i], argv[4], argv[3]);
        std::printf("files=%zu backup_maxrss_kib=%ld maxrss_kib=%ld\n", files, afterBackup,
                    ProcessUsageSoFar().peakResidentKib);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "install_memory_bench: %s\n", error.what());
        return 1;
    }
    return 0;
}
