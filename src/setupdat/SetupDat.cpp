#include "setupdat/SetupDat.h"

#include "base/BuildSettings.h"
#include "base/UnicodeConvert.h"
#include "base/text/Messages.h"
#include "setupdat/ContainerReader.h"
#include "setupdat/LocalFile.h"
#include "setupdat/ValueRules.h"
#include "setupdat/XmlDocument.h"

#include <stdexcept>

namespace {
const char* const DescriptionEntry = "setup.dat";

const TXmlElement& RequiredChild(const TXmlElement& parent, const char* name)
{
    const TXmlElement* child = parent.FindChild(name);
    if (!child) throw std::runtime_error(std::string("element ") + name + " not found in the description");
    return *child;
}

std::int32_t TypInstalaceValue(const std::wstring& text)
{
    std::wstring trimmed = TrimBlanksAndControls(text);
    return StrictInteger32(trimmed.empty() ? L"0" : trimmed);
}

void ReadZipFileCFG(const TXmlElement& element, TZipFileCFG& package)
{
    package.FileName = ChildText(element, "FileName");
    package.DirInstall = ChildText(element, "DirInstall");
    try {
        package.TypeInstall = TypeInstallFromInteger(TypInstalaceValue(ChildText(element, "TypInstalace")));
    } catch (const std::invalid_argument& error) {
        throw std::runtime_error("TypInstalace of package " + Utf8FromWide(package.FileName) + ": " + error.what());
    }
    package.Jazyk = TruthValue(ChildText(element, "Jazyk"));
    package.JazykKod = ChildText(element, "JazykKod");
    package.ForOnlyVersion = TruthValue(ChildText(element, "ForOnlyVersion"));
}
}

TSetupDat::TSetupDat(TSetupDatHooks hooks) : Hooks(std::move(hooks))
{
    Clear();
    LoadSetupDat();
}

void TSetupDat::Clear()
{
    LoadedSetupDat = false;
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

bool TSetupDat::LoadSetupDat(const std::wstring& FileDat)
{
    LoadedSetupDat = false;
    std::wstring fileName = FileDat;
    if (fileName.empty()) {
        std::wstring programFolder = Hooks.programFolder ? Hooks.programFolder() : std::wstring();
        fileName = programFolder.empty() ? L"setup.dat" : JoinPath(programFolder, L"setup.dat");
    }
    if (!FileExists(fileName)) return false;

    Clear();
    try {
        std::string password = Utf8FromWide(BuildSettings::ContainerPassword);
        ReadDescription(ReadContainerEntry(fileName, DescriptionEntry, password));
    } catch (const std::exception& error) {
        if (Hooks.showError) Hooks.showError(txtSetupDatReadError);
        if (Hooks.logError) Hooks.logError(WideFromUtf8(error.what()));
        return false;
    }
    LoadedSetupDat = true;
    return true;
}

void TSetupDat::ReadDescription(const std::string& xmlBytes)
{
    TXmlElement root = ParseXmlDocument(xmlBytes);
    TVariableLookup environment = [this](const std::wstring& name) {
        return Hooks.environmentVariable ? Hooks.environmentVariable(name) : std::wstring();
    };

    const TXmlElement& main = RequiredChild(root, "Main");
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
    FDefaultDBName = DBName;
    DefaultDBNamePradel = DBNamePradel;
    TypInst = WholeNumber32(ChildText(main, "TypInst"));
    OnlyVersion = TruthValue(ChildText(main, "OnlyVersion"));
    VerzeExe = ChildText(main, "Version");
    TechSupport = ChildText(main, "TechSupport");
    MinDiskFree = WholeNumber64(ChildText(main, "MinDiskFree"));
    WinVerzeMajor = WholeNumber32(ChildText(main, "WinVerMajor"));
    WinVerzeMinor = WholeNumber32(ChildText(main, "WinVerMinor"));

    const TXmlElement& zipFiles = RequiredChild(root, "ZipFiles");
    for (const TXmlElement& child : zipFiles.Children) {
        if (!SameNameIgnoringCase(child.Name, "ZipFile")) continue;
        TZipFileCFG package;
        ReadZipFileCFG(child, package);
        ZipFiles.push_back(std::move(package));
    }
}
