// The checks that stand between the maker and the installation: the
// signature of a description (best of several checks) and the SHA-256 of a
// package, with the code the installer runs. Prints the two times in seconds.
//   signature_bench SETUP.dat PACKAGE
#include "base/BuildSettings.h"
#include "base/UnicodeConvert.h"
#include "setupdat/ContainerReader.h"
#include "setupdat/LocalFile.h"
#include "setupdat/Minisign.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {
template <typename Work>
double Seconds(Work work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
}

int main(int argc, char** argv)
{
    if (argc != 3) return 2;
    const TSignedEntry container = ReadSignedContainerEntry(WideFromUtf8(argv[1]), "setup.dat",
                                                            Utf8FromWide(BuildSettings::ContainerPassword));
    const auto key = ParseMinisignPublicKey(BuildSettings::MakerPublicKey);
    if (!container.signature || !key) return 1;
    double check = 1e9;
    for (int i = 0; i < 20; ++i)
        check = std::min(check, Seconds([&] {
                             if (MinisignProblem(container.bytes, *container.signature, *key)) std::exit(1);
                         }));
    const double hash = Seconds([&] {
        if (!FileSha256(WideFromUtf8(argv[2]))) std::exit(1);
    });
    std::printf("%.6f %.6f\n", check, hash);
    return 0;
}
