/*
 * Opens the PC information window as a user would and checks its layout, fonts and texts. The
 * window is modal, so a probe reads it while it is open, copies what it finds into local variables
 * and then clicks OK; the checks run afterwards on the copies, when the window is gone. Controls
 * are found by the name each carries as a window property. A second test checks the number format
 * of the memory size alone, with fixed values and locales.
 */
#include "support/WindowProbe.h"
#include "ui/Application.h"
#include "ui/ControlName.h"
#include "wizard/FSetupInfo.h"
#include "wizard/PcInformation.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>

namespace {
std::wstring TextOf(HWND window)
{
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    return text;
}

// The property holds a global atom, not the text itself. A window without it gives atom 0, the
// lookup fails and the name stays empty.
std::wstring NameOf(HWND window)
{
    auto atom = static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(GetPropW(window, kControlNameProperty)));
    wchar_t name[64] = {};
    GlobalGetAtomNameW(atom, name, 64);
    return name;
}

// Files the window under its name. Windows without a name share the empty key, where the last one
// found remains. TRUE keeps the enumeration going.
BOOL CALLBACK CollectNamed(HWND window, LPARAM data)
{
    (*reinterpret_cast<std::map<std::wstring, HWND>*>(data))[NameOf(window)] = window;
    return TRUE;
}

// Every control of the window by its name in the form, at any depth.
std::map<std::wstring, HWND> ControlsOf(HWND form)
{
    std::map<std::wstring, HWND> controls;
    // EnumChildWindows also visits children of children, so controls inside panels are found.
    EnumChildWindows(form, CollectNamed, reinterpret_cast<LPARAM>(&controls));
    return controls;
}

// A control that has set no font answers with null; the structure then stays all zero.
LOGFONTW FontOf(HWND control)
{
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof(font), &font);
    return font;
}

