/*
 * Checks the message boxes and the wait window through their real windows: captions, focus, size,
 * answers and log entries. A modal call doesn't return until its box is closed, so WhileModal
 * takes two functions, one that opens the box and one that works on it while it is open. The
 * second one copies what the test needs into locals and then closes the box, usually through
 * Click; the assertions follow once the call has returned. Language, InstallLog and the wait
 * window are shared state, so the tests set them back.
 */
#include "base/text/Messages.h"
#include "log/InstallLog.h"
#include "support/ModalProbe.h"
#include "ui/Application.h"
#include "ui/MessageDlg.h"
#include "ui/TextMeasure.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
SIZE OuterSize(HWND window)
{
    RECT r;
    // The window rectangle includes the frame and the title bar, so the expected sizes are outer
    // ones.
    GetWindowRect(window, &r);
    return {r.right - r.left, r.bottom - r.top};
}

int ThreadWindowsOfClass(const wchar_t* className)
{
    // EnumThreadWindows passes a single value to its callback, so the name to look for and the
    // running count travel together behind one pointer.
    struct Count {
        const wchar_t* name;
        int count;
    } count{className, 0};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM data) -> BOOL CALLBACK {
            auto c = reinterpret_cast<Count*>(data);
            wchar_t name[64];
            GetClassNameW(window, name, 64);
            if (lstrcmpW(name, c->name) == 0) ++c->count;
            // Returning TRUE continues the enumeration; FALSE would stop it at the first window.
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&count));
    return count.count;
}

// Posted rather than sent, so the click is handled after the calling function has finished with
// the box, not in the middle of it.
void Click(TButton* button) { PostMessageW(button->Handle(), BM_CLICK, 0, 0); }

class MessageDlgTest : public testing::Test {
protected:
    void SetUp() override
    {
        Application().Initialize();
        // The expected captions are Czech, so the language is set for each test whatever ran
        // before.
        SetLanguageIndex(langCzech);
    }
    // Removes a wait window left by a test that stopped early; with none open the call does
    // nothing.
    void TearDown() override { CloseWait(); }
};
}

TEST_F(MessageDlgTest, EmptyBoxIs460By88)
{
    SIZE size{};
    WhileModal([&](TFMessage& box) {
        size = OuterSize(box.Handle());
        Click(box.OKBtn);
    }, [] { ShowMessageDlg(L"", L"", L"", mkInfo); });
    EXPECT_EQ(size.cx, 460);
    EXPECT_EQ(size.cy, 88);
}

TEST_F(MessageDlgTest, QuestionOffersYesAndNoAndStartsOnNo)
{
    std::wstring caption, yes, no, text;
    // Both handles are taken while the box is open, because afterwards its controls can no longer
    // be asked.
    HWND focus = nullptr, expectedFocus = nullptr;
    RECT yesRect{}, noRect{};
    bool result = true;
    WhileModal([&](TFMessage& box) {
        wchar_t buffer[256];
        GetWindowTextW(box.Handle(), buffer, 256);
        caption = buffer;
        yes = box.OKBtn->Caption();
        no = box.CancelBtn->Caption();
        text = box.lbZprava->Caption();
        focus = GetFocus();
        expectedFocus = box.CancelBtn->Handle();
        GetWindowRect(box.OKBtn->Handle(), &yesRect);
        GetWindowRect(box.CancelBtn->Handle(), &noRect);
        Click(box.OKBtn);
    }, [&] { result = ShowQuestion(L"Smazat soubor"); });
    EXPECT_EQ(caption, L"Dotaz");
    EXPECT_EQ(yes, L"&Ano");
    EXPECT_EQ(no, L"&Ne");
    // The question mark and the spaces around it are added by ShowQuestion; callers pass the bare
    // text.
    EXPECT_EQ(text, L"Smazat soubor ? ");
    EXPECT_EQ(focus, expectedFocus);
    EXPECT_LT(yesRect.left, noRect.left);
    EXPECT_EQ(noRect.left - yesRect.right, 22);
    EXPECT_TRUE(result);
}

