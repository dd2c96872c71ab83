/*
 * Builds the wizard's window, binds its controls to the page and button handlers, and fills the
 * installation state from the setup data and the command line. The constructor sets the order: the
 * controls are created first, then styled, then wired, and only after that do stored values reach
 * them. The setup data comes before the command line, so an update folder replaces the one from
 * the setup data. Controls are looked up by name throughout, so each name used here must match a
 * row of WizardRows.
 */
#include "wizard/FInstall.h"

#include "base/ProcessState.h"
#include "log/InstallLog.h"
#include "setupdat/SetupDat.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/ComboBox.h"
#include "ui/Edit.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/Memo.h"
#include "ui/PageControl.h"
#include "ui/Panel.h"
#include "ui/RadioButton.h"
#include "ui/RadioGroup.h"
#include "ui/ScrollBox.h"
#include "wizard/CommandLineSwitches.h"
#include "wizard/InstallKinds.h"
#include "wizard/SetupDatChoices.h"
#include "wizard/WindowHeight.h"
#include "wizard/WizardRows.h"

#include <algorithm>

namespace {
constexpr int kDesignClientWidth = 764;
constexpr int kDesignClientHeight = 739;
// Indexed by TWizardPage and read in both directions: Page takes the name at a page's number, and
// ActivePage turns the position of a name back into the page. The order therefore has to follow
// the enumeration.
constexpr const wchar_t* kPageNames[WizardPageCount] = {
    L"tsJazyk", L"tsLicence", L"tsSQLVolba", L"tsSQL", L"tsSQLInstall", L"tsZaloha",
    L"tsCopyFiles", L"tsUkonceni", L"tsObnova", L"tsSQLNet", L"tsVolbaSW",
};
// Indexed by the value HeaderPageFor returns, so the order here belongs to that function's result.
constexpr const wchar_t* kHeaderPageNames[] = {L"tsLogov2", L"tsLogov3", L"tsLogoV3Fenna"};

// The primary monitor's area without the taskbar, in screen pixels.
RECT WorkArea()
{
    RECT workArea{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0);
    return workArea;
}
}

TFInstall::TFInstall(TWizardHooks hooks, std::vector<std::wstring> arguments)
    : TForm(L"TFInstall", TBorderStyle::Single), hooks_(std::move(hooks)), arguments_(std::move(arguments))
{
    LogProcedure log(L"FormCreate");
    SetCaption(L"Instalace software NORVIK");
    SetMinimizeBox(true);
    SetKeyPreview(true);
    SetFont(TFont(L"Tahoma", 11));
    SetClientSize(kDesignClientWidth, kDesignClientHeight);
    // StyleControls and WireHandlers find the controls by name, so the set has to exist before
    // either runs.
    controls_ = std::make_unique<TControlSet>(*this, WizardRows());
    StyleControls();
    WireHandlers();

    InstalovatJenRozdilneSoubory = false;
    VypnoutBackup = false;
    UkonceniInstall = false;
    // The hook is optional. It runs after the three flags above are cleared, so values it gives
    // them survive, whereas AdrInstall, UpdateNVPR, idxVerzeSW, BackupNorvik and ObnovaPrevNorvik
    // are still overwritten below.
    if (hooks_.ElevatedRequest) hooks_.ElevatedRequest(*this);
    // At a scaling that makes it wider than the screen, the window takes the screen's width.
    const RECT workArea = WorkArea();
    SetOuterSize(std::min<int>(OuterSize().cx, workArea.right - workArea.left),
                 WizardWindowHeight(workArea.bottom - workArea.top, int(Dpi())));
    // Centring depends on the final outer size, so it follows the resizing.
    CenterOnScreen();
    UpdateNVPR = false;
    idxVerzeSW = -1;
    SetHeaderInfo(L"");
    AdrInstall = L"C:\\Norvik";
    // The empty set hides the whole button bar. The call also processes pending messages, so the
    // controls must be complete and wired by now.
    VisibleButton({});
    Control<TCheckBox>(L"chkStartMenu").SetChecked(true);
    Control<TCheckBox>(L"chkPlocha").SetChecked(true);
    BackupNorvik.clear();
    DetectMSSQLLocal();
    ObnovaPrevNorvik = false;
    // UpdateNVPR is still false here, and the target folder is chosen with that value even if the
    // arguments turn this into an update run one step later.
    if (SetupDat && SetupDat->LoadedSetupDat) ApplySetupDat(true);
    // Without arguments the wizard starts at the language page; in an update run the constructor
    // activates no page.
    if (!DetectUpdateMode()) ActivatePage(tsJazyk);
}

