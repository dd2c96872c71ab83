/*
 * Turns the password-protected description into the values of TSetupDat. ReadSetupDat empties the
 * object, takes the XML bytes out of the container, has CheckSignature judge them, and only then
 * lets ReadDescription parse them, so a bad signature stops the load before any value is read. The
 * helpers throw on what they refuse; ReadSetupDat turns the exception into a failure carrying its
 * text. Since values read before a failure stay, callers must go by the outcome or LoadedSetupDat,
 * which is set last.
 */
#include "setupdat/SetupDat.h"

#include "base/AsciiText.h"
#include "base/BuildSettings.h"
#include "base/UnicodeConvert.h"
#include "setupdat/ContainerReader.h"
#include "setupdat/LocalFile.h"
#include "setupdat/Minisign.h"
#include "setupdat/RelativePath.h"
#include "setupdat/ValueRules.h"
#include "setupdat/XmlDocument.h"

#include <stdexcept>

namespace {
const char* const DescriptionEntry = "setup.dat";

// The result refers into the parent and is valid only as long as the parent's tree is.
const TXmlElement& RequiredChild(const TXmlElement& parent, const char* name)
{
    const TXmlElement* child = parent.FindChild(name);
    if (!child) throw std::runtime_error(std::string("element ") + name + " not found in the description");
    return *child;
}

// Blank text counts as 0; anything else has to get through StrictInteger32.
std::int32_t TypInstalaceValue(const std::wstring& text)
{
    std::wstring trimmed = TrimBlanksAndControls(text);
    return StrictInteger32(trimmed.empty() ? L"0" : trimmed);
}

// Refused here rather than at the copy, so that no file of the description is
// written before the maker hears of it; kept normalised, so that the copy and
// the journal see one spelling of it.
std::wstring PackageFolderValue(const TZipFileCFG& package, const std::wstring& text)
{
    // Uses the package's file name, so ReadZipFileCFG must fill in FileName before it asks for the
    // folder.
    const std::string refused = "DirInstall of package " + Utf8FromWide(package.FileName) + " (" +
                                Utf8FromWide(text) + ")";
    const std::optional<std::wstring> folder = NormalizedDirInstall(text);
    if (!folder) throw std::runtime_error(refused + " is not a folder inside the target folder");
    // Tested on the normalised folder: in ".\Backup" the first component would be the dot, and the
    // installer's folder would go unnoticed.
    if (IsInInstallerFolder(*folder)) throw std::runtime_error(refused + " is a folder the installer keeps for itself");
    return *folder;
}

void ReadZipFileCFG(const TXmlElement& element, TZipFileCFG& package)
{
    package.FileName = ChildText(element, "FileName");
    package.DirInstall = PackageFolderValue(package, ChildText(element, "DirInstall"));
    try {
        package.TypeInstall = TypeInstallFromInteger(TypInstalaceValue(ChildText(element, "TypInstalace")));
    } catch (const std::invalid_argument& error) {
        // The conversion's own message does not know the package, so its name is put in front;
        // exceptions of other types pass through unchanged.
        throw std::runtime_error("TypInstalace of package " + Utf8FromWide(package.FileName) + ": " + error.what());
    }
    package.Jazyk = TruthValue(ChildText(element, "Jazyk"));
    package.JazykKod = ChildText(element, "JazykKod");
    package.ForOnlyVersion = TruthValue(ChildText(element, "ForOnlyVersion"));
    package.Sha256 = ChildText(element, "Sha256");
}

// Whether the maker's key signed the description: true when it did, false in
// a build without a key; throws with the cause when it did not.
bool CheckSignature(const TSignedEntry& container, const std::string& makerPublicKey)
{
    // A build without a key does not look at the signature, even when the container holds one.
    if (makerPublicKey == NoMakerKey) return false;
    const std::optional<TMinisignPublicKey> key = ParseMinisignPublicKey(makerPublicKey);
    if (!key) throw std::runtime_error("the maker key of this program is not a minisign public key");
    if (!container.signature)
        throw std::runtime_error("the description has no signature (no entry " + SignatureEntryName(DescriptionEntry) +
                                 ")");
    // These are the same bytes that ReadSetupDat later hands to ReadDescription, so what gets
    // parsed is exactly what was signed.
    if (const std::optional<std::string> problem = MinisignProblem(container.bytes, *container.signature, *key))
        throw std::runtime_error("the description's signature: " + *problem);
    return true;
}
}

