#pragma once
#include <cstdint>
#include <string>

// The service control manager's state of a service by name; empty for 0, the
// state of a service that cannot be opened or queried.
std::wstring ServiceStatusName(std::uint32_t state);
