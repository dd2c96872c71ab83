#include "app/Startup.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    // An installer is usually started from a Downloads folder that anyone can drop a DLL into.
    // The system DLLs outside KnownDLLs are delay-loaded (cmake/DelayLoadImports.cmake), so
    // this runs before any of them is loaded; nothing before wWinMain calls into one.
    SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
    return RunStartup();
}