// The hooks are completed once here, which is why the methods call them without testing whether
// they were given.
TSetupDat::TSetupDat(const TSetupDatHooks& hooks) : FHooks(hooks.Completed()) {}

void TSetupDat::Clear()
{
    LoadedSetupDat = false;
    Signed = false;
    LocalPath.clear();
    ZipPassword.clear();
    MSSQLInstall.clear();
    InstallServer.clear();
    MinDiskFree = 0;
    InstallLang.clear();
    TypInst = 0;
    OnlyVersion = false;
    InstallPath.clear();
    SQLServerName.clear();
    ZipFiles.clear();
}

TOutcome TSetupDat::ReadSetupDat(const std::wstring& FileDat)
{
    // Reset before the file is looked for, so after a missing file the earlier values are still
    // there but no longer count as loaded.
    LoadedSetupDat = false;
    const std::wstring fileName = FileDat.empty() ? JoinPath(FHooks.programFolder(), L"setup.dat") : FileDat;
    if (!FileExists(fileName)) return TOutcome::Failure();

    Clear();
    try {
        const std::string password = Utf8FromWide(BuildSettings::ContainerPassword);
        const TSignedEntry container = ReadSignedContainerEntry(fileName, DescriptionEntry, password);
        // Set before the values are read, so it can be true after a failed load; it says something
        // about the description only together with LoadedSetupDat.
        Signed = CheckSignature(container, FHooks.makerPublicKey);
        ReadDescription(container.bytes);
    } catch (const std::exception& error) {
        // The messages are UTF-8, since the helpers put names into them with Utf8FromWide.
        return TOutcome::Failure(WideFromUtf8(error.what()));
    }
    LoadedSetupDat = true;
    return TOutcome::Success();
}

// Packages are appended, so a direct call without Clear beforehand keeps the earlier ones in front
// of the new.
void TSetupDat::ReadDescription(const std::string& xmlBytes)
{
    // The references main and zipFiles point into this tree, so it has to live until the end of
    // the method.
    TXmlElement root = ParseXmlDocument(xmlBytes, FHooks.decodeText);
    const TVariableLookup& environment = FHooks.environmentVariable;

    const TXmlElement& main = RequiredChild(root, "Main");
    // Percent variables are expanded in LocalPath, MSSQL, InstallDir and InstallDirAlter; the
    // other values are taken without expansion.
    LocalPath = ExpandPercentVariables(ChildText(main, "LocalPath"), environment);
    ZipPassword = UnshiftPassword(ChildText(main, "Password"));
    MSSQLInstall = ExpandPercentVariables(ChildText(main, "MSSQL"), environment);
    InstallServer = ChildText(main, "InstallServer");
    InstallLang = ChildText(main, "InstallLang");
    InstallPath = ExpandPercentVariables(ChildText(main, "InstallDir"), environment);
    InstallPathAlter = ExpandPercentVariables(ChildText(main, "InstallDirAlter"), environment);
    VersionProd = WholeNumber32(ChildText(main, "VersionProd"));
    DBName = ChildText(main, "DBName");
    DBNamePradel = ChildText(main, "DBNamePradel");
    DBNameFenna = ChildText(main, "DBNameFenna");
    // DBName is a public field that other code can overwrite; this private copy keeps the
    // description's value until the next read.
    FDefaultDBName = DBName;
    DefaultDBNamePradel = DBNamePradel;
    TypInst = WholeNumber32(ChildText(main, "TypInst"));
    OnlyVersion = TruthValue(ChildText(main, "OnlyVersion"));
    VerzeExe = ChildText(main, "Version");
    TechSupport = ChildText(main, "TechSupport");
    MinDiskFree = WholeNumber64(ChildText(main, "MinDiskFree"));
    WinVerzeMajor = WholeNumber32(ChildText(main, "WinVerMajor"));
    WinVerzeMinor = WholeNumber32(ChildText(main, "WinVerMinor"));

    // The element must be there, but it may be empty: that gives no packages and no error.
    const TXmlElement& zipFiles = RequiredChild(root, "ZipFiles");
    for (const TXmlElement& child : zipFiles.Children) {
        if (!EqualIgnoringAsciiCase(child.Name, "ZipFile")) continue;
        TZipFileCFG package;
        ReadZipFileCFG(child, package);
        // Added only once it is read in full, so a package refused halfway does not enter the
        // list, while those before it stay.
        ZipFiles.push_back(std::move(package));
    }
}
