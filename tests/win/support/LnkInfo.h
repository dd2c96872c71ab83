#pragma once
#include <optional>
#include <string>

// What lnkinfo, a Linux reader of shell links written apart from Wine, prints
// for the file (UTF-8 text); none when lnkinfo is not installed.
std::optional<std::string> LnkInfoReport(const std::wstring& fileName);
