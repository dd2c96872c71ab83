#include "PackPackage.h"

#include "Console.h"
#include "DescriptionFile.h"
#include "EncryptedEntries.h"
#include "FolderContents.h"
#include "ToolError.h"

#include "base/UnicodeConvert.h"
#include "setupdat/NativePath.h"
#include "setupdat/RelativePath.h"

#include <algorithm>

namespace {
// An installed folder holds the installer's journal and backups, and a maker
// may pack one as it is: the installer would refuse the package's entries
// there, so they are left out, and the maker is told which folders went.
std::vector<std::string> LeaveOutInstallerFolders(std::vector<TFolderItem>& items)
{
    std::vector<std::string> leftOut;
    std::erase_if(items, [&](const TFolderItem& item) {
        if (!IsInInstallerFolder(WideFromUtf8(item.EntryName))) return false;
        const std::string top = item.EntryName.substr(0, item.EntryName.find('/'));
        if (std::find(leftOut.begin(), leftOut.end(), top) == leftOut.end()) leftOut.push_back(top);
        return true;
    });
    return leftOut;
}
}

int PackPackage(const std::wstring& folder, const std::wstring& packagePath, const std::wstring& setupDatPath,
                const TPasswordCodePage& codePage)
{
    // Only the password is taken from it, so whoever signed it does not matter.
    const TSetupDat description = LoadDescriptionFile(setupDatPath, std::string(NoMakerKey));
    if (description.ZipPassword.empty())
        throw TToolError(Utf8Path(setupDatPath) + ": the description gives no package password");
    const std::string password = PasswordBytes(description.ZipPassword, codePage);

    std::vector<TFolderItem> items = FolderContents(folder, packagePath);
    for (const std::string& leftOut : LeaveOutInstallerFolders(items))
        PrintLine("pack-package: " + leftOut + " left out: the installer keeps its own files there and refuses a "
                  "package's");
    const auto files =
        std::count_if(items.begin(), items.end(), [](const TFolderItem& item) { return !item.IsFolder; });
    // libzip does not write an archive without entries, and a package without files installs nothing.
    if (files == 0) throw TToolError(Utf8Path(folder) + ": no files to pack");

    RequireAesSupport();
    TZipArchive package(packagePath, TZipArchive::TMode::CreateNew);
    for (const TFolderItem& item : items) {
        if (item.IsFolder)
            AddFolder(package, item.EntryName);
        else
            AddEncryptedFile(package, item.EntryName, item.Path, password);
    }
    package.Close();

    const std::size_t folders = items.size() - std::size_t(files);
    PrintLine("pack-package: " + Utf8Path(packagePath) + " written: " + std::to_string(files) +
              (files == 1 ? " file, " : " files, ") + std::to_string(folders) +
              (folders == 1 ? " folder, AES-256" : " folders, AES-256"));
    return 0;
}
