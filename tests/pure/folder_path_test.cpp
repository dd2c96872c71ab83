/*
 * Checks which strings pass as a folder path, judged by their drive or network prefix, and how a
 * first argument is tidied.
 */
#include "base/FolderPath.h"

#include <gtest/gtest.h>

struct FolderPathCase {
    const wchar_t* path;
    bool valid;
};

class IsValidFolderPathTest : public testing::TestWithParam<FolderPathCase> {};

TEST_P(IsValidFolderPathTest, RecognisesDriveAndNetworkPrefixes)
{
    EXPECT_EQ(IsValidFolderPath(GetParam().path), GetParam().valid) << GetParam().path;
}

// A drive is a letter, a colon and a backslash, need not exist and may come after other text. A
// network path needs a server and a share that are not empty and a backslash after the share, so
// \\srv\share alone fails.
INSTANTIATE_TEST_SUITE_P(Cases, IsValidFolderPathTest, testing::Values(
    FolderPathCase{L"", false},
    FolderPathCase{L"c:\\program files\\x", true},
    FolderPathCase{L"C:\\Program Files\\Norvik", true},
    FolderPathCase{L"Z:\\", true},
    FolderPathCase{L"q:\\does\\not\\exist", true},
    FolderPathCase{L"c:", false},
    FolderPathCase{L"c:norvik", false},
    FolderPathCase{L"1:\\x", false},
    FolderPathCase{L"\\\\srv\\share\\dir", true},
    FolderPathCase{L"\\\\SRV-01.firma$\\Sdílené data\\dir", false},
    FolderPathCase{L"\\\\srv-01.firma$\\sdilene data\\", true},
    FolderPathCase{L"\\\\srv\\share", false},
    FolderPathCase{L"\\\\srv\\\\dir\\", false},
    FolderPathCase{L"\\\\\\share\\dir", false},
    FolderPathCase{L"foo", false},
    FolderPathCase{L"Norvik", false},
    FolderPathCase{L"-u", false},
    FolderPathCase{L"/0CC5C50CB7D643B68CB900BF000FFFD5", false},
    FolderPathCase{L"prefix before d:\\norvik", true},
    FolderPathCase{L"\\server\\share\\", false}));

TEST(NormaliseFirstArgument, TurnsQuotesIntoBlanksAndTrims)
{
    // Quotes turn into blanks before the trimming, so outer ones vanish while one inside the text
    // stays as a space.
    EXPECT_EQ(NormaliseFirstArgument(L"\"C:\\Program Files\\Norvik\""), L"C:\\Program Files\\Norvik");
    EXPECT_EQ(NormaliseFirstArgument(L"C:\\Norvik\\\""), L"C:\\Norvik\\");
    // Trimming also takes control characters such as \x01 off the end.
    EXPECT_EQ(NormaliseFirstArgument(L" \t\r\nC:\\a\"b \x01"), L"C:\\a b");
    EXPECT_EQ(NormaliseFirstArgument(L""), L"");
    EXPECT_EQ(NormaliseFirstArgument(L"\"\""), L"");
}
