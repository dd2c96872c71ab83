/*
 * Prints a list of text lines through GDI. PrintLog first checks for a default printer, then lets
 * the user choose one and hands the resulting device context to PrintLines, which measures, breaks
 * pages and draws. PrintJob keeps the font selected meanwhile and has to end before PrintLog
 * deletes the context, which the return from PrintLines ensures.
 */
#include "wizard/LogPrint.h"

#include <commdlg.h>

namespace {
constexpr wchar_t kDocumentName[] = L"NorvikInstall log";
constexpr int kMarginInches10 = 6;  // 0.6 inch on every side
constexpr int kFontPoints = 9;

// Asks the system, without any window, whether there is a default printer.
bool HasDefaultPrinter()
{
    // The braces zero the remaining fields; PD_RETURNDEFAULT requires both handles to be null on
    // entry.
    PRINTDLGW query{sizeof(query)};
    query.Flags = PD_RETURNDEFAULT;
    if (!PrintDlgW(&query)) return false;
    if (query.hDevMode) GlobalFree(query.hDevMode);
    if (query.hDevNames) GlobalFree(query.hDevNames);
    return true;
}

// Owns the font but not the device context.
class PrintJob {
public:
    PrintJob(HDC dc, HFONT font) : dc_(dc), font_(font), previous_(SelectObject(dc, font)) {}
    ~PrintJob()
    {
        // The old font goes back first, because GDI does not delete a font still selected into a
        // context.
        SelectObject(dc_, previous_);
        DeleteObject(font_);
    }
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

private:
    HDC dc_;
    HFONT font_;
    HGDIOBJ previous_;
};

// Each line wraps within the margins; a line that does not fit on the page begins the next one.
void PrintLines(HDC dc, const std::vector<std::wstring>& lines)
{
    const int dpiX = GetDeviceCaps(dc, LOGPIXELSX);
    const int dpiY = GetDeviceCaps(dc, LOGPIXELSY);
    // HORZRES and VERTRES measure the printable area, so the margins count from its edges. At 600
    // dpi each is 6 * 600 / 10 = 360 pixels.
    RECT page{MulDiv(kMarginInches10, dpiX, 10), MulDiv(kMarginInches10, dpiY, 10),
              GetDeviceCaps(dc, HORZRES) - MulDiv(kMarginInches10, dpiX, 10),
              GetDeviceCaps(dc, VERTRES) - MulDiv(kMarginInches10, dpiY, 10)};
    // A negative height asks for the character height without internal leading: 9 points at 600
    // dpi are 75 pixels.
    PrintJob job(dc, CreateFontW(-MulDiv(kFontPoints, dpiY, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                 DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                 FIXED_PITCH | FF_MODERN, L"Courier New"));
    DOCINFOW document{sizeof(document)};
    document.lpszDocName = kDocumentName;
    if (StartDocW(dc, &document) <= 0) return;
    StartPage(dc);
    int top = page.top;
    // Measuring and drawing must share these flags, or the wrapping would not match the height.
    // DT_NOPREFIX keeps "&" from turning into an underline.
    constexpr UINT kFormat = DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX | DT_EDITCONTROL;
    for (const std::wstring& line : lines) {
        // An empty line is measured as one blank, so that it still takes up a line's height.
        const std::wstring text = line.empty() ? L" " : line;
        RECT measured{page.left, 0, page.right, 0};
        DrawTextW(dc, text.c_str(), int(text.size()), &measured, kFormat | DT_CALCRECT);
        const int height = measured.bottom - measured.top;
        // The second condition keeps a line taller than the page from leaving an empty page before
        // it.
        if (top + height > page.bottom && top > page.top) {
            EndPage(dc);
            StartPage(dc);
            top = page.top;
        }
        RECT where{page.left, top, page.right, top + height};
        DrawTextW(dc, text.c_str(), int(text.size()), &where, kFormat);
        top += height;
    }
    EndPage(dc);
    EndDoc(dc);
}
}

bool PrintLog(const std::vector<std::wstring>& lines, HWND owner)
{
    if (!HasDefaultPrinter()) return false;
    PRINTDLGW dialog{sizeof(dialog)};
    dialog.hwndOwner = owner;
    dialog.Flags = PD_RETURNDC | PD_NOPAGENUMS | PD_NOSELECTION | PD_USEDEVMODECOPIESANDCOLLATE;
    // Cancelling also returns true, since false is kept for the absence of a printer.
    if (!PrintDlgW(&dialog)) return true;
    if (dialog.hDevMode) GlobalFree(dialog.hDevMode);
    if (dialog.hDevNames) GlobalFree(dialog.hDevNames);
    if (!dialog.hDC) return true;
    PrintLines(dialog.hDC, lines);
    DeleteDC(dialog.hDC);
    return true;
}
