/*
 * Loads a setup description, prints it and tries out the packages it names: obtain the file,
 * compare its SHA-256 where one is needed, then read the archive whole. CheckSetup decides where
 * packages are looked for and hands that to TPackageCheck, which remembers what it fetched by
 * archive name. Problems are printed where they are found and travel back only as a bool, so one
 * bad package does not keep the next from being checked. The description has to load first,
 * because the package password and, without a given source, the places to look come from it.
 */
#include "CheckSetup.h"

#include "Console.h"
#include "DescriptionFile.h"
#include "DescriptionListing.h"
#include "PackageReader.h"
#include "ToolError.h"
#include "ToolHooks.h"
#include "ZipArchive.h"

#include "setupdat/FileSources.h"
#include "setupdat/Minisign.h"
#include "setupdat/LocalFile.h"
#include "setupdat/NativePath.h"
#include "setupdat/PackageDigest.h"
#include "setupdat/ScratchFolder.h"
#include "setupdat/UrlRules.h"
#include "setupdat/ZipFileCFG.h"

#include <algorithm>
#include <map>

namespace {
std::string Counted(std::uint64_t count, const std::string& noun)
{
    // Fits only nouns with a plain "s" plural: 1 gives "1 file", while 0 gives "0 files".
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

std::string SourceText(const std::wstring& source)
{
    if (source.empty()) return "(none)";
    if (IsValidUrl(source)) return Printable(source) + " (web address)";
    return Printable(source) + " (folder)";
}

// A failed download of the package, on one line: where from, and the cause.
std::string DownloadFailure(const std::wstring& address, const std::wstring& cause)
{
    std::wstring text = address + L": " + cause;
    // A cause may span several lines, but a problem must stay on one. CR and LF are replaced
    // singly, so "a\r\nb" comes out with two spaces between a and b.
    for (wchar_t& c : text)
        if (c == L'\n' || c == L'\r') c = L' ';
    return Printable(text);
}

// One object serves one run of the check: FFetched and FHashed gather over all calls of Check, and
// Hashed means something only after the last of them.
class TPackageCheck {
public:
    TPackageCheck(const TFileSources& sources, const TSetupDatHooks& hooks, std::string password,
                  std::string notFound, bool signedDescription)
        : FSources(sources), FHooks(hooks), FPassword(std::move(password)), FNotFound(std::move(notFound)),
          FSigned(signedDescription)
    {
    }

    // The package as the installer would fetch and check it; the file of
    // packages that share a name is fetched and read once.
    bool Check(const TZipFileCFG& package)
    {
        const std::wstring fileName = PackageArchiveName(package);
        const auto fetched = FFetched.find(fileName);
        if (fetched == FFetched.end()) {
            std::optional<std::wstring> path = Fetch(fileName);
            // Stored even when nothing was obtained, so a missing file is reported once; further
            // entries with that name fail without fetching or printing again.
            FFetched.emplace(fileName, path);
            // The hash is compared before the archive is opened, and a mismatch ends the check
            // there.
            return path && HasStatedHash(package, *path) && ReadsWhole(fileName, *path, package.DirInstall.empty());
        }
        // Compared again for each entry, because whether a digest is needed and which one is
        // stated depend on the entry, not just on the file.
        return fetched->second && HasStatedHash(package, *fetched->second);
    }

    bool Hashed() const { return FHashed; }

private:
    bool HasStatedHash(const TZipFileCFG& package, const std::wstring& path)
    {
        if (!PackageNeedsDigest(package, FSigned)) return true;
        // Set before hashing, so it tells that a hash was called for, not that it matched.
        // CheckSetup asks for it only when no package failed.
        FHashed = true;
        const std::optional<std::string> actual = FileSha256(path);
        // A file that cannot be hashed is a problem as well, so a package that needs a digest does
        // not pass without one.
        const std::optional<std::string> problem =
            actual ? PackageDigestProblem(package, FSigned, *actual) : "cannot read it to hash it";
        if (!problem) return true;
        PrintProblem("package " + Printable(PackageArchiveName(package)) + ": not the maker's: " + *problem);
        return false;
    }

    std::optional<std::wstring> Fetch(const std::wstring& fileName)
    {
        const std::string name = Printable(fileName);
        std::wstring path;
        const TOutcome obtained = ObtainFile(fileName, path, false, FSources, FHooks, {});
        if (!obtained) {
            // The address is worked out only to choose and word the message. A stated cause means
            // a failed download. No cause, with a web server whose joined address fails
            // IsValidUrl, means the address itself was not accepted. Anything else is a file that
            // was not found, and FNotFound tells where it was looked for.
            const std::wstring address = NormaliseAddress(WebSourceAddress(FSources.InstallServer, fileName));
            if (!obtained.Cause.empty())
                PrintProblem("package " + name + ": cannot download " + DownloadFailure(address, obtained.Cause));
            else if (IsValidUrl(FSources.InstallServer) && !IsValidUrl(address))
                PrintProblem("package " + name + ": cannot download " + Printable(address) +
                             ": the installer does not take it for a web address");
            else
                PrintProblem("missing package " + name + ": " + FNotFound);
            return std::nullopt;
        }
        return path;
    }

    // intoTarget: the package goes into the target folder itself, where the
    // installer's own folders are.
    bool ReadsWhole(const std::wstring& fileName, const std::wstring& path, bool intoTarget)
    {
        const std::string name = Printable(fileName);
        try {
            const TPackageSummary summary = ReadWholePackage(path, FPassword, ToolOemCodePage());
            if (intoTarget && !summary.InstallerFolderEntries.empty()) {
                // Each offending entry gets its own line before the package fails, so one run
                // shows them all.
                for (const std::string& entry : summary.InstallerFolderEntries)
                    PrintProblem("package " + name + ": " + entry +
                                 ": in the installer's own folder, which the installer refuses");
                return false;
            }
            PrintLine("  OK  " + name + ": " + Counted(summary.Files, "file") + ", " +
                      Counted(summary.Folders, "folder") + ", " + Counted(summary.Bytes, "byte") + " unpacked (" +
                      Utf8Path(path) + ")");
            for (const std::string& reading : summary.NameReadings) PrintLine("      " + reading);
            return true;
        } catch (const TZipError& error) {
            // A password that was not supplied is reported like a wrong one; other libzip errors
            // count as damage. This handler stands before the general one, which has no ZipCode to
            // tell them apart.
            const bool wrongPassword = error.ZipCode == ZIP_ER_WRONGPASSWD || error.ZipCode == ZIP_ER_NOPASSWD;
            PrintProblem("package " + name + (wrongPassword ? ": wrong password: " : ": damaged archive: ") +
                         error.what());
        } catch (const std::exception& error) {
            PrintProblem("package " + name + ": unreadable: " + error.what());
        }
        return false;
    }

    // Held by reference, so the sources and hooks must outlive this object; CheckSetup declares
    // both before it.
    const TFileSources& FSources;
    const TSetupDatHooks& FHooks;
    std::string FPassword;
    std::string FNotFound;
    bool FSigned;
    bool FHashed = false;
    std::map<std::wstring, std::optional<std::wstring>> FFetched;  // nothing: not obtained
};
}

int CheckSetup(const std::wstring& setupDatPath, const std::optional<std::wstring>& source,
               const TPasswordCodePage& codePage, const std::string& makerPublicKey)
{
    TSetupDat description;
    try {
        description = LoadDescriptionFile(setupDatPath, makerPublicKey);
    } catch (const TToolError& error) {
        // Only TToolError is handled here. Other exceptions rise to RunNorvikPack, which prints
        // them and also returns 1.
        PrintProblem(error.what());
        return 1;
    }
    PrintDescription(setupDatPath, description);
    if (description.Signed)
        PrintLine("Signed by the maker's key " + KeyIdText(ParseMinisignPublicKey(makerPublicKey)->keyId));
    else
        PrintLine("Not checked for a signature: no maker key");

    TScratchFolder scratch("NorvikPack-");
    TFileSources sources;
    std::wstring programFolder;
    std::string notFound;
    if (source) {
        // An empty folder in place of the local one, so that only the given source counts.
        programFolder = scratch.SubFolder(L"local");
        sources.InstallServer = *source;
        PrintLine("Packages from " + SourceText(*source) + ":");
        notFound = "not in " + SourceText(*source);
    } else {
        programFolder = FolderOfFile(setupDatPath);
        // Filled by position, so the order here must follow the fields of TFileSources.
        sources = {description.LocalPath, description.InstallServer, description.MSSQLInstall};
        const std::string local = Printable(description.LocalPath.empty() ? programFolder : description.LocalPath);
        const std::string server = "InstallServer " + SourceText(description.InstallServer);
        PrintLine("Packages, looked for as the installer does: in " + local + ", then at " + server + ":");
        notFound = "neither in " + local + " nor at " + server;
    }
    // Built only now because programFolder differs between the two branches above.
    const TSetupDatHooks hooks = ToolHooks(scratch.SubFolder(L"downloads"), programFolder);
    TPackageCheck check(sources, hooks, PasswordBytes(description.ZipPassword, codePage), notFound,
                        description.Signed);

    std::map<std::wstring, bool> fine;  // by package file
    for (const TZipFileCFG& package : description.ZipFiles) {
        // Called before the map is touched, so an entry is checked even when an earlier one with
        // the same file has failed.
        const bool checked = check.Check(package);
        // emplace leaves an existing value alone, so results for a repeated file are joined with
        // "and": true followed by false leaves false. The const covers the iterator, not the bool
        // it points to.
        const auto [file, first] = fine.emplace(PackageArchiveName(package), checked);
        if (!first) file->second = file->second && checked;
    }
    const auto problems = std::count_if(fine.begin(), fine.end(), [](const auto& file) { return !file.second; });

    // Both numbers count files, not entries: five entries over four files, one of them bad, give
    // "1 of 4". A description without packages has no problems and returns 0.
    if (problems == 0) {
        PrintLine("check: all " + std::to_string(fine.size()) +
                  " packages are there and open with the package password");
        if (check.Hashed()) PrintLine("check: every package has the SHA-256 that the description states");
        return 0;
    }
    PrintProblem("check: " + std::to_string(problems) + " of " + std::to_string(fine.size()) +
                 " packages have problems");
    return 1;
}
