#pragma once
#include <string>

// pack-setup: the description's bytes, unchanged, as the entry "setup.dat" of
// a new container encrypted with the build's container password. A description
// the installer's reader refuses is refused here.
int PackSetup(const std::wstring& descriptionPath, const std::wstring& setupDatPath);
