#pragma once
#include <windows.h>

#include <functional>

// Serves the messages of the driver's own windows that are waiting now.
void PumpMessages();
// Waits up to timeoutMs, serving messages meanwhile.
void PumpFor(DWORD timeoutMs);
// Polls until done() is true or the time is up; serves messages in between.
bool WaitUntil(const std::function<bool()>& done, DWORD timeoutMs);
