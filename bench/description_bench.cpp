// Times loading one description of N packages, as the installer does it: once,
// in a process that has loaded nothing before. scripts/bench runs it for 1,000
// and 10,000 packages in fresh processes and prints the ratio of the best times.
#include "setupdat/SetupDat.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
std::string DescriptionWithPackages(int count)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Setup><Main><InstallLang>CZ</InstallLang>"
                      "<InstallDir>C:\\Norvik</InstallDir><Password>\xc2\xa1\xc2\xa2\xc2\xa3</Password></Main><ZipFiles>";
    for (int i = 0; i < count; ++i)
        xml += "<ZipFile><FileName>Package" + std::to_string(i) + "</FileName><TypInstalace>" + std::to_string(i % 5) +
               "</TypInstalace><DirInstall>Help\\cs</DirInstall><Jazyk>false</Jazyk><JazykKod></JazykKod>"
               "<ForOnlyVersion>false</ForOnlyVersion></ZipFile>";
    return xml + "</ZipFiles></Setup>";
}

}

int main(int argc, char** argv)
{
    const int packages = argc > 1 ? std::atoi(argv[1]) : 1000;
    const std::string xml = DescriptionWithPackages(packages);
    TSetupDat description;
    auto start = std::chrono::steady_clock::now();
    description.ReadDescription(xml);
    std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    if (description.ZipFiles.size() != size_t(packages)) return 1;
    std::printf("%.6f\n", elapsed.count());
    return 0;
}
