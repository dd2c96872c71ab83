/*
 * Builds a small modal window that lists facts about the computer. The constructor lays out four
 * rows of caption and value above a strip with the OK button, then reads the information once and
 * writes it into the value labels. ShowSetupInfo makes a new window for each call, so each opening
 * reads the facts afresh.
 */
#include "wizard/FSetupInfo.h"

#include "ui/LayoutBatch.h"
#include "wizard/PcInformation.h"

namespace {
constexpr int kClientWidth = 603;
constexpr int kClientHeight = 222;
constexpr int kBottomStrip = 41;
constexpr int kButtonWidth = 120;
constexpr int kButtonHeight = 32;
constexpr int kFirstRowTop = 24;
constexpr int kRowPitch = 34;
constexpr int kRowHeight = 18;
constexpr int kCaptionLeft = 24;
constexpr int kCaptionWidth = 160;
// 24 + 160 + 8 = 192, which leaves a value 603 - 192 - 24 = 387 wide, with the same margin on the
// right as on the left.
constexpr int kValueLeft = kCaptionLeft + kCaptionWidth + 8;
}

TFSetupInfo::TFSetupInfo() : TForm(L"TFSetupInfo", TBorderStyle::Dialog)
{
    // The same in every language.
    SetCaption(L"Informace o PC");
    SetFont(TFont(L"Tahoma", 13));
    SetClientSize(kClientWidth, kClientHeight);
    {
        TLayoutBatch batch(*this);
        lblCPU = AddRow(0, L"lblCPUCaption", L"CPU :", L"lblCPU");
        lblMemSize = AddRow(1, L"lblMemSizeCaption", L"Total memory size :", L"lblMemSize");
        lblOSVer = AddRow(2, L"lblOSVerCaption", L"OS version :", L"lblOSVer");
        lblArchitecture = AddRow(3, L"lblArchitectureCaption", L"Architecture :", L"lblArchitecture");

        pnlBottom = Add<TPanel>(L"pnlBottom");
        pnlBottom->SetBounds(0, 0, 0, kBottomStrip);
        pnlBottom->SetAlign(TAlign::Bottom);
        btnOK = pnlBottom->Add<TButton>(L"btnOK");
        btnOK->SetCaption(L"OK");
        btnOK->SetBounds((kClientWidth - kButtonWidth) / 2, (kBottomStrip - kButtonHeight) / 2, kButtonWidth,
                         kButtonHeight);
        btnOK->SetModalResult(mrOk);
    }
    // Has to come after the rows are added, since it writes through the label pointers that AddRow
    // returned.
    FormCreate();
}

TLabel* TFSetupInfo::AddRow(int row, const wchar_t* captionName, const wchar_t* caption, const wchar_t* valueName)
{
    // Row 3 starts at 24 + 3 * 34 = 126 and ends at 144, clear of the bottom strip, which begins
    // at 222 - 41 = 181. A fifth row would end at 178.
    const int top = kFirstRowTop + row * kRowPitch;
    TLabel* captionLabel = Add<TLabel>(captionName);
    captionLabel->SetFont(TFont(L"Tahoma", 13, true));
    captionLabel->SetCaption(caption);
    captionLabel->SetBounds(kCaptionLeft, top, kCaptionWidth, kRowHeight);
    TLabel* value = Add<TLabel>(valueName);
    value->SetBounds(kValueLeft, top, kClientWidth - kValueLeft - kCaptionLeft, kRowHeight);
    return value;
}

void TFSetupInfo::FormCreate()
{
    const TPcInformation information = ReadPcInformation();
    lblCPU->SetCaption(information.cpu);
    lblMemSize->SetCaption(information.memSize);
    lblOSVer->SetCaption(information.osVer);
    lblArchitecture->SetCaption(information.architecture);
}

void ShowSetupInfo(TForm* owner)
{
    // A local object is enough, because ShowModal returns only when the window is closed.
    TFSetupInfo window;
    window.CenterOnOwner(owner ? owner->Handle() : nullptr);
    window.ShowModal();
}
