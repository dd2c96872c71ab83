/*
 * Turns a loaded description into text and supplies the text and hooks that the fixtures compare
 * and load with. A test loads with FixtureHooks, passes the result to DescribeSetupDat and
 * compares it with ExpectedFixtureDescription. The two texts must agree in labels, order and line
 * ends, so a value added to one has to be added to the other.
 */
#include "support/DescribeSetupDat.h"

// Gives one line without its end; DescribeSetupDat adds the line break. Empty values keep their
// label, as in "DirInstall= Jazyk=0", so an empty value can be told from one left out.
std::wstring DescribePackage(const TZipFileCFG& package)
{
    return L"FileName=" + package.FileName + L" TypeInstall=" + std::to_wstring(package.TypeInstall) +
           L" DirInstall=" + package.DirInstall + L" Jazyk=" + std::to_wstring(package.Jazyk) + L" JazykKod=" +
           package.JazykKod + L" ForOnlyVersion=" + std::to_wstring(package.ForOnlyVersion);
}

// DefaultDBName is called as a method and so shows a computed result, while the other values are
// read straight from their fields.
std::wstring DescribeSetupDat(const TSetupDat& d)
{
    std::wstring text = L"LocalPath=" + d.LocalPath + L"\n" +
                        L"ZipPassword=" + d.ZipPassword + L"\n" +
                        L"MSSQLInstall=" + d.MSSQLInstall + L"\n" +
                        L"InstallServer=" + d.InstallServer + L"\n" +
                        L"InstallLang=" + d.InstallLang + L"\n" +
                        L"InstallPath=" + d.InstallPath + L"\n" +
                        L"InstallPathAlter=" + d.InstallPathAlter + L"\n" +
                        L"VersionProd=" + std::to_wstring(d.VersionProd) + L"\n" +
                        L"DBName=" + d.DBName + L"\n" +
                        L"DBNamePradel=" + d.DBNamePradel + L"\n" +
                        L"DBNameFenna=" + d.DBNameFenna + L"\n" +
                        L"DefaultDBName=" + d.DefaultDBName() + L"\n" +
                        L"DefaultDBNamePradel=" + d.DefaultDBNamePradel + L"\n" +
                        L"TypInst=" + std::to_wstring(d.TypInst) + L"\n" +
                        L"OnlyVersion=" + std::to_wstring(d.OnlyVersion) + L"\n" +
                        L"VerzeExe=" + d.VerzeExe + L"\n" +
                        L"TechSupport=" + d.TechSupport + L"\n" +
                        L"MinDiskFree=" + std::to_wstring(d.MinDiskFree) + L"\n" +
                        L"WinVerzeMajor=" + std::to_wstring(d.WinVerzeMajor) + L"\n" +
                        L"WinVerzeMinor=" + std::to_wstring(d.WinVerzeMinor) + L"\n" +
                        L"SQLServerName=" + d.SQLServerName + L"\n";
    // Packages follow in the order of the list, so a changed order or a lost duplicate shows up as
    // a difference too.
    for (const TZipFileCFG& package : d.ZipFiles) text += DescribePackage(package) + L"\n";
    return text;
}

// The default names repeat DBName and DBNamePradel here. Base appears twice among the packages,
// with types 3 and 0, so entries of the same name must not be merged.
std::wstring ExpectedFixtureDescription()
{
    return L"LocalPath=C:\\Program Files\\Balíčky\n"
           L"ZipPassword=ptg\n"
           L"MSSQLInstall=\\\\server\\Instalace\\MSSQL\n"
           L"InstallServer=https://www.norvik.cz/norvik/kt/Instalace/\n"
           L"InstallLang=CZ\n"
           L"InstallPath=C:\\Program Files\\Norvik\n"
           L"InstallPathAlter=C:\\Účetnictví\\Žluťoučký kůň\n"
           L"VersionProd=1\n"
           L"DBName=NorvikÚčetní\n"
           L"DBNamePradel=Pradel_Databáze\n"
           L"DBNameFenna=FennaDB\n"
           L"DefaultDBName=NorvikÚčetní\n"
           L"DefaultDBNamePradel=Pradel_Databáze\n"
           L"TypInst=3\n"
           L"OnlyVersion=1\n"
           L"VerzeExe=3.12.4.0125\n"
           L"TechSupport=podpora@norvik.cz\n"
           L"MinDiskFree=500\n"
           L"WinVerzeMajor=6\n"
           L"WinVerzeMinor=1\n"
           L"SQLServerName=\n"
           L"FileName=Base TypeInstall=3 DirInstall= Jazyk=0 JazykKod= ForOnlyVersion=0\n"
           L"FileName=Čeština_EN.zip TypeInstall=2 DirInstall=Jazyky\\Angličtina Jazyk=1 JazykKod=EN ForOnlyVersion=1\n"
           L"FileName=Base TypeInstall=0 DirInstall= Jazyk=0 JazykKod= ForOnlyVersion=0\n";
}

TSetupDatHooks FixtureHooks()
{
    TSetupDatHooks hooks;
    // These fixtures are about reading containers and documents; signatures have fixtures of their own.
    hooks.makerPublicKey = NoMakerKey;
    // A fixed answer keeps the expected paths the same on every machine. Any other variable reads
    // as empty, and the name must match in case.
    hooks.environmentVariable = [](const std::wstring& name) {
        return name == L"ProgramFiles" ? std::wstring(L"C:\\Program Files") : std::wstring();
    };
    return hooks;
}
