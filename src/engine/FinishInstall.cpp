/*
 * Carries out the choices of the finish page in a fixed order: desktop shortcut, Start menu
 * shortcut, then the program's start, so a shortcut that throws also keeps the program from being
 * started.
 */
#include "engine/FinishInstall.h"

#include "engine/InstalledProgram.h"
#include "engine/Shortcuts.h"
#include "ui/CheckBox.h"
#include "wizard/FInstall.h"
#include "wizard/InstallKinds.h"

namespace {
constexpr wchar_t kStartMenuFolder[] = L"Kavrin Systems";

bool Ticked(const TFInstall& form, const wchar_t* box)
{
    return form.Controls().Get<TCheckBox>(box).Checked();
}
}

void FinishInstall(TFInstall& form)
{
    const std::wstring productName = ProductName(form.InstallType());
    const std::wstring target = ShortcutTarget(form.AdrInstall);
    if (Ticked(form, L"chkPlocha")) CreateDesktopShortcut(target, L"", productName, productName);
    // Same name and target as on the desktop.
    if (Ticked(form, L"chkStartMenu")) CreateStartMenuShortcut(target, L"", productName, productName, kStartMenuFolder);
    if (Ticked(form, L"chkRunNorvik")) StartInstalledProgram(form.AdrInstall);
}
