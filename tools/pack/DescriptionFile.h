#pragma once
#include "setupdat/SetupDat.h"

#include <string>

// The description in a setup.dat, read by the installer's own code, signed by
// the maker key given (minisign's public-key line, or NoMakerKey for any
// description); throws TToolError with the reader's cause when the installer
// could not read it.
TSetupDat LoadDescriptionFile(const std::wstring& setupDatPath, const std::string& makerPublicKey);
