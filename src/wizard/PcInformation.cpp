#include "wizard/PcInformation.h"

#include "wizard/PcInformationText.h"

#include <windows.h>

#include <vector>

namespace {
// Windows itself rather than this process, which may be a 32-bit one on 64-bit Windows.
std::wstring NativeArchitecture()
{
    SYSTEM_INFO system;
    GetNativeSystemInfo(&system);
    return ArchitectureText(system.wProcessorArchitecture);
}

std::wstring RegistryText(HKEY key, const wchar_t* value)
{
    DWORD bytes = 0;
    if (RegGetValueW(key, nullptr, value, RRF_RT_REG_SZ, nullptr, nullptr, &bytes) != ERROR_SUCCESS) return {};
    std::vector<wchar_t> text(bytes / sizeof(wchar_t) + 1);
    bytes = DWORD(text.size() * sizeof(wchar_t));
    if (RegGetValueW(key, nullptr, value, RRF_RT_REG_SZ, nullptr, text.data(), &bytes) != ERROR_SUCCESS) return {};
    return text.data();
}

std::wstring ProcessorName()
{
    HKEY key;
    // Full access, as the dialog always asked for it: without administrator rights the key
    // does not open and the processor line stays empty.
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Hardware\\Description\\System\\CentralProcessor\\0", 0, KEY_ALL_ACCESS,
                      &key) != ERROR_SUCCESS)
        return {};
    std::wstring name = RegistryText(key, L"ProcessorNameString");
    RegCloseKey(key);
    return name;
}

std::uint64_t TotalPhysicalMemory()
{
    MEMORYSTATUSEX status{};
    static_assert(sizeof(status) == 64, "the structure length Windows expects");
    status.dwLength = sizeof(status);
    return GlobalMemoryStatusEx(&status) ? status.ullTotalPhys : 0;
}

// The version Windows reports to this program, which its manifest decides.
std::wstring OsVersion()
{
    OSVERSIONINFOW os{sizeof(os)};
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    if (!GetVersionExW(&os)) return {};
#pragma GCC diagnostic pop
    return OsVersionText(os.dwMajorVersion, os.dwMinorVersion);
}

UINT LocaleNumber(const wchar_t* localeName, LCTYPE item)
{
    UINT value = 0;
    GetLocaleInfoEx(localeName, item | LOCALE_RETURN_NUMBER, reinterpret_cast<LPWSTR>(&value),
                    sizeof(value) / sizeof(wchar_t));
    return value;
}

std::wstring LocaleText(const wchar_t* localeName, LCTYPE item)
{
    wchar_t text[16] = {};
    GetLocaleInfoEx(localeName, item, text, 16);
    return text;
}
}

TPcInformation ReadPcInformation()
{
    const std::uint64_t memory = TotalPhysicalMemory();
    return {ProcessorName(), memory ? MemorySizeText(memory, LOCALE_NAME_USER_DEFAULT) : std::wstring(), OsVersion(),
            NativeArchitecture()};
}

std::wstring MemorySizeText(std::uint64_t bytes, const wchar_t* localeName)
{
    // The locale's format with its number of decimals replaced: the user may have chosen any.
    std::wstring decimal = LocaleText(localeName, LOCALE_SDECIMAL);
    std::wstring thousand = LocaleText(localeName, LOCALE_STHOUSAND);
    NUMBERFMTW format{};
    format.NumDigits = 2;
    format.LeadingZero = LocaleNumber(localeName, LOCALE_ILZERO);
    format.Grouping = NumberGrouping(LocaleText(localeName, LOCALE_SGROUPING));
    format.lpDecimalSep = decimal.data();
    format.lpThousandSep = thousand.data();
    format.NegativeOrder = LocaleNumber(localeName, LOCALE_INEGNUMBER);

    const std::wstring number = TwoDecimals(Gigabytes(bytes));
    wchar_t formatted[64] = {};
    if (!GetNumberFormatEx(localeName, 0, number.c_str(), &format, formatted, 64)) return number + L" GB";
    return std::wstring(formatted) + L" GB";
}
