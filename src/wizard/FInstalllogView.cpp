#include "wizard/FInstalllogView.h"

#include "base/ProcessState.h"
#include "log/InstallLog.h"
#include "ui/Dpi.h"
#include "ui/LayoutBatch.h"

namespace {
constexpr int kClientWidth = 541;
constexpr int kClientHeight = 344;
constexpr int kBottomStrip = 55;
constexpr int kButtonWidth = 100;
constexpr int kButtonHeight = 32;
}

TFInstalllogView::TFInstalllogView() : TForm(L"TFInstalllogView", TBorderStyle::Single)
{
    // The reader may make the window as large as the log needs.
    const LONG_PTR style = GetWindowLongPtrW(Handle(), GWL_STYLE);
    SetWindowLongPtrW(Handle(), GWL_STYLE, style | WS_THICKFRAME | WS_MAXIMIZEBOX);
    // The same in every language.
    SetCaption(L"Instalační logfile");
    SetFont(TFont(L"Tahoma", 11));
    SetClientSize(kClientWidth, kClientHeight);
    {
        TLayoutBatch batch(*this);
        pnlBottom = Add<TPanel>(L"pnlBottom");
        pnlBottom->SetBounds(0, 0, 0, kBottomStrip);
        pnlBottom->SetAlign(TAlign::Bottom);
        BitBtn1 = pnlBottom->Add<TButton>(L"BitBtn1");
        BitBtn1->SetCaption(L"OK");
        BitBtn1->SetBounds(0, (kBottomStrip - kButtonHeight) / 2, kButtonWidth, kButtonHeight);
        BitBtn1->SetModalResult(mrOk);
        Memo1 = Add<TTextArea>(L"Memo1");
        Memo1->SetAlign(TAlign::Client);
        Memo1->SetReadOnly(true);
    }
    FormResize();
    CenterOnScreen();
}

void TFInstalllogView::OnShow()
{
    Memo1->SetLines(InstallLog ? InstallLog->Log() : std::vector<std::wstring>{});
    // What the reader came for is how the run ended: the last line, with the caret after it.
    const int end = GetWindowTextLengthW(Memo1->Handle());
    SendMessageW(Memo1->Handle(), EM_SETSEL, WPARAM(end), LPARAM(end));
    SendMessageW(Memo1->Handle(), EM_SCROLLCARET, 0, 0);
}

// Centred by the window's outer width, frame included.
void TFInstalllogView::FormResize()
{
    const int outerWidth = Unscale(OuterSize().cx, Dpi());
    const TRect& bounds = BitBtn1->Bounds();
    BitBtn1->SetBounds((outerWidth - BitBtn1->Width()) / 2, bounds.top, BitBtn1->Width(), bounds.Height());
}

LRESULT TFInstalllogView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const LRESULT result = TForm::WindowProc(message, wParam, lParam);
    if (message == WM_SIZE && BitBtn1) FormResize();
    return result;
}
