/*
 * Holds the rules that apply to one package description: resetting it, deciding whether an
 * installation includes it, and naming its archive.
 */
#include "setupdat/ZipFileCFG.h"

#include <algorithm>

void TZipFileCFG::Clear()
{
    *this = TZipFileCFG();
}

bool IsPackageSelected(const TZipFileCFG& package, TTypeInstallSet setOfInstallTypeFiles,
                       TTypeInstall installType, const std::vector<std::wstring>& languageCodes)
{
    if (!setOfInstallTypeFiles.Contains(package.TypeInstall)) return false;
    if (package.ForOnlyVersion && package.TypeInstall != installType) return false;
    if (package.Jazyk &&
        std::find(languageCodes.begin(), languageCodes.end(), package.JazykKod) == languageCodes.end())
        return false;
    return true;
}

std::wstring PackageArchiveName(const TZipFileCFG& package)
{
    const std::wstring& name = package.FileName;
    // Searching for the dot and the delimiters together shows which comes last: "v1.2\data" ends
    // its search at the backslash and becomes "v1.2\data.zip".
    const std::size_t last = name.find_last_of(L".\\/:");
    if (last != std::wstring::npos && name[last] == L'.') return name;
    return name + L".zip";
}
