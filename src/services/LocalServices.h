#pragma once
#include <array>

// One of the product's Windows services that an update must stop while it
// replaces the service's program in the target folder.
struct TLocalService {
    const wchar_t* ServiceName;
    // Under HKEY_LOCAL_MACHINE.
    const wchar_t* RegistryKey;
    // The program the service runs when it belongs to this installation,
    // relative to the target folder.
    const wchar_t* ImageInTarget;
    const wchar_t* StopProcedure;
    const wchar_t* StartProcedure;
};

enum TLocalServiceIndex { lsZemmet, lsQServer, lsKelso };

// In the order they are stopped and started again.
const std::array<TLocalService, 3>& LocalServices();
