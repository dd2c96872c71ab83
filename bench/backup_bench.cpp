// Packs every file below a folder with WriteZipArchive, as the backup of the
// previous installation does, and prints the time it took (on the clock and
// on the processor) and the archive's size; the archive is deleted afterwards. scripts/backup-bench sets it
// against `zip -9 -r` on the same folder.
//   backup_bench FOLDER ARCHIVE
#include "FilesBelow.h"
#include "ProcessUsage.h"
#include "QuietProgress.h"
#include "setupdat/NativePath.h"

#include <chrono>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: backup_bench FOLDER ARCHIVE\n");
        return 2;
    }
    const std::filesystem::path archive = argv[2];
    const std::vector<TArchiveItem> items = FilesBelow(argv[1]);
    TQuietProgress progress;

    const auto start = std::chrono::steady_clock::now();
    const TArchiveResult result = WriteZipArchive(WidePath(archive), items, progress);
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    if (result.status != TArchiveStatus::Written) {
        std::fprintf(stderr, "backup_bench: %s\n", result.reason.c_str());
        return 1;
    }
    const double cpu = ProcessUsageSoFar().processorSeconds;
    std::error_code ignored;
    const auto bytes = std::filesystem::file_size(archive, ignored);
    std::filesystem::remove(archive, ignored);
    std::printf("files=%zu bytes=%llu seconds=%.3f cpu=%.3f\n", items.size(), static_cast<unsigned long long>(bytes),
                seconds.count(), cpu);
    return 0;
}
