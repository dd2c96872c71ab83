// Not shipped: photographs the wizard's pages in Czech and English for
// `make screenshots`, including the pages of the run, which cannot be reached
// by clicking without the engine. It starts as the installer does (window
// style, log, the description beside the program, the catalogue dats.ini
// beside it when there is one) and writes gallery\cs\00-tsJazyk.bmp and so on
// beside itself, and the error report with its log viewer as
// gallery\cs\90-TFInstallErrDlg.bmp and 91-TFInstalllogView.bmp, and the
// input box of Alt+B as 92-TFInputBox.bmp.
#include "LayoutCheck.h"
#include "WindowImage.h"
#include "app/SystemHooks.h"
#include "base/ProcessState.h"
#include "base/Win32Error.h"
#include "base/TextConvert.h"
#include "base/UnicodeConvert.h"
#include "base/text/Messages.h"
#include "log/InstallLog.h"
#include "setupdat/SetupDat.h"
#include "ui/Application.h"
#include "ui/FInputBox.h"
#include "ui/Resource.h"
#include "ui/Style.h"
#include "wizard/FInstall.h"
#include "wizard/FInstallErrDlg.h"
#include "wizard/WizardPage.h"

#include <windows.h>

#include <cstdio>
#include <exception>
#include <iterator>
#include <string>
#include <vector>

