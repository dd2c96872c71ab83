#pragma once
#include "app/ElevatedRequest.h"

// The operation that a copy started with the elevation switch performs; empty
// until the wizard registers its install run while it is being created.
extern TElevatedOperation ElevatedOperation;

// Returns when the command line has no elevation switch. Otherwise runs the
// registered operation (if it may) and ends the process at once with its exit
// code: no window is closed, no log is completed or saved.
void RunElevatedOperation();
