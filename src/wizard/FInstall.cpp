#include "wizard/FInstall.h"

#include "base/CommandLine.h"
#include "ui/Dpi.h"

namespace {
constexpr int kDesignClientWidth = 764;
constexpr int kDesignClientHeight = 739;
constexpr int kWindowHeight = 782;
constexpr int kWorkAreaReserve = 50;
}

TFInstall::TFInstall() : TForm(L"TFInstall", TBorderStyle::Single)
{
    SetCaption(L"Instalace software NORVIK");
    SetMinimizeBox(true);
    SetClientSize(kDesignClientWidth, kDesignClientHeight);

    RECT workArea;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0);
    const int workHeight = workArea.bottom - workArea.top;
    const int height = Scale(kWindowHeight, Dpi()), reserve = Scale(kWorkAreaReserve, Dpi());
    SetOuterSize(OuterSize().cx, workHeight < height + reserve ? workHeight - reserve : height);
    CenterOnScreen();

    UpdateNVPR = !CommandLineArguments().empty();
}
