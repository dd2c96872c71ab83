/*
 * Looks up a fixed English name by the state's number, 1 to 7.
 */
#include "services/ServiceStatusName.h"

#include <array>

std::wstring ServiceStatusName(std::uint32_t state)
{
    static constexpr std::array<const wchar_t*, 7> names{
        L"Stopped", L"Start pending", L"Stop pending", L"Running", L"Continue pending", L"Pause pending", L"Paused"};
    // Refusing 0 here keeps state - 1 from wrapping around.
    if (state < 1 || state > names.size()) return L"";
    return names[state - 1];
}
