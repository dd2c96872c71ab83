#pragma once
#include <exception>

// What happens to an error that reached the message loop: it goes into the
// log, the log is saved as an error log, and the application ends.
void HandleUnhandledError(const std::exception_ptr& error);
