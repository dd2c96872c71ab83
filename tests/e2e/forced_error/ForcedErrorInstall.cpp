// The installer with additions for the tests, never shipped. F12 in the
// wizard throws an error that no handler catches, as a failing step would.
// NORVIK_FORCED_ERROR_AT=description throws right after the description is
// loaded, =wizard while the wizard is being made: the two stretches of the
// start-up that catch errors themselves.
#include "app/Startup.h"
#include "wizard/FInstall.h"

#include <windows.h>

#include <stdexcept>
#include <string>

namespace {
constexpr const char* kForcedError = "Vynucena chyba pro test (F12)";
constexpr const char* kForcedStartupError = "Vynucena chyba pro test pri startu";

void AddFailingKey(TWizardHooks& hooks)
{
    hooks.ElevatedRequest = [elevatedRequest = hooks.ElevatedRequest](TFInstall& form) {
        if (elevatedRequest) elevatedRequest(form);
        form.OnKeyDown = [keyDown = form.OnKeyDown](WORD& key, TShiftState shift) {
            if (key == VK_F12) throw std::runtime_error(kForcedError);
            if (keyDown) keyDown(key, shift);
        };
    };
}

std::wstring ForcedErrorAt()
{
    wchar_t place[32] = {};
    GetEnvironmentVariableW(L"NORVIK_FORCED_ERROR_AT", place, 32);
    return place;
}

[[noreturn]] void FailStartup() { throw std::runtime_error(kForcedStartupError); }
}

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
    const std::wstring at = ForcedErrorAt();
    TStartupHooks hooks;
    hooks.adjustWizardHooks = AddFailingKey;
    if (at == L"description") hooks.descriptionLoaded = FailStartup;
    if (at == L"wizard") hooks.adjustWizardHooks = [](TWizardHooks&) { FailStartup(); };
    return RunStartup(hooks);
}
