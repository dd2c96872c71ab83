/*
 * Holds the wizard's outer frame as a table of controls and joins it with the tables of the pages.
 * The frame is a header with three alternative logo sheets, a button bar at the bottom and a
 * scroll box around pgcInstall, whose sheets are the wizard pages. A row names its parent by text,
 * and in this table a parent stands above its children. The order of rows also matters among
 * siblings that dock to the same edge. WizardRows puts the frame first and the page tables after
 * it.
 */
#include "wizard/WizardRows.h"

namespace {
// The first and third numbers are the sides, the second and fourth top and bottom, as pnlOvladani
// shows: its 18 at each side turns a width of 764 into the 728 of the line inside it. Neighbouring
// buttons thus stand 3 + 3 = 6 apart.
constexpr TMargins kButtonMargins{3, 18, 3, 18};

// Right-docked buttons come first, from the right edge inwards; btnPrevious
// alone docks at the left edge.
const TControlRow frameRows[] = {
    {L"pgcLogo", TControlKind::PageControl, nullptr, {0, 0, 758, 115}, TAlign::Top, noCaptionKey, {3, 3, 3, 0}},
    {L"tsLogov2", TControlKind::TabSheet, L"pgcLogo", {}, TAlign::Client, noCaptionKey},
    {L"Image1", TControlKind::Image, L"tsLogov2", {0, 0, 240, 112}, TAlign::Right, noCaptionKey},
    {L"lblObrazovkaInfov2", TControlKind::Label, L"tsLogov2", {0, 0, 500, 34}, TAlign::Bottom, noCaptionKey,
     {24, 0, 12, 8}},
    {L"tsLogov3", TControlKind::TabSheet, L"pgcLogo", {}, TAlign::Client, noCaptionKey},
    {L"imgNvPradel", TControlKind::Image, L"tsLogov3", {0, 0, 240, 112}, TAlign::Left, noCaptionKey},
    {L"lblObrazovkaInfov3", TControlKind::Label, L"tsLogov3", {}, TAlign::Client, noCaptionKey, {12, 0, 24, 0}},
    {L"tsLogoV3Fenna", TControlKind::TabSheet, L"pgcLogo", {}, TAlign::Client, noCaptionKey},
    {L"Image3", TControlKind::Image, L"tsLogoV3Fenna", {0, 0, 240, 112}, TAlign::Left, noCaptionKey},
    {L"lblObrazovkaInfov3Fenna", TControlKind::Label, L"tsLogoV3Fenna", {}, TAlign::Client, noCaptionKey,
     {12, 0, 24, 0}},

    {L"pnlHlavni", TControlKind::Panel, nullptr, {}, TAlign::Client, noCaptionKey},
    {L"pnlOvladani", TControlKind::Panel, L"pnlHlavni", {0, 0, 764, 75}, TAlign::Bottom, noCaptionKey, {18, 0, 18, 0}},
    {L"shpOvladaniLine", TControlKind::Panel, L"pnlOvladani", {0, 0, 728, 1}, TAlign::Top, noCaptionKey},
    {L"btnUpdate", TControlKind::Button, L"pnlOvladani", {0, 0, 130, 34}, TAlign::Right, noCaptionKey, kButtonMargins},
    {L"btnNext", TControlKind::Button, L"pnlOvladani", {0, 0, 130, 34}, TAlign::Right, noCaptionKey, kButtonMargins},
    {L"btnInstalovat", TControlKind::Button, L"pnlOvladani", {0, 0, 130, 34}, TAlign::Right, msgInstall,
     kButtonMargins},
    {L"btnStopDownload", TControlKind::Button, L"pnlOvladani", {0, 0, 173, 34}, TAlign::Right, noCaptionKey,
     kButtonMargins},
    {L"btnOK", TControlKind::Button, L"pnlOvladani", {0, 0, 100, 34}, TAlign::Right, msgOk, kButtonMargins},
    {L"btnBack", TControlKind::Button, L"pnlOvladani", {0, 0, 100, 34}, TAlign::Right, msgBack, kButtonMargins},
    {L"btnStop", TControlKind::Button, L"pnlOvladani", {0, 0, 100, 34}, TAlign::Right, msgStop, kButtonMargins},
    {L"btnPrevious", TControlKind::Button, L"pnlOvladani", {0, 0, 130, 34}, TAlign::Left, msgPrevious,
     kButtonMargins},
    {L"sbInstall", TControlKind::ScrollBox, L"pnlHlavni", {}, TAlign::Client, noCaptionKey},
    {L"pgcInstall", TControlKind::PageControl, L"sbInstall", {0, 0, 764, 543}, TAlign::Top, noCaptionKey},
    // In page order.
    {L"tsJazyk", TControlKind::TabSheet, L"pgcInstall", {}, TAlign::Client, noCaptionKey},
    {L"tsLicence", TControlKind::TabSheet, L"pgcInstall", {}, TAlign::Client, noCaptionKey},
    {L"tsSQLVolba", TControlKind::TabSheet, L"pgcInstall", {}, TAlign::Client, noCaptionKey},
    {L"tsSQL", TControlKind::TabSheet, L"pgcInstall", {}, TAlign::Client, noCaptionKey},
    {L"tsSQLInstall", TControlKind::TabSheet, L"pgcInstall", {}, TAlign::Client, noCaptionKey},
    {L"tsZaloha", TControlKind::TabSheet, L"pgcInstall", {}, TAlign::Client, noCaptionKey},
    {L"tsCopyFiles", TControlKind::TabSheet, L"pgcInstall", {}, TAlign::Client, noCaptionKey},
    {L"tsUkonceni", TControlKind::TabSheet, L"pgcInstall", {}, TAlign::Client, noCaptionKey},
    {L"tsObnova", TControlKind::TabSheet, L"pgcInstall", {}, TAlign::Client, noCaptionKey},
    {L"tsSQLNet", TControlKind::TabSheet, L"pgcInstall", {}, TAlign::Client, noCaptionKey},
    {L"tsVolbaSW", TControlKind::TabSheet, L"pgcInstall", {}, TAlign::Client, noCaptionKey},
};
}

// The span looks into a constant array that lives as long as the program, so callers may keep it.
// Its length comes from the array, and a new row needs no count changed.
std::span<const TControlRow> FrameRows()
{
    return frameRows;
}

// Builds a fresh vector on each call; changing the result leaves the tables as they are.
std::vector<TControlRow> WizardRows()
{
    std::vector<TControlRow> rows;
    // The frame has to come first because page rows name its tab sheets as parents, as those of
    // tsCopyFiles do. A new page needs both a tab sheet row above and its table in this list;
    // without the latter its controls would be absent from the result.
    for (auto table : {FrameRows(), tsJazykRows(), tsLicenceRows(), tsSQLVolbaRows(), tsSQLRows(), tsSQLInstallRows(),
                       tsZalohaRows(), tsCopyFilesRows(), tsUkonceniRows(), tsObnovaRows(), tsSQLNetRows(),
                       tsVolbaSWRows()})
        rows.insert(rows.end(), table.begin(), table.end());
    return rows;
}