TFInstall::~TFInstall()
{
    if (!InstallLog) return;
    try {
        { LogProcedure log(L"FormDestroy"); }
        // The LogProcedure above has already been destroyed, so whatever it writes on leaving its
        // scope is part of what is saved.
        InstallLog->Save();
    } catch (...) {
        // A destructor has nobody to report to; the start-up saves the log once more at its end.
    }
}

void TFInstall::OnShow()
{
    LogProcedure log(L"FormShow");
}

TWizardPage TFInstall::ActivePage() const
{
    const TTabSheet* active = Control<TPageControl>(L"pgcInstall").ActivePage();
    for (int page = 0; page < WizardPageCount; ++page)
        if (active && active->Name() == kPageNames[page]) return TWizardPage(page);
    // With no active sheet, or one whose name is not in kPageNames, the language page is reported.
    return tsJazyk;
}

TTabSheet& TFInstall::Page(TWizardPage page) const
{
    return Control<TTabSheet>(kPageNames[page]);
}

void TFInstall::ActivatePage(TWizardPage page)
{
    FitPages(page);
    // A page that scrolls starts at its top.
    if (page != ActivePage()) Control<TScrollBox>(L"sbInstall").ScrollTo(0);
    // The switch comes last: the comparison above still needs the old page, and the new one is
    // already laid out when its show handler runs.
    Control<TPageControl>(L"pgcInstall").SetActivePage(&Page(page));
}

void TFInstall::ShowLogos(bool visible)
{
    for (const wchar_t* logo : {L"Image1", L"imgNvPradel", L"Image3"}) Controls().Get<TControl>(logo).SetVisible(visible);
}

void TFInstall::ShowOnScreen()
{
    if (!IsWindowVisible(Handle())) Show();
    // Paints at once instead of waiting for the message loop, so the window is drawn even if a
    // long step follows.
    UpdateWindow(Handle());
}

void TFInstall::StyleControls()
{
    // The rows can name controls of different classes, so the font is set through their common
    // base.
    for (const TFontRow& row : WizardFonts()) Controls().Get<TControl>(row.control).SetFont(row.font);
    Control<TPanel>(L"shpOvladaniLine").SetColor(RGB(200, 200, 200));
    Control<TEdit>(L"edDir").SetText(L"C:\\Norvik");
    Control<TButton>(L"ColorButton2").SetCaption(L"...");
    Control<TButton>(L"btnUpdate").SetCaption(L"Update");
    Control<TButton>(L"btnNext").SetCaption(L"Další");
    Control<TButton>(L"btnStopDownload").SetCaption(L"Přerušit stahování");
    Control<TButton>(L"btnInstallMSSQL").SetVisible(false);
    Control<TPanel>(L"PnlDownLoad").SetVisible(false);
    Control<TPanel>(L"pnlRecovResult").SetVisible(false);
    Control<TLabel>(L"lblObrazovkaInfov2").SetLayout(TTextLayout::Center);
    for (const wchar_t* title : {L"lblObrazovkaInfov3", L"lblObrazovkaInfov3Fenna"}) {
        Control<TLabel>(title).SetRightAligned();
        Control<TLabel>(title).SetLayout(TTextLayout::Center);
    }
    // The texts of the pages wrap when a language or a narrower window needs it, and their labels grow.
    for (const TControlRow& row : WizardRows())
        if (row.kind == TControlKind::Label && row.align == TAlign::None) Control<TLabel>(row.name).SetWordWrap(true);
    Control<TMemo>(L"Memo1").SetReadOnly(true);
    Control<TCheckBox>(L"chkRunNorvik").SetChecked(true);
    Control<TRadioGroup>(L"rgbJazyk").SetItems(
        {LanguageRadioItems()[0], LanguageRadioItems()[1], LanguageRadioItems()[2], LanguageRadioItems()[3]});
    // A starting choice only; ApplySetupDat replaces it when it is called with the language.
    Control<TRadioGroup>(L"rgbJazyk").SetItemIndex(0);
    Control<TLabel>(L"lblDBName").SetFocusControl(Control<TEdit>(L"edDBName"));
    Control<TLabel>(L"lblNameDBNet").SetFocusControl(Control<TEdit>(L"edtNetDBName"));
    Control<TLabel>(L"lblInstallDirectory").SetFocusControl(Control<TEdit>(L"edDir"));
    Control<TLabel>(L"lblLocalMSSQL").SetFocusControl(Control<TComboBox>(L"cmbSQLServers"));
    Control<TLabel>(L"labTSQLNetFind").SetFocusControl(Control<TComboBox>(L"cmbMSSQLNetList"));
    Control<TLabel>(L"lblInstanceMSSQL").SetFocusControl(Control<TComboBox>(L"cmbMSSQLInstallINI"));
    LoadLogos();
    FillContacts();
}

