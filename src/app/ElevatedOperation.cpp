/*
 * Reads the process's own command line and, when the switch is there, ends the process with
 * whatever ElevatedExitCode makes of the registered operation.
 */
#include "app/ElevatedOperation.h"

#include "base/CommandLine.h"
#include "base/Elevation.h"

#include <windows.h>

TElevatedOperation ElevatedOperation;

void RunElevatedOperation()
{
    const std::vector<std::wstring> arguments = CommandLineArguments();
    if (!HasElevationSwitch(arguments)) return;
    ExitProcess(ElevatedExitCode(IsElevated(), ElevatedOperation, arguments));
}
