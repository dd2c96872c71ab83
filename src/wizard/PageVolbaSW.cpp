// The product-variant page: with a catalogue instead of setup.dat, the user
// picks the product whose description is then downloaded and loaded.
#include "base/ProcessState.h"
#include "log/InstallLog.h"
#include "setupdat/DatsIni.h"
#include "setupdat/SetupDat.h"
#include "ui/MessageDlg.h"
#include "ui/RadioGroup.h"
#include "wizard/FInstall.h"
#include "wizard/WizardRows.h"

#include <algorithm>

namespace {
const TControlRow rows[] = {
    {L"rgVerzeSW", TControlKind::RadioGroup, L"tsVolbaSW", {64, 32, 720, 76}, TAlign::None, noCaptionKey},
};

constexpr int kItemHeight = 44;

// The please-wait window closes whichever way the load ends.
struct TWaitWindow {
    TWaitWindow() { ShowWait(Text(msgLoadingSetup), L"", Text(msgInstallation)); }
    ~TWaitWindow() { CloseWait(); }
    TWaitWindow(const TWaitWindow&) = delete;
    TWaitWindow& operator=(const TWaitWindow&) = delete;
};
}

std::span<const TControlRow> tsVolbaSWRows()
{
    return rows;
}

void TFInstall::tsVolbaSWShow()
{
    ShowLogos(false);
    SetPageTitle(tsVolbaSW);
    ShowButtons(tsVolbaSW, 0);

    variants_ = VariantItems(ReadDatsIni(DatsIniPath));
    std::vector<std::wstring> captions;
    for (const TVariantItem& item : variants_) captions.push_back(item.Caption);
    auto& list = Control<TRadioGroup>(L"rgVerzeSW");
    list.SetItems(captions);
    // The group spreads its items over its height: a short catalogue keeps them together.
    const int itemCount = std::max<int>(1, int(captions.size()));
    const TRect designed = tsVolbaSWRows()[0].bounds;
    SetDesignBounds(L"rgVerzeSW", {designed.left, designed.top, designed.right, designed.top + kItemHeight * itemCount});
    FitPages(tsVolbaSW);
    if (auto selected = VariantSelection(idxVerzeSW, int(variants_.size()))) list.SetItemIndex(*selected);
    AktivujControl(tsVolbaSW);
}

bool TFInstall::LoadChosenVariant()
{
    const int chosen = Control<TRadioGroup>(L"rgVerzeSW").ItemIndex();
    if (chosen < 0 || chosen >= int(variants_.size())) return false;
    idxVerzeSW = chosen;

    TWaitWindow wait;
    std::wstring description;
    if (!SetupDat->DownloadFile(variants_[size_t(chosen)].Data.Value, description, nullptr, false)) {
        ShowError(Text(msgProductSetupLoadFailed));
        return false;
    }
    // A damaged description is read into a copy, so that the one in use stays whole.
    TSetupDat candidate = *SetupDat;
    if (!candidate.LoadSetupDat(description)) {
        ShowError(Text(msgSetupLoadFailed));
        return false;
    }
    *SetupDat = std::move(candidate);
    ApplySetupDat(false);
    return true;
}
