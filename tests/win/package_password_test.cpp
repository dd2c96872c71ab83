#include "base/TempFolder.h"
#include "base/UnicodeConvert.h"
#include "setupdat/CodePages.h"
#include "setupdat/PackagePassword.h"
#include "setupdat/SetupDat.h"
#include "setupdat/ZipEntryReader.h"
#include "setupdat/ZipHandles.h"
#include "support/BuiltPrograms.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>

namespace {
constexpr wchar_t kCzechPassword[] = L"Heslo-\u017elu\u0165ou\u010dk\u00fd";
constexpr char kIniBytes[] = "[Norvik]\r\nEdice=Demo\r\n";

// Wine takes the ANSI code page from the locale, which scripts/wine-env sets to Czech.
constexpr UINT kCzechAnsiCodePage = 1250;

// NorvikPack's exit code; -1 when it did not start or end within a minute.
DWORD RunNorvikPack(const std::wstring& arguments)
{
    std::wstring commandLine = L"\"" + BuiltProgram(L"NorvikPack.exe") + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                        &startup, &process))
        return DWORD(-1);
    CloseHandle(process.hThread);
    DWORD code = DWORD(-1);
    if (WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0) GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hProcess);
    return code;
}

std::wstring Quoted(const std::wstring& path) { return L"\"" + path + L"\""; }

// A description as the maker writes it: the password shifted as setup.dat keeps it.
std::string DescriptionXml(const std::wstring& password)
{
    std::wstring shifted = password;
    for (wchar_t& c : shifted) c = wchar_t(c + 64);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Setup><Main><Password>" + Utf8FromWide(shifted) +
           "</Password><InstallLang>CZ</InstallLang><InstallDir>C:\\Norvik Test</InstallDir>"
           "<Version>3.1.0.0042</Version><TechSupport>podpora@norvik.lan</TechSupport></Main>"
           "<ZipFiles><ZipFile><FileName>Base.zip</FileName></ZipFile></ZipFiles></Setup>\n";
}

// The entry as the installer's reading code unpacks it; throws TZipEntryError when it cannot.
std::string ReadEntry(const std::wstring& archivePath, const char* entryName, const std::string& password)
{
    int openError = 0;
    TZipHandle archive(zip_open(Utf8FromWide(archivePath).c_str(), ZIP_RDONLY, &openError));
    if (!archive) throw std::runtime_error("libzip cannot open the package: " + ZipErrorText(openError));
    const zip_int64_t index = zip_name_locate(archive.get(), entryName, 0);
    if (index < 0) throw std::runtime_error(std::string("no entry ") + entryName);
    std::string bytes;
    ReadZipEntry(archive.get(), zip_uint64_t(index), password,
                 [&bytes](const char* data, std::size_t size) { bytes.append(data, size); });
    return bytes;
}

class PackagePasswordTest : public testing::Test {
protected:
    void SetUp() override
    {
        Folder = TempFolderPath() + L"norvik-package-password-" + std::to_wstring(GetCurrentProcessId());
        std::filesystem::create_directories(Folder + L"\\sources");
    }
    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(Folder, ignored);
    }

    void Write(const std::wstring& name, const std::string& bytes) const
    {
        std::ofstream(Path(name.c_str()).c_str(), std::ios::binary) << bytes;
    }

    std::wstring Path(const wchar_t* name) const { return Folder + L"\\" + name; }

    std::wstring Folder;
};

TEST_F(PackagePasswordTest, APackageFromNorvikPackOpensWithTheCzechPasswordInTheAnsiCodePage)
{
    ASSERT_EQ(GetACP(), kCzechAnsiCodePage);
    Write(L"setup.xml", DescriptionXml(kCzechPassword));
    Write(L"sources\\Norvik.ini", kIniBytes);
    ASSERT_EQ(RunNorvikPack(L"pack-setup " + Quoted(Path(L"setup.xml")) + L" " + Quoted(Path(L"setup.dat"))), 0u);
    ASSERT_EQ(RunNorvikPack(L"pack-package " + Quoted(Path(L"sources")) + L" " + Quoted(Path(L"Base.zip")) +
                            L" --password-from " + Quoted(Path(L"setup.dat")) + L" --code-page 1250"),
              0u);

    TSetupDatHooks unsigned_;
    unsigned_.makerPublicKey = NoMakerKey;
    TSetupDat description(unsigned_);
    ASSERT_TRUE(description.ReadSetupDat(Path(L"setup.dat")));
    ASSERT_EQ(description.ZipPassword, kCzechPassword);
    EXPECT_EQ(ReadEntry(Path(L"Base.zip"), "Norvik.ini", PackagePasswordBytes(description.ZipPassword)), kIniBytes);
    // The UTF-8 bytes that the tool once wrote do not open it.
    EXPECT_THROW(ReadEntry(Path(L"Base.zip"), "Norvik.ini", Utf8FromWide(description.ZipPassword)), TZipEntryError);
}

// The tool's encoder and Windows' own conversion agree on every character that
// code page 1250 holds, so any password the tool accepts opens on Czech Windows.
TEST(PackagePasswordBytesTest, AgreeWithTheToolsEncoderOnAllOfCodePage1250)
{
    ASSERT_EQ(GetACP(), kCzechAnsiCodePage);
    std::wstring all;
    for (wchar_t c = 1; c < 0x80; ++c) all += c;
    for (char16_t c : Windows1250()) all += wchar_t(c);
    EXPECT_EQ(std::optional<std::string>(PackagePasswordBytes(all)), CodePageFromWide(all, Windows1250()));
}
}
