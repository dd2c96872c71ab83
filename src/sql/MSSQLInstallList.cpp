/*
 * Reads the installation variants from an INI file and offers them in a combo box. The file is
 * fetched first, its SQL section is split into entries, and OfferedVariants chooses among them for
 * the current Windows, looking up parameters through a callback. The result is kept in
 * ListedVariants, shared by the filling and the choosing function, so the combo box and that
 * vector must change together.
 */
#include "sql/MSSQLInstallList.h"

#include "base/ProcessState.h"
#include "base/text/Messages.h"
#include "log/InstallLog.h"
#include "setupdat/SetupDat.h"
#include "sql/VariantFilter.h"
#include "sql/WindowsArchitecture.h"
#include "ui/ComboBox.h"
#include "ui/Label.h"
#include "wizard/FInstall.h"

#include <windows.h>

#include <vector>

namespace {
// The variants behind the list's entries, index for index; replaced with every reading.
std::vector<TMSSQLini> ListedVariants;

// The whole section as GetPrivateProfileSectionW gives it, grown until it fits.
std::wstring ReadSection(const std::wstring& file, const wchar_t* section)
{
    std::wstring buffer(32 * 1024, L'\0');
    for (;;) {
        const DWORD length = GetPrivateProfileSectionW(section, buffer.data(), DWORD(buffer.size()), file.c_str());
        // A truncated section returns the buffer size less 2: 32766 for 32768 characters, so the
        // buffer doubles to 65536. At 16M characters the growth stops and whatever was read is
        // returned.
        if (length + 2 < buffer.size() || buffer.size() >= 16 * 1024 * 1024) return buffer.substr(0, length);
        buffer.assign(buffer.size() * 2, L'\0');
    }
}

std::wstring ReadValue(const std::wstring& file, const wchar_t* section, const std::wstring& key)
{
    std::wstring buffer(4096, L'\0');
    for (;;) {
        const DWORD length =
            GetPrivateProfileStringW(section, key.c_str(), L"", buffer.data(), DWORD(buffer.size()), file.c_str());
        // For a single value truncation returns the size less 1, so 4095 of 4096 means another try
        // with 8192. Growth ends at 1M characters.
        if (length + 1 < buffer.size() || buffer.size() >= 1024 * 1024) return buffer.substr(0, length);
        buffer.assign(buffer.size() * 2, L'\0');
    }
}

void Repaint(const TControl& control)
{
    if (control.Handle()) UpdateWindow(control.Handle());
}
}

bool GetMSSQLInstallINI(TFInstall& form, const std::wstring& fileName)
{
    LogProcedure log(L"GetMSSQLInstallINI");
    auto& list = form.Controls().Get<TComboBox>(L"cmbMSSQLInstallINI");
    auto& error = form.Controls().Get<TLabel>(L"lblInstanceMSSQLError");
    list.ClearItems();
    // Cleared together with the combo box before the fetch, so after a failure no old variant can
    // be chosen.
    ListedVariants.clear();
    error.SetCaption(L"");
    // Painted at once rather than at the next message, so the old error is gone while the file is
    // fetched.
    Repaint(error);

    std::wstring path;
    if (!SetupDat || !SetupDat->StahniSoubor(fileName, path, nullptr, false, true)) {
        error.SetCaption(Text(msgMssqlIniDownloadFailed));
        return false;
    }
    TOfferedVariants offered = OfferedVariants(
        SectionEntries(ReadSection(path, L"SQL")),
        [&](const std::wstring& key) { return ReadValue(path, L"Params", key); }, CurrentWindows());
    ListedVariants = std::move(offered.Variants);
    // Entries follow the vector's order because ChosenMSSQLVariant uses the selected index
    // directly in it.
    for (const TMSSQLini& variant : ListedVariants) list.AddItem(variant.Nazev);
    if (offered.Selected >= 0) list.SetItemIndex(offered.Selected);
    return true;
}

// The pointer leads into ListedVariants and is valid only until GetMSSQLInstallINI runs again;
// copy the variant to keep it longer.
const TMSSQLini* ChosenMSSQLVariant(const TFInstall& form)
{
    const int index = form.Controls().Get<TComboBox>(L"cmbMSSQLInstallINI").ItemIndex();
    if (index < 0 || size_t(index) >= ListedVariants.size()) return nullptr;
    return &ListedVariants[size_t(index)];
}
