/*
 * Checks that TempFolderPath gives an existing folder and ends in a backslash, so that names can
 * be appended directly.
 */
#include "base/TempFolder.h"

#include <gtest/gtest.h>
#include <windows.h>

TEST(TempFolderPath, EndsInBackslashAndExists)
{
    std::wstring path = TempFolderPath();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.back(), L'\\');
    DWORD attributes = GetFileAttributesW(path.c_str());
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(attributes & FILE_ATTRIBUTE_DIRECTORY);
}