TEST_F(MessageDlgTest, EnterPressesTheFocusedNoAndTheCloseBoxAnswersNo)
{
    // Starts as true so that the false expected below can only come from the answer.
    bool byEnter = true;
    WhileModal([](TFMessage& box) { PressKey(box.CancelBtn->Handle(), VK_RETURN); },
               [&] { byEnter = ShowQuestion(L"Pokračovat"); });
    EXPECT_FALSE(byEnter);

    bool byClose = true;
    WhileModal([](TFMessage& box) { PostMessageW(box.Handle(), WM_CLOSE, 0, 0); },
               [&] { byClose = ShowQuestion(L"Pokračovat"); });
    EXPECT_FALSE(byClose);
}

TEST_F(MessageDlgTest, EscapeDoesNotAnswer)
{
    bool stillOpenAfterEscape = false;
    WhileModal([&](TFMessage& box) {
        PressKey(box.CancelBtn->Handle(), VK_ESCAPE);
        // The key is only queued at this point, so the queue is emptied here before the result is
        // read; otherwise the check would pass without Escape having been handled.
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) Application().DispatchOne(message);
        stillOpenAfterEscape = box.ModalResult() == 0;
        // Escape leaves the box open, so a button has to end it or the modal call would never
        // return.
        Click(box.OKBtn);
    }, [] { ShowQuestion(L"Pokračovat"); });
    EXPECT_TRUE(stillOpenAfterEscape);
}

TEST_F(MessageDlgTest, ErrorRetryTerminatesOnItsFirstButtonAndStartsOnRepeat)
{
    std::wstring quit, retry;
    bool focusOnRetry = false;
    bool result = false;
    WhileModal([&](TFMessage& box) {
        quit = box.OKBtn->Caption();
        retry = box.CancelBtn->Caption();
        focusOnRetry = GetFocus() == box.CancelBtn->Handle();
        Click(box.OKBtn);
    }, [&] { result = ShowErrorRetry(L"Soubor nelze rozbalit"); });
    EXPECT_EQ(quit, L"Ukončit");
    EXPECT_EQ(retry, L"&Opakovat");
    EXPECT_TRUE(focusOnRetry);
    // True means quit and false means try again, so a caller repeats its step while the result is
    // false.
    EXPECT_TRUE(result);

    WhileModal([](TFMessage& box) { Click(box.CancelBtn); }, [&] { result = ShowErrorRetry(L"Soubor"); });
    EXPECT_FALSE(result);
}

TEST_F(MessageDlgTest, CaptionsFollowTheLanguage)
{
    SetLanguageIndex(langEnglish);
    std::wstring caption, yes;
    WhileModal([&](TFMessage& box) {
        wchar_t buffer[64];
        GetWindowTextW(box.Handle(), buffer, 64);
        caption = buffer;
        yes = box.OKBtn->Caption();
        Click(box.OKBtn);
    }, [] { ShowQuestion(L"Continue"); });
    // Put back before the assertions.
    SetLanguageIndex(langCzech);
    EXPECT_EQ(caption, L"Question");
    EXPECT_EQ(yes, L"&Yes");
}

TEST_F(MessageDlgTest, ShowErrorLogsBeforeTheBoxAppears)
{
    TInstallLog log;
    InstallLog = &log;
    std::vector<std::wstring> linesWhileShown;
    bool okOnly = false;
    WhileModal([&](TFMessage& box) {
        // A copy made while the box is open: an entry written after it closed would be missing
        // here. The two lines are the entry and its separator.
        linesWhileShown = log.Log();
        okOnly = box.OKBtn->Caption() == L"&OK" && !box.CancelBtn->Visible();
        PostMessageW(box.Handle(), WM_CLOSE, 0, 0);
    }, [] { ShowError(L"Instalace je již spuštěna"); });
    // The log is a local variable, so the global pointer must be cleared before the test returns,
    // and before an assertion can end it early.
    InstallLog = nullptr;
    ASSERT_EQ(linesWhileShown.size(), 2u);
    EXPECT_NE(linesWhileShown[0].find(L" !!! Instalace je již spuštěna !!!"), std::wstring::npos);
    EXPECT_TRUE(okOnly);
}

