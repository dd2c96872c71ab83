/*
 * Turns values of the installation description into the wizard's target folder and language, as
 * plain results that touch no control.
 */
#include "wizard/SetupDatChoices.h"

#include "base/text/Messages.h"

std::optional<TTargetFolderChoice> TargetFolderFromSetupDat(const std::wstring& installPathAlter,
                                                            bool installPathAlterExists,
                                                            const std::wstring& installPath, bool updateNVPR)
{
    if (!installPathAlter.empty() && installPathAlterExists) return TTargetFolderChoice{installPathAlter, false};
    // Tested only after the alternative folder, which therefore wins even in an update run.
    if (updateNVPR) return std::nullopt;
    return TTargetFolderChoice{installPath, true};
}

TLanguageChoice LanguageFromSetupDat(const std::wstring& installLang)
{
    const std::uint8_t language = LanguageFromInstallLang(installLang);
    return {RadioItemFromLanguage(language), language};
}
