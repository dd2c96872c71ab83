#include "wizard/FInstall.h"

#include "base/CommandLine.h"
#include "wizard/WindowHeight.h"

namespace {
constexpr int kDesignClientWidth = 764;
constexpr int kDesignClientHeight = 739;
}

TFInstall::TFInstall() : TForm(L"TFInstall", TBorderStyle::Single)
{
    SetCaption(L"Instalace software NORVIK");
    SetMinimizeBox(true);
    SetClientSize(kDesignClientWidth, kDesignClientHeight);

    RECT workArea;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0);
    SetOuterSize(OuterSize().cx, WizardWindowHeight(workArea.bottom - workArea.top, int(Dpi())));
    CenterOnScreen();

    UpdateNVPR = !CommandLineArguments().empty();
}