// The logos are pictures of the program's resources; without them (a test
// program) the header keeps its title.
void TFInstall::LoadLogos()
{
    // A shared system cursor, which must not be destroyed; the three images can use the same
    // handle.
    const HCURSOR hand = LoadCursorW(nullptr, IDC_HAND);
    const std::pair<const wchar_t*, const wchar_t*> logos[] = {
        {L"Image1", L"LOGOV2"}, {L"imgNvPradel", L"LOGOV3"}, {L"Image3", L"LOGOV3FENNA"}};
    for (const auto& [name, resource] : logos) {
        auto& image = Control<TImage>(name);
        // Resource type 2 is RT_BITMAP. A picture that is not found is skipped, but its image
        // still gets the cursor and the click handler.
        if (FindResourceW(GetModuleHandleW(nullptr), resource, MAKEINTRESOURCEW(2))) image.LoadBitmapResource(resource);
        image.SetCursor(hand);
        image.OnClick = [this] { OpenMakerWebSite(); };
    }
}

// Runs after StyleControls, so the texts and selections set there meet no handler yet, while those
// set later by ApplySetupDat and DetectUpdateMode meet the attached ones.
void TFInstall::WireHandlers()
{
    OnKeyDown = [this](WORD& key, TShiftState shift) { FormKeyDown(key, shift); };
    const std::pair<TWizardPage, void (TFInstall::*)()> shows[] = {
        {tsJazyk, &TFInstall::tsJazykShow},         {tsLicence, &TFInstall::tsLicenceShow},
        {tsSQLVolba, &TFInstall::tsSQLVolbaShow},   {tsSQL, &TFInstall::tsSQLShow},
        {tsSQLInstall, &TFInstall::tsSQLInstallShow}, {tsZaloha, &TFInstall::tsZalohaShow},
        {tsCopyFiles, &TFInstall::tsCopyFilesShow}, {tsUkonceni, &TFInstall::tsUkonceniShow},
        {tsObnova, &TFInstall::tsObnovaShow},       {tsSQLNet, &TFInstall::tsSQLNetShow},
        {tsVolbaSW, &TFInstall::tsVolbaSWShow},
    };
    // The member pointer is captured by copy because the table ends with this method. A new page
    // needs a row in the table, or its show handler is not attached.
    for (const auto& [page, show] : shows) Page(page).OnShow = [this, show] { (this->*show)(); };

    Control<TButton>(L"btnNext").OnClick = [this] { btnNextClick(); };
    // Update and Next share one handler, so a change to btnNextClick affects both buttons.
    Control<TButton>(L"btnUpdate").OnClick = [this] { btnNextClick(); };
    Control<TButton>(L"btnPrevious").OnClick = [this] { btnPreviousClick(); };
    Control<TButton>(L"btnBack").OnClick = [this] { btnBackClick(); };
    Control<TButton>(L"btnStop").OnClick = [this] { btnStopClick(); };
    Control<TButton>(L"btnStopDownload").OnClick = [this] { btnStopDownloadClick(); };
    Control<TButton>(L"btnInstalovat").OnClick = [this] { btnInstalovatClick(); };
    Control<TButton>(L"ColorButton2").OnClick = [this] { Button2Click(); };
    Control<TButton>(L"btnZnovuNacist").OnClick = [this] { btnZnovuNacistClick(); };
    Control<TEdit>(L"edDir").OnChange = [this] { edtDir1Change(); };
    Control<TRadioGroup>(L"rgbJazyk").OnClick = [this] { rgbJazykClick(); };
    // The three choices share a handler that is not told which one was clicked; it has to read the
    // state of the controls.
    for (const wchar_t* choice : {L"rbExistMSSQL", L"rbNewMSSQL", L"rbNetMSSQL"})
        Control<TRadioButton>(choice).OnClick = [this] { rbExistMSSQLClick(); };
    Control<TRadioGroup>(L"rgVolbaDB").OnClick = [this] { rgVolbaDBClick(); };
    Control<TRadioGroup>(L"rgVolbaDBNet").OnClick = [this] { rgVolbaDBNetClick(); };
    Control<TComboBox>(L"cmbSQLServers").OnChange = [this] { cmbSQLServersChange(); };
    Control<TComboBox>(L"cmbMSSQLNetList").OnChange = [this] { cmbMSSQLNetListChange(); };
}

