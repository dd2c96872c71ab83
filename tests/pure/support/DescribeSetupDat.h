#pragma once
#include "setupdat/SetupDat.h"

#include <string>

// Every value of a description but LoadedSetupDat, one per line, so that two descriptions
// compare as texts and a difference shows which value it is.
std::wstring DescribeSetupDat(const TSetupDat& setupDat);
std::wstring DescribePackage(const TZipFileCFG& package);

// The description that setupdat/description.xml gives with ProgramFiles set to C:\Program Files.
std::wstring ExpectedFixtureDescription();

// Hooks whose environment knows only ProgramFiles.
TSetupDatHooks FixtureHooks();