POINT CentreOf(HWND window)
{
    RECT r;
    GetWindowRect(window, &r);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// An owner placed away from the screen's centre, so that centring on it shows.
class TOwnerForm : public TForm {
public:
    TOwnerForm() : TForm(L"TSetupInfoOwner", TBorderStyle::Single)
    {
        SetClientSize(800, 600);
        // The two zeros for the size are ignored because of SWP_NOSIZE; only the position changes.
        SetWindowPos(Handle(), nullptr, 40, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
};

TEST(SetupInfo, ShowsTheFourValuesCentredOnItsOwnerUntilOk)
{
    Application().Initialize();
    TOwnerForm owner;
    owner.Show();
    std::map<std::wstring, std::wstring> texts;
    std::map<std::wstring, LOGFONTW> fonts;
    std::wstring caption;
    RECT client{}, ok{};
    bool okFocused = false;
    POINT centre{}, ownerCentre = CentreOf(owner.Handle());
    HWND shown = nullptr;
    // Runs while ShowSetupInfo is still open. Texts, fonts and rectangles have to be copied here,
    // since the handles are of no use once the window is destroyed.
    WhileWindowOpen(L"TFSetupInfo", [&](HWND window) {
        shown = window;
        caption = TextOf(window);
        GetClientRect(window, &client);
        centre = CentreOf(window);
        const auto controls = ControlsOf(window);
        for (const auto& [name, control] : controls) {
            texts[name] = TextOf(control);
            fonts[name] = FontOf(control);
        }
        // The count guards at(), which would throw if the button were missing.
        okFocused = controls.count(L"btnOK") && GetFocus() == controls.at(L"btnOK");
        if (controls.count(L"btnOK")) {
            GetWindowRect(controls.at(L"btnOK"), &ok);
            MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&ok), 2);
        }
        // Posted and not sent, so the probe does not wait for the click to be handled and the
        // window to close.
        if (controls.count(L"btnOK")) PostMessageW(controls.at(L"btnOK"), BM_CLICK, 0, 0);
    }, [&] { ShowSetupInfo(&owner); });

    EXPECT_EQ(caption, L"Informace o PC");
    EXPECT_EQ(client.right, 603);
    EXPECT_EQ(client.bottom, 222);
    // Halving whole pixels rounds, hence the small tolerance.
    EXPECT_NEAR(centre.x, ownerCentre.x, 2);
    EXPECT_NEAR(centre.y, ownerCentre.y, 2);
    EXPECT_TRUE(okFocused);
    // 120 × 32, centred in the bottom strip of 41 pixels.
    EXPECT_EQ(ok.right - ok.left, 120);
    EXPECT_EQ(ok.bottom - ok.top, 32);
    // The sum of both edges is twice the centre, which avoids halves. A button at 241 to 361 gives
    // 602, one off the window's 603.
    EXPECT_NEAR(ok.left + ok.right, 603, 1);
    // The strip's middle lies 41 / 2 above the bottom edge, so twice the centre is 444 - 41 = 403.
    EXPECT_NEAR(ok.top + ok.bottom, 2 * 222 - 41, 1);
    EXPECT_FALSE(IsWindow(shown)) << "the window is destroyed once closed";

    EXPECT_EQ(texts[L"lblCPUCaption"], L"CPU :");
    EXPECT_EQ(texts[L"lblMemSizeCaption"], L"Total memory size :");
    EXPECT_EQ(texts[L"lblOSVerCaption"], L"OS version :");
    EXPECT_EQ(texts[L"lblArchitectureCaption"], L"Architecture :");
    EXPECT_EQ(texts[L"btnOK"], L"OK");
    for (const wchar_t* name : {L"lblCPUCaption", L"lblMemSizeCaption", L"lblOSVerCaption", L"lblArchitectureCaption"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(name)));
        EXPECT_EQ(std::wstring(fonts[name].lfFaceName), L"Tahoma");
        // A negative height asks for a character height of 13 pixels, without the internal
        // leading.
        EXPECT_EQ(fonts[name].lfHeight, -13);
        EXPECT_EQ(fonts[name].lfWeight, FW_BOLD);
    }
    EXPECT_EQ(fonts[L"lblCPU"].lfWeight, FW_NORMAL);
    // Wine reports every process as elevated, so the key opens with full access.
    EXPECT_FALSE(texts[L"lblCPU"].empty());
    // The test session's regional settings are Czech.
    EXPECT_TRUE(std::regex_match(texts[L"lblMemSize"], std::wregex(LR"([1-9][0-9\xA0 ]*,[0-9]{2} GB)")))
        << testing::PrintToString(texts[L"lblMemSize"]);
    // Two spaces follow "Windows" in the expected text.
    EXPECT_TRUE(std::regex_match(texts[L"lblOSVer"], std::wregex(LR"(Windows  [0-9]+\.[0-9]+)")))
        << testing::PrintToString(texts[L"lblOSVer"]);
    // The test Windows is 64-bit, and a 32-bit installer sees it so too.
    EXPECT_EQ(texts[L"lblArchitecture"], L"Intel 64");
}

TEST(SetupInfo, WritesTheMemoryInTheUsersNumberFormat)
{
    // One GB is 2^30 bytes here: 8471822992 / 1073741824 is just over 7.89.
    EXPECT_EQ(MemorySizeText(8471822992ull, L"cs-CZ"), L"7,89 GB");
    EXPECT_EQ(MemorySizeText(8471822992ull, L"en-US"), L"7.89 GB");
    // A whole number of GB keeps its two decimals.
    EXPECT_EQ(MemorySizeText(16ull << 30, L"cs-CZ"), L"16,00 GB");
    EXPECT_EQ(MemorySizeText(16ull << 30, L"de-DE"), L"16,00 GB");
    // 1536 GB is not turned into a larger unit, and it shows the grouping of thousands.
    EXPECT_EQ(MemorySizeText(1536ull << 30, L"en-US"), L"1,536.00 GB");
}

} // namespace
