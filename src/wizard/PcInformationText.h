#pragma once
#include <cstdint>
#include <string>

// The texts of the PC information dialog that need no system to compute.

// The processor architecture of Windows (SYSTEM_INFO's wProcessorArchitecture).
std::wstring ArchitectureText(unsigned processorArchitecture);

// "Windows", two blanks, major.minor.
std::wstring OsVersionText(unsigned major, unsigned minor);

// Physical memory in gigabytes of 2^30 bytes.
double Gigabytes(std::uint64_t bytes);

// The number with exactly two decimals and a point, the input that the
// system's number formatting expects.
std::wstring TwoDecimals(double value);

// A locale's digit grouping as the system's number format structure wants it:
// LOCALE_SGROUPING "3;0" is 3, "3;2;0" is 32, "3" (the last group repeats not) is 30.
unsigned NumberGrouping(const std::wstring& localeGrouping);
