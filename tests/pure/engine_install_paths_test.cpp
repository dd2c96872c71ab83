/*
 * Checks how a folder and a file name are joined into one path and how a path is cut back to its
 * folder.
 */
#include "engine/InstallPaths.h"

#include <gtest/gtest.h>

TEST(InstallPaths, JoinsAFileToItsFolderWithOneBackslash)
{
    EXPECT_EQ(FileInFolder(L"C:\\Norvik", L"Norvik.INI"), L"C:\\Norvik\\Norvik.INI");
    EXPECT_EQ(FileInFolder(L"C:\\Norvik\\", L"Norvik.INI"), L"C:\\Norvik\\Norvik.INI");
    EXPECT_EQ(FileInFolder(L"D:\\", L"Norvik.EXE"), L"D:\\Norvik.EXE");
    EXPECT_EQ(FileInFolder(L"\\\\server\\share\\Program Files", L"Norvik.EXE"),
              L"\\\\server\\share\\Program Files\\Norvik.EXE");
}

TEST(InstallPaths, TheFolderPartKeepsItsTrailingBackslash)
{
    EXPECT_EQ(FolderPartOf(L"C:\\Program Files\\Norvik\\Norvik.EXE"), L"C:\\Program Files\\Norvik\\");
    EXPECT_EQ(FolderPartOf(L"D:\\Norvik.EXE"), L"D:\\");
    EXPECT_EQ(FolderPartOf(L"D:Norvik.EXE"), L"D:");
    EXPECT_EQ(FolderPartOf(L"Norvik.EXE"), L"");
}
