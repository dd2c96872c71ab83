// The installer with one addition for the tests, never shipped: F12 in the
// wizard throws an error that no handler catches, as a failing step would.
#include "app/Startup.h"
#include "wizard/FInstall.h"

#include <windows.h>

#include <stdexcept>

namespace {
constexpr const char* kForcedError = "Vynucena chyba pro test (F12)";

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
}

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
    return RunStartup(AddFailingKey);
}
