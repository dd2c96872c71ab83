// Which registered image path names a program, so that only a service running
// from the target folder is taken for the installation's own.
#include "services/ImagePath.h"
#include "services/ServiceStatusName.h"

#include <gtest/gtest.h>

namespace {
// A path as registered for a service, and what ImagePathProgram must make of it.
struct TImagePathCase {
    const wchar_t* registered;
    const wchar_t* program;
};

TEST(ServiceImagePath, ProgramOfTheRegisteredPath)
{
    // White space at the end goes first. Quotes are then removed only if a single pair encloses
    // everything; in "C:\a.exe" "b" the first and last characters are quotes too, but others stand
    // between them, so the text stays whole. A lone quote is not a pair and stays, while two
    // quotes leave nothing.
    const TImagePathCase cases[] = {
        {L"C:\\Norvik\\Zemmet\\NorvikZemmetService.exe", L"C:\\Norvik\\Zemmet\\NorvikZemmetService.exe"},
        {L"C:\\Norvik\\Zemmet\\NorvikZemmetService.exe \t\r\n", L"C:\\Norvik\\Zemmet\\NorvikZemmetService.exe"},
        {L"\"C:\\Program Files\\Norvik\\Zemmet\\NORVIKDispatcher.exe\"",
         L"C:\\Program Files\\Norvik\\Zemmet\\NORVIKDispatcher.exe"},
        {L"\"C:\\Norvik\\Zemmet\\NORVIKDispatcher.exe\"  ", L"C:\\Norvik\\Zemmet\\NORVIKDispatcher.exe"},
        // Arguments stay, quoted or not: such a path names no program of the folder.
        {L"\"C:\\Norvik\\Zemmet\\NORVIKDispatcher.exe\" -service", L"\"C:\\Norvik\\Zemmet\\NORVIKDispatcher.exe\" -service"},
        {L"\"C:\\a.exe\" \"b\"", L"\"C:\\a.exe\" \"b\""},
        {L"C:\\Norvik\\Zemmet\\NORVIKDispatcher.exe -service", L"C:\\Norvik\\Zemmet\\NORVIKDispatcher.exe -service"},
        {L"\"C:\\Norvik\\Zemmet\\NORVIKDispatcher.exe", L"\"C:\\Norvik\\Zemmet\\NORVIKDispatcher.exe"},
        {L"\"", L"\""},
        {L"\"\"", L""},
        {L"   ", L""},
        {L"", L""},
    };
    for (const TImagePathCase& c : cases) EXPECT_EQ(ImagePathProgram(c.registered), c.program) << c.registered;
    // The path has 8 characters, and the length of 9 takes the null into the string. Without a
    // length the constructor would stop before it, and the case would test nothing.
    const std::wstring withTerminator(L"C:\\a.exe\0", 9);
    EXPECT_EQ(ImagePathProgram(withTerminator), L"C:\\a.exe");
}

TEST(ServiceImagePath, PathInFolderJoinsWithOneBackslash)
{
    EXPECT_EQ(PathInFolder(L"C:\\Norvik", L"Zemmet\\a.exe"), L"C:\\Norvik\\Zemmet\\a.exe");
    EXPECT_EQ(PathInFolder(L"C:\\Norvik\\", L"Zemmet\\a.exe"), L"C:\\Norvik\\Zemmet\\a.exe");
    EXPECT_EQ(PathInFolder(L"C:\\", L"sc.exe"), L"C:\\sc.exe");
}

TEST(ServiceStatusName, NamesTheManagersStatesAndNothingElse)
{
    // The Windows service manager numbers its states 1 to 7. The neighbours 0 and 8 and the
    // largest 32-bit value give an empty name.
    const std::pair<std::uint32_t, const wchar_t*> cases[] = {
        {0, L""},           {1, L"Stopped"},       {2, L"Start pending"}, {3, L"Stop pending"},
        {4, L"Running"},    {5, L"Continue pending"}, {6, L"Pause pending"}, {7, L"Paused"},
        {8, L""},           {0xFFFFFFFFu, L""},
    };
    for (const auto& [state, name] : cases) EXPECT_EQ(ServiceStatusName(state), name) << state;
}
}