namespace {
struct TGalleryLanguage {
    std::uint8_t index;
    const wchar_t* folder;
};
constexpr TGalleryLanguage kLanguages[] = {
    {langCzech, L"cs"}, {langEnglish, L"en"}, {langGerman, L"de"}, {langSlovak, L"sk"}};

struct TGalleryPage {
    TWizardPage page;
    const wchar_t* name;
};
constexpr TGalleryPage kPages[] = {
    {tsJazyk, L"tsJazyk"},
    {tsLicence, L"tsLicence"},
    {tsSQLVolba, L"tsSQLVolba"},
    {tsSQL, L"tsSQL"},
    {tsSQLInstall, L"tsSQLInstall"},
    {tsZaloha, L"tsZaloha"},
    {tsCopyFiles, L"tsCopyFiles"},
    {tsUkonceni, L"tsUkonceni"},
    {tsObnova, L"tsObnova"},
    {tsSQLNet, L"tsSQLNet"},
    {tsVolbaSW, L"tsVolbaSW"},
};
static_assert(std::size(kPages) == WizardPageCount);

// The first error that reached the message loop while a page was shown.
std::exception_ptr g_failure;

constexpr int kPaintRounds = 10;
constexpr DWORD kPaintRoundMs = 30;

std::wstring ProgramFolder()
{
    wchar_t path[MAX_PATH];
    DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring text(path, length);
    return text.substr(0, text.find_last_of(L'\\') + 1);
}

bool FileExists(const std::wstring& path)
{
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void MakeFolder(const std::wstring& path)
{
    if (!CreateDirectoryW(path.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
        ThrowLastError(L"CreateDirectory " + path);
}

std::wstring ImageName(const TGalleryPage& page)
{
    wchar_t order[8];
    swprintf(order, 8, L"%02d", int(page.page));
    return std::wstring(order) + L"-" + page.name + L".bmp";
}

// Pages paint from their show handlers and the kit's deferred layout: let both finish.
void LetItPaint(HWND window)
{
    SetForegroundWindow(window);
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    for (int round = 0; round < kPaintRounds; ++round) {
        Application().ProcessMessages();
        Sleep(kPaintRoundMs);
    }
}

void ShowPage(TFInstall& wizard, const TGalleryLanguage& language, const TGalleryPage& page)
{
    wizard.SetLanguage(language.index);
    wizard.ActivatePage(page.page);
}

// One line per fault, and one per page that scrolls: "FAULT cs tsUkonceni: …", "SCROLLS cs tsJazyk".
void Report(std::FILE* report, const TFInstall& wizard, const TGalleryLanguage& language, const TGalleryPage& page)
{
    const std::string where = Utf8FromWide(std::wstring(language.folder) + L" " + page.name);
    for (const std::wstring& fault : LayoutFaults(wizard))
        std::fprintf(report, "FAULT %s: %s\n", where.c_str(), Utf8FromWide(fault).c_str());
    if (PagesScroll(wizard)) std::fprintf(report, "SCROLLS %s\n", where.c_str());
}

void PhotographPages(TFInstall& wizard, const std::wstring& outputFolder)
{
    MakeFolder(outputFolder);
    std::FILE* report = _wfopen((outputFolder + L"layout.txt").c_str(), L"w");
    if (!report) ThrowLastError(L"_wfopen layout.txt");
    for (const TGalleryLanguage& language : kLanguages) {
        const std::wstring folder = outputFolder + language.folder + L"\\";
        MakeFolder(folder);
        for (const TGalleryPage& page : kPages) {
            ShowPage(wizard, language, page);
            LetItPaint(wizard.Handle());
            if (g_failure) std::rethrow_exception(g_failure);
            SaveWindowImage(wizard.Handle(), folder + ImageName(page));
            Report(report, wizard, language, page);
        }
    }
    RECT window{}, work{};
    GetWindowRect(wizard.Handle(), &window);
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    std::fprintf(report, "WINDOW %ldx%ld in a work area of %ldx%ld at %u dpi\n", window.right - window.left,
                 window.bottom - window.top, work.right - work.left, work.bottom - work.top, wizard.Dpi());
    std::fclose(report);
}

// The report as an error leaves it, over the wizard, and its viewer with the log so far.
void PhotographErrorReport(TFInstall& wizard, const std::wstring& outputFolder)
{
    TFInstallErrDlg report;
    LogAddError(L"Ukázková chyba, kterou nikdo nezachytil");
    for (const TGalleryLanguage& language : kLanguages) {
        const std::wstring folder = outputFolder + language.folder + L"\\";
        wizard.SetLanguage(language.index);
        report.CenterOnOwner(wizard.Handle());
        report.Show();
        LetItPaint(report.Handle());
        SaveWindowImage(report.Handle(), folder + L"90-TFInstallErrDlg.bmp");
        report.FInstalllogView->Show();
        LetItPaint(report.FInstalllogView->Handle());
        SaveWindowImage(report.FInstalllogView->Handle(), folder + L"91-TFInstalllogView.bmp");
        report.FInstalllogView->Hide();
        report.Hide();
        TFInputBox box;
        box.SetCaption(Text(msgNetworkSqlNameTitle));
        box.lblPrompt->SetCaption(Text(msgServerNameLabel));
        box.Show();
        LetItPaint(box.Handle());
        SaveWindowImage(box.Handle(), folder + L"92-TFInputBox.bmp");
        box.Hide();
    }
    if (g_failure) std::rethrow_exception(g_failure);
}

int Run()
{
    Application().Initialize();
    Application().SetIcon(LoadIconFromRawResource(L"IcoNv", GetSystemMetrics(SM_CXICON)));
    Application().SetExceptionHandler([](const std::exception_ptr& error) {
        if (!g_failure) g_failure = error;
    });
    ApplyStyleResource(L"NORVIKSETUPWHITE");
    TInstallLog log;
    InstallLog = &log;
    TSetupDat description(SystemSetupDatHooks());
    if (!description.LoadSetupDat()) {
        std::fputs("WizardGallery: no readable setup.dat beside the program\n", stderr);
        return 1;
    }
    SetupDat = &description;
    const std::wstring folder = ProgramFolder();
    if (FileExists(folder + L"dats.ini")) DatsIniPath = folder + L"dats.ini";

    // No arguments: the wizard of a user's start, not an update run.
    TFInstall wizard({}, {});
    Application().SetMainForm(&wizard);
    wizard.Show();
    PhotographPages(wizard, folder + L"gallery\\");
    PhotographErrorReport(wizard, folder + L"gallery\\");
    InstallLog = nullptr;
    SetupDat = nullptr;
    return 0;
}
}

int wmain()
{
    try {
        return Run();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "WizardGallery: %ls\n", ExceptionMessage(error).c_str());
        return 1;
    }
}
