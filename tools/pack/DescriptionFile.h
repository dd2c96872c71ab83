#pragma once
#include "setupdat/SetupDat.h"

#include <string>

// The description in a setup.dat, read by the installer's own code; throws
// TToolError with the reader's cause when the installer could not read it.
TSetupDat LoadDescriptionFile(const std::wstring& setupDatPath);

// The password the installer gives to libzip for a text password: its UTF-8 bytes.
std::string PasswordBytes(const std::wstring& password);
