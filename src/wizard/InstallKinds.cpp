/*
 * Maps the kind of installation to the file kinds it covers, its header page and the product name
 * shown to the user.
 */
#include "wizard/InstallKinds.h"

#include "base/text/Messages.h"
#include "wizard/MessageText.h"

TTypeInstallSet SetOfInstallTypeFiles(TTypeInstall installType)
{
    TTypeInstallSet kinds;
    // Relies on the numeric order of the enumerators. The second bound keeps values beyond
    // tiNorvikDemo out of the set, and a value below tiFenna yields an empty set.
    for (int kind = tiFenna; kind <= tiNorvikDemo && kind <= int(installType); ++kind)
        kinds.Include(TTypeInstall(kind));
    return kinds;
}

std::optional<THeaderPage> HeaderPageFor(TTypeInstall installType, std::int32_t versionProd)
{
    if (versionProd == 0) return tsLogov2;
    if (versionProd != 1) return std::nullopt;
    return (installType == tiFenna || installType == tiFennaUpdate) ? tsLogoV3Fenna : tsLogov3;
}

TTypeInstall InstallTypeFromSetupDat(bool onlyVersion, std::int32_t typInst)
{
    // Without onlyVersion, TypInst is not looked at and the result is tiPradel.
    return (onlyVersion && (typInst == 0 || typInst == 1)) ? tiFenna : tiPradel;
}

std::wstring ProductName(TTypeInstall installType)
{
    switch (installType) {
    case tiFenna:
    case tiFennaUpdate: return L"Norvik Fenna";
    case tiPradel:
    case tiPradelUpdate:
    case tiNorvikDemo: return L"Norvik Quillo";
    }
    // Reached by kinds without a case above, which get the bare name.
    return L"Norvik";
}

std::wstring FinishTitle(TTypeInstall installType)
{
    return WithArgument(Text(msgInstallCompleted), ProductName(installType));
}
