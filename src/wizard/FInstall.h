#pragma once
#include "base/CommandLine.h"
#include "setupdat/TypeInstall.h"
#include "ui/ControlSet.h"
#include "ui/Form.h"
#include "wizard/ButtonBar.h"
#include "wizard/FolderChecks.h"
#include "wizard/PageFlow.h"
#include "wizard/VariantList.h"
#include "wizard/WizardHooks.h"
#include "wizard/WizardPage.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TButton;
class TComboBox;
class TEdit;
class TLabel;
class TPageControl;
class TTabSheet;

// The installer's main window and owner of the state of one installation.
// Its window class "TFInstall" is how a second installer recognises it.
// The form's handlers are spread over one file per page (Page*.cpp) and the
// files of the button bar, the folder checks and the language.
class TFInstall : public TForm {
public:
    // FormCreate, in its fixed order. The arguments are the program's command line
    // without the program: a folder in the first makes an update run.
    explicit TFInstall(TWizardHooks hooks = {}, std::vector<std::wstring> arguments = CommandLineArguments());
    ~TFInstall() override;  // FormDestroy

    const TControlSet& Controls() const { return *controls_; }
    TWizardPage ActivePage() const;
    // The page becomes the active one; its show handler runs when the window is visible.
    void ActivatePage(TWizardPage page);

    TTypeInstall InstallType() const { return FInstallType; }
    void SetInstallType(TTypeInstall installType);
    bool ApplySetupDat(bool withLanguage);
    bool DetectUpdateMode();
    void ZpracujParametry();
    void SetLanguage(std::uint8_t index);
    void Language();
    void SetPageTitle(TWizardPage page);
    void SetHeaderInfo(const std::wstring& text);
    void AktivujControl(TWizardPage page);

    void VisibleButton(TButtonsVisible set);
    // fromPageShow: the show step of tsSQLInstall, which reloads the SQL Server variants.
    void ShowButtons(TWizardPage page, int state, bool fromPageShow = false);
    void UpdateNextButton(TWizardPage page, bool fromPageShow = false);
    void ResizeButtons();

    bool KontrolaCesty();
    bool KontrolaVerze();
    bool KontrolaAdresare();

    TSqlChoice SqlChoice() const;
    bool DetectMSSQLLocal();
    void DetectMSSQLNet();
    void GetMSSQLInstallINI();

    // The state of the installation that the run and the other pages share.
    TTypeInstallSet SetOfInstallTypeFiles;
    std::wstring AdrInstall = L"C:\\Norvik";
    int idxVerzeSW = -1;
    bool InstalovatJenRozdilneSoubory = false;
    bool VypnoutBackup = false;
    bool UkonceniInstall = false;
    bool UpdateVerion = false;
    bool UpdateNVPR = false;
    bool ObnovaPrevNorvik = false;
    std::wstring BackupNorvik;
    // The extraction's target path of the entry at hand and how often it could not be created.
    std::wstring FNameExtract;
    int ErrorCreate = 0;
    TCheckErrors FCheckErrors;
    // Set when the run stopped the product's local service, so that it starts it again.
    bool Zemmet_SluzbaBezela = false;
    bool qServer_SluzbaBezela = false;
    bool Kelso_SluzbaBezela = false;
    // Whether the registered Zemmet service runs from the target folder.
    bool Zemmet_LokalniReg = false;

    // On another monitor's scaling the pages are fitted again.
    void ApplyDpi() override;

protected:
    bool CloseQuery() override;
    void OnShow() override;

private:
    template <typename T>
    T& Control(const wchar_t* name) const { return controls_->Get<T>(name); }
    TTabSheet& Page(TWizardPage page) const;
    TButton& BarButton(TBarButton button) const;
    TWizardState FlowState() const;
    void ApplyMove(const TPageMove& move);
    void ShowOnScreen();
    void ShowLogos(bool visible);
    // Lays every page out in the height the window leaves for it; the page
    // control takes that height, or what `shown` needs when it needs more.
    void FitPages(TWizardPage shown);
    // The page of that name in page order, or -1 for any other control.
    int PageIndex(const std::wstring& name) const;
    // Bounds that the program designs at run time instead of the row's.
    void SetDesignBounds(const wchar_t* control, const TRect& bounds);
    void WireHandlers();
    void StyleControls();
    void LoadLogos();
    void FillContacts();

    void btnNextClick();
    void btnPreviousClick();
    void btnBackClick();
    void btnStopClick();
    void btnStopDownloadClick();
    void btnInstalovatClick();
    void FormKeyDown(WORD& key, TShiftState shift);
    void AddServerName(const wchar_t* listName);
    void OpenMakerWebSite();

    // The page files.
    void tsJazykShow();
    void rgbJazykClick();
    void tsVolbaSWShow();
    bool LoadChosenVariant();
    void tsLicenceShow();
    void edtDir1Change();
    void Button2Click();
    void tsSQLVolbaShow();
    void rbExistMSSQLClick();
    void tsSQLShow();
    void rgVolbaDBClick();
    void cmbSQLServersChange();
    void tsSQLNetShow();
    void btnZnovuNacistClick();
    void rgVolbaDBNetClick();
    void cmbMSSQLNetListChange();
    void tsSQLInstallShow();
    bool InstallSqlServer();
    void tsZalohaShow();
    void tsCopyFilesShow();
    void tsUkonceniShow();
    void FinishInstallation();
    void OpenLink(const std::wstring& target);
    void tsObnovaShow();

    TWizardHooks hooks_;
    std::vector<std::wstring> arguments_;
    std::vector<TVariantItem> variants_;
    std::unique_ptr<TControlSet> controls_;
    std::vector<std::pair<std::wstring, TRect>> designBounds_;
    TTypeInstall FInstallType = tiFenna;
};
