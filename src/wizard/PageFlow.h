#pragma once
#include "setupdat/TypeInstall.h"
#include "wizard/WizardPage.h"

#include <cstdint>
#include <optional>

// The radio buttons of tsSQLVolba.
enum class TSqlChoice { None, ExistingLocal, NewServer, Network };  // rbExistMSSQL, rbNewMSSQL, rbNetMSSQL

// The step a Next handler runs before the move is decided; its outcome goes
// into TWizardState.
enum class TNextStep {
    None,
    LoadVariant,            // tsVolbaSW with an item selected: download and load its description
    CheckFolder,            // tsLicence: ShowButtons (tsLicence, 0), then KontrolaAdresare
    InstallSqlServer,       // tsSQLInstall: InstallMSSQL of the variant (and its Management Studio)
    CommitDatabase,         // tsSQL: the database choice
    CommitNetworkDatabase,  // tsSQLNet: the network database choice
};

// What the form knows when a button of the bar is pressed.
struct TWizardState {
    bool catalogueDownloaded = false;  // DatsIniPath is not empty
    int languageItem = -1;             // selected item of rgbJazyk; -1 for none
    bool variantSelected = false;      // an item of rgVerzeSW is selected
    TTypeInstall installType = tiFenna;
    bool updateVerion = false;
    bool updateNVPR = false;
    TSqlChoice sqlChoice = TSqlChoice::None;
    // Outcomes of the step of TNextStep, for the page that ran it.
    bool variantLoaded = false;
    bool folderAccepted = false;
    bool sqlServerInstalled = false;
    bool databaseAccepted = false;
};

// What a button handler does after its step; an empty move leaves the page.
struct TPageMove {
    std::optional<TWizardPage> page;                   // the page to make active
    std::optional<std::uint8_t> language;              // SetLanguage with this index
    std::optional<TTypeInstallSet> setOfInstallTypeFiles;
    std::optional<bool> stopRequested;
    const wchar_t* logEntry = nullptr;                 // a plain entry of the installation log
    bool runInstall = false;                           // RunInstall
    bool finishInstallation = false;                   // shortcuts, launch and end of the application
    bool ukonceniInstall = false;                      // UkonceniInstall := true
    bool closeWindow = false;
};

TNextStep NextStep(TWizardPage page, const TWizardState& state);
TPageMove NextMove(TWizardPage page, const TWizardState& state);      // btnNextClick (and btnUpdate)
TPageMove PreviousMove(TWizardPage page, const TWizardState& state);  // btnPreviousClick
TPageMove BackMove(TWizardPage page, const TWizardState& state);      // btnBackClick

// The language page's item as a language index; none for no selection.
std::optional<std::uint8_t> LanguageForRadioItem(int item);
