#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

// The harness's input as text, and split into lines where a harness takes
// several texts at once (a line feed separates them; the last may be empty).
inline std::string_view FuzzBytes(const std::uint8_t* data, std::size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

inline std::vector<std::string_view> FuzzLines(std::string_view bytes)
{
    std::vector<std::string_view> lines;
    for (;;) {
        const std::size_t end = bytes.find('\n');
        lines.push_back(bytes.substr(0, end));
        if (end == std::string_view::npos) return lines;
        bytes.remove_prefix(end + 1);
    }
}

// A broken promise of the code under test: libFuzzer and the seed replay both
// take the abort as a finding.
#define FUZZ_REQUIRE(condition)                                                             \
    do {                                                                                    \
        if (!(condition)) {                                                                 \
            std::fprintf(stderr, "%s:%d: broken: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                   \
        }                                                                                   \
    } while (false)

// For code that reads by path, as libzip does: the input written to a file of
// this process, in memory where the system has /dev/shm, removed when the
// process ends.
inline const std::filesystem::path& FuzzInputFile(std::string_view data)
{
    struct TInputFile {
        TInputFile()
        {
            const std::filesystem::path shm = "/dev/shm";
            Path = (std::filesystem::is_directory(shm) ? shm : std::filesystem::temp_directory_path()) /
                   ("norvik-fuzz-input-" + std::to_string(getpid()));
        }
        ~TInputFile() { std::filesystem::remove(Path); }
        std::filesystem::path Path;
    };
    static const TInputFile file;
    std::ofstream(file.Path, std::ios::binary | std::ios::trunc).write(data.data(), std::streamsize(data.size()));
    return file.Path;
}