void TFInstall::SetInstallType(TTypeInstall installType)
{
    // The type is stored even without setup data; only the header needs the product version. When
    // HeaderPageFor gives no page, the current header stays.
    FInstallType = installType;
    if (!SetupDat) return;
    if (auto header = HeaderPageFor(installType, SetupDat->VersionProd))
        Control<TPageControl>(L"pgcLogo").SetActivePage(&Control<TTabSheet>(kHeaderPageNames[*header]));
}

// The caller must make sure that SetupDat exists, as the constructor does. Without withLanguage
// the language chosen so far is kept. The result is true on every return.
bool TFInstall::ApplySetupDat(bool withLanguage)
{
    const DWORD alter = SetupDat->InstallPathAlter.empty() ? INVALID_FILE_ATTRIBUTES
                                                           : GetFileAttributesW(SetupDat->InstallPathAlter.c_str());
    // INVALID_FILE_ATTRIBUTES has all bits set, the directory bit included, so a missing path
    // would pass for a folder without the first test.
    const bool alterExists = alter != INVALID_FILE_ATTRIBUTES && (alter & FILE_ATTRIBUTE_DIRECTORY);
    if (auto target = TargetFolderFromSetupDat(SetupDat->InstallPathAlter, alterExists, SetupDat->InstallPath,
                                               UpdateNVPR)) {
        // With no target from the setup data, both AdrInstall and the edit keep their values. With
        // one, AdrInstall changes even when the edit is not to show it.
        AdrInstall = target->adrInstall;
        if (target->showInEdDir) Control<TEdit>(L"edDir").SetText(target->adrInstall);
    }
    if (withLanguage) {
        const TLanguageChoice choice = LanguageFromSetupDat(SetupDat->InstallLang);
        Control<TRadioGroup>(L"rgbJazyk").SetItemIndex(choice.radioItem);
        SetLanguage(choice.language);
    }
    SetInstallType(InstallTypeFromSetupDat(SetupDat->OnlyVersion, SetupDat->TypInst));
    return true;
}

bool TFInstall::DetectUpdateMode()
{
    // The leading :: reaches the free function; inside the class the plain name finds this method.
    auto mode = ::DetectUpdateMode(arguments_);
    if (!mode) return false;
    Control<TEdit>(L"edDir").SetText(mode->adrInstall);
    // Assigned after the edit's text, so the folder from the argument stands whatever the edit's
    // change handler does with AdrInstall.
    AdrInstall = mode->adrInstall;
    UpdateNVPR = true;
    SetOfInstallTypeFiles = mode->setOfInstallTypeFiles;
    return true;
}

void TFInstall::ZpracujParametry()
{
    const TUpdateSwitches switches = ::ZpracujParametry(arguments_);
    // A switch can only turn a flag on: one that is already true stays true when the arguments
    // lack "-u" or "-b".
    InstalovatJenRozdilneSoubory = InstalovatJenRozdilneSoubory || switches.instalovatJenRozdilneSoubory;
    VypnoutBackup = VypnoutBackup || switches.vypnoutBackup;
}
