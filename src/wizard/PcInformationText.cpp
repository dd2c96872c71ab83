#include "wizard/PcInformationText.h"

#include <cmath>

namespace {
// The numbers of PROCESSOR_ARCHITECTURE_INTEL, _ARM and _AMD64.
constexpr unsigned kArchitectureIntel = 0;
constexpr unsigned kArchitectureArm = 5;
constexpr unsigned kArchitectureAmd64 = 9;
}

std::wstring ArchitectureText(unsigned processorArchitecture)
{
    switch (processorArchitecture) {
    case kArchitectureIntel: return L"Intel 32";
    case kArchitectureAmd64: return L"Intel 64";
    case kArchitectureArm: return L"Arm 32";
    default: return L"Unknown";
    }
}

std::wstring OsVersionText(unsigned major, unsigned minor)
{
    return L"Windows  " + std::to_wstring(major) + L'.' + std::to_wstring(minor);
}

double Gigabytes(std::uint64_t bytes)
{
    return double(bytes) / 1073741824.0;
}

// Whole hundredths rather than the floating-point std::to_chars, whose tables
// would add a quarter of a megabyte to the program for one number.
std::wstring TwoDecimals(double value)
{
    const auto hundredths = std::uint64_t(std::llround(value * 100.0));
    const unsigned fraction = unsigned(hundredths % 100);
    return std::to_wstring(hundredths / 100) + (fraction < 10 ? L".0" : L".") + std::to_wstring(fraction);
}

unsigned NumberGrouping(const std::wstring& localeGrouping)
{
    unsigned grouping = 0;
    bool repeatsLast = false;
    for (wchar_t c : localeGrouping) {
        if (c < L'0' || c > L'9') continue;
        repeatsLast = c == L'0';
        if (!repeatsLast) grouping = grouping * 10 + unsigned(c - L'0');
    }
    return repeatsLast || grouping == 0 ? grouping : grouping * 10;
}
