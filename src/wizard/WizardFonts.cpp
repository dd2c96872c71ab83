/*
 * Supplies the table that pairs control names with the fonts they use instead of the form's. Small
 * helpers build the fonts shared by several rows, so a change in one reaches its whole group of
 * buttons, texts or links. The table is built once and handed out as a read-only view.
 */
#include "wizard/WizardRows.h"

namespace {
const COLORREF kHeaderColour = RGB(0, 118, 154);
const COLORREF kButtonTextColour = RGB(51, 51, 51);
const COLORREF kCaptionGrey = RGB(64, 64, 64);
const COLORREF kLinkBlue = RGB(0, 0, 255);

TFont ButtonFont()
{
    return TFont(L"Tahoma", 16, true, kButtonTextColour);
}

// Gives no colour, which leaves it to the default of TFont; rows that need a certain colour
// construct the font themselves.
TFont Text(int pixels, bool bold = false)
{
    return TFont(L"Segoe UI", pixels, bold);
}

TFont Link()
{
    // A named object is needed because the underline is set after construction.
    TFont font(L"Segoe UI", 15, false, kLinkBlue);
    font.SetUnderline(true);
    return font;
}

const std::vector<TFontRow>& Fonts()
{
    // Built on the first call and kept until program exit, so the span from WizardFonts stays
    // valid between calls. Changing the vector's size later would break spans already handed out.
    static const std::vector<TFontRow> fonts = {
        {L"lblObrazovkaInfov2", TFont(L"Segoe UI", 19, false, kHeaderColour)},
        {L"lblObrazovkaInfov3", TFont(L"Segoe UI", 19, false, kHeaderColour)},
        {L"lblObrazovkaInfov3Fenna", TFont(L"Segoe UI", 19, false, kHeaderColour)},
        {L"btnUpdate", ButtonFont()},
        {L"btnNext", ButtonFont()},
        {L"btnInstalovat", ButtonFont()},
        {L"btnStopDownload", ButtonFont()},
        {L"btnOK", ButtonFont()},
        {L"btnBack", ButtonFont()},
        {L"btnStop", ButtonFont()},
        {L"btnPrevious", ButtonFont()},
        // The pages' own texts: the window's small form font would leave them lost on the page.
        {L"pgcInstall", Text(15)},
        {L"rgbJazyk", Text(19)},
        {L"rgVerzeSW", Text(21)},
        {L"lblVerze", Text(15, true)},
        {L"lblErrorDirVer", Text(15, true)},
        {L"lblInstanceMSSQLError", TFont(L"Segoe UI", 15, true, RGB(255, 0, 0))},
        {L"lblVolbaDB", Text(15, true)},
        {L"lblVolbaDBNet", Text(15, true)},
        {L"Label1", Text(19, true)},
        {L"labHotEmail", TFont(L"Segoe UI", 15, false, kCaptionGrey)},
        {L"labHotTelefon", TFont(L"Segoe UI", 15, false, kCaptionGrey)},
        {L"labPrirucka", TFont(L"Segoe UI", 15, false, kCaptionGrey)},
        {L"labZalostDB", TFont(L"Segoe UI", 15, false, kCaptionGrey)},
        {L"labWeb", TFont(L"Segoe UI", 15, false, kCaptionGrey)},
        {L"Label6", Link()},
        {L"Label4", Link()},
        {L"Label11", Link()},
        {L"Label9", Link()},
        {L"Label13", Link()},
    };
    return fonts;
}
}

std::span<const TFontRow> WizardFonts()
{
    return Fonts();
}
