// Not shipped: photographs the network SQL Server page after a real search and
// the please-wait window while the search counts the servers found, in Czech
// and English. Runs inside the namespace of run_network_search.py, beside its
// SQL Server browser.
//   SqlNetworkGallery.exe OUTPUT_FOLDER EXPECTED_COUNT
#include "../e2e/gallery/WindowImage.h"
#include "base/TextConvert.h"
#include "base/ProcessState.h"
#include "base/text/Messages.h"
#include "setupdat/SetupDat.h"
#include "sql/SqlPages.h"
#include "ui/Application.h"
#include "ui/ComboBox.h"
#include "ui/FMessage.h"
#include "ui/Label.h"
#include "ui/MessageDlg.h"
#include "ui/Style.h"
#include "wizard/FInstall.h"
#include "wizard/MessageText.h"

#include <windows.h>

#include <cstdio>
#include <exception>
#include <string>

namespace {
// Path for the wait window's picture; empty means none is due. Run sets it before each search and
// the timer callback clears it.
std::wstring g_waitImage;
std::wstring g_finalWaitText;
// An exception must not unwind through a Windows callback, so it is parked here and Run throws it
// again.
std::exception_ptr g_failure;

// Called from the message loop that runs during the search inside ActivatePage, as Run itself
// pumps nothing until that call returns.
void CALLBACK PhotographWaitWindow(HWND, UINT, UINT_PTR, DWORD)
{
    TFMessage* wait = WaitWindow();
    // Ticks before the final count appears leave the picture pending.
    if (!wait || g_waitImage.empty() || wait->lbZprava->Caption() != g_finalWaitText) return;
    try {
        RedrawWindow(wait->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN |
                     RDW_UPDATENOW);
        SaveWindowImage(wait->Handle(), g_waitImage);
    } catch (...) {
        g_failure = std::current_exception();
    }
    // Cleared after a failure as well, so the next tick does not try again; Run looks at g_failure
    // before it looks here.
    g_waitImage.clear();
}

void LetItPaint(HWND window)
{
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    // Ten rounds of 50 ms give about half a second for paint messages that arrive late.
    for (int round = 0; round < 10; ++round) {
        Application().ProcessMessages();
        Sleep(50);
    }
}

int Run(const std::wstring& folder, int expected)
{
    Application().Initialize();
    Application().SetExceptionHandler([](const std::exception_ptr& error) {
        // Keeps the first error, so that a later one cannot hide it.
        if (!g_failure) g_failure = error;
    });
    ApplyStyleResource(L"NORVIKSETUPWHITE");
    TSetupDat description;
    description.DBNamePradel = L"NorvikPradel";
    SetupDat = &description;
    TWizardHooks hooks;
    hooks.DetectMSSQLNet = FillMSSQLNetList;
    TFInstall wizard(hooks, {});
    Application().SetMainForm(&wizard);
    wizard.SetInstallType(tiPradel);
    wizard.Show();
    // With no window given, the timer belongs to this thread and SetTimer picks the id, which
    // KillTimer needs.
    const UINT_PTR timer = SetTimer(nullptr, 0, 20, PhotographWaitWindow);
    for (const auto& [language, name] : {std::pair{langCzech, L"cs"}, std::pair{langEnglish, L"en"}}) {
        wizard.SetLanguage(language);
        // The text and the path must both be set before ActivatePage, because the timer compares
        // and saves while that call is still searching.
        g_finalWaitText = WithArgument(Text(msgSearchingNetworkSqlFound), std::to_wstring(expected));
        g_waitImage = folder + L"\\tsSQLNet-wait-" + name + L".bmp";
        wizard.ActivatePage(tsSQLNet);
        if (g_failure) std::rethrow_exception(g_failure);
        if (!g_waitImage.empty()) throw std::runtime_error("the wait window never showed the final count");
        LetItPaint(wizard.Handle());
        SaveWindowImage(wizard.Handle(), folder + L"\\tsSQLNet-found-" + name + L".bmp");
        // The servers found, with the list dropped down: a window of its own, so the screen is photographed.
        HWND list = wizard.Controls().Get<TComboBox>(L"cmbMSSQLNetList").Handle();
        SendMessageW(list, CB_SHOWDROPDOWN, TRUE, 0);
        LetItPaint(wizard.Handle());
        SaveWindowImage(GetDesktopWindow(), folder + L"\\tsSQLNet-list-" + name + L".bmp");
        SendMessageW(list, CB_SHOWDROPDOWN, FALSE, 0);
        // Moves off the page, so that the next language enters it anew.
        wizard.ActivatePage(tsSQLVolba);
    }
    KillTimer(nullptr, timer);
    Application().SetMainForm(nullptr);
    SetupDat = nullptr;
    return 0;
}
}

// Exit codes: 0 when the pictures were taken, 1 for a failure, 2 for a wrong number of arguments.
int wmain(int argc, wchar_t** argv)
{
    if (argc != 3) {
        std::fputs("usage: SqlNetworkGallery OUTPUT_FOLDER EXPECTED_COUNT\n", stderr);
        return 2;
    }
    try {
        return Run(argv[1], _wtoi(argv[2]));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "SqlNetworkGallery: %ls\n", ExceptionMessage(error).c_str());
        return 1;
    }
}
