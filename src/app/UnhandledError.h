#pragma once
#include <exception>

class TFInstallErrDlg;

// What happens to an error that reached the message loop: it goes into the
// log, the log is saved as an error log, the error report dialog shows (when
// there is one), and the application ends, also when the dialog cannot show.
void HandleUnhandledError(const std::exception_ptr& error, TFInstallErrDlg* dialog);