TEST_F(MessageDlgTest, ShowInfoLogsAPlainEntry)
{
    TInstallLog log;
    InstallLog = &log;
    WhileModal([](TFMessage& box) { Click(box.OKBtn); }, [] { ShowInfo(L"Hotovo"); });
    InstallLog = nullptr;
    ASSERT_EQ(log.Log().size(), 2u);
    EXPECT_NE(log.Log()[0].find(L"  Hotovo"), std::wstring::npos);
    // Information goes into the log without the exclamation marks that frame errors.
    EXPECT_EQ(log.Log()[0].find(L"!!!"), std::wstring::npos);
}

TEST_F(MessageDlgTest, TextSizesTheBoxFromItsMeasure)
{
    const std::wstring text(L"Nelze vytvořit cílovou složku. Spusťte instalaci pravou myší, volbou Spustit jako "
                            L"správce, a zkuste to znovu.");
    SIZE size{};
    int expectedHeight = 0, expectedWidth = 0;
    WhileModal([&](TFMessage& box) {
        size = OuterSize(box.Handle());
        TextMeasure measure(box.Fonts().Handle(box.lbZprava->Font(), 96));
        RECT r = measure.Wrapped(text, 471);
        // The last two numbers add up to 88, the height of the empty box; the text adds its
        // wrapped height, one more line and 20.
        expectedHeight = measure.LineHeight() + r.bottom + 20 + 30 + 58;
        // A text 470 wide gives (470 + 30) * 1.05 = 525; one 400 wide gives about 452, so the
        // minimum of 460 applies.
        expectedWidth = std::max(460, int(std::lround((r.right + 30) * 1.05)));
        Click(box.OKBtn);
    }, [&] { ShowMessageDlg(text, L"", L"", mkInfo); });
    EXPECT_EQ(size.cy, expectedHeight);
    // One pixel of tolerance allows for a different rounding of the same product.
    EXPECT_NEAR(size.cx, expectedWidth, 1);
}

TEST_F(MessageDlgTest, WaitWindowIsOneModelessWindowShowingTheLatestText)
{
    ShowWait(L"První", L"", L"Instalace");
    ShowWait(L"Druhý", L"", L"Instalace");
    ASSERT_NE(WaitWindow(), nullptr);
    // The second ShowWait must reuse the first window, or two of this class would be counted.
    EXPECT_EQ(ThreadWindowsOfClass(L"TFMessage"), 1);
    EXPECT_EQ(WaitWindow()->lbZprava->Caption(), L"Druhý");
    EXPECT_TRUE(IsWindowVisible(WaitWindow()->Handle()));
    EXPECT_FALSE(WaitWindow()->Panel1->Visible());
    wchar_t caption[64];
    GetWindowTextW(WaitWindow()->Handle(), caption, 64);
    EXPECT_STREQ(caption, L"Instalace");

    SIZE before = OuterSize(WaitWindow()->Handle());
    UpdateWait(L"Mnohem delší text, který se do okna nevejde na jeden řádek a musí se zalomit do dalších řádků.", L"");
    // Unlike a box that is being opened, a wait window keeps its size when its text changes, even
    // if the new text needs more lines.
    EXPECT_EQ(OuterSize(WaitWindow()->Handle()).cx, before.cx);
    EXPECT_EQ(OuterSize(WaitWindow()->Handle()).cy, before.cy);

    CloseWait();
    EXPECT_EQ(WaitWindow(), nullptr);
    // Counting windows shows that it was destroyed, not just hidden.
    EXPECT_EQ(ThreadWindowsOfClass(L"TFMessage"), 0);
    // With no window open, updating and closing must both be harmless and must not create one.
    UpdateWait(L"nic", L"");
    CloseWait();
    EXPECT_EQ(WaitWindow(), nullptr);
}

TEST_F(MessageDlgTest, ModalBoxOverAWaitWindowLeavesItOpen)
{
    ShowWait(L"Probíhá inicializace...", L"", L"Instalace");
    HWND wait = WaitWindow()->Handle();
    WhileModal([](TFMessage& box) { Click(box.OKBtn); }, [] { ShowMessageDlg(L"Chyba", L"", L"", mkError); });
    EXPECT_TRUE(IsWindow(wait));
    // The same handle as before shows that the window survived the modal box and wasn't replaced
    // by a new one.
    EXPECT_EQ(WaitWindow()->Handle(), wait);
    EXPECT_EQ(CurrentDialog(), nullptr);
}
