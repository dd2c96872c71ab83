#include "app/UnhandledError.h"

#include "base/TextConvert.h"
#include "log/InstallLog.h"
#include "ui/Application.h"

void HandleUnhandledError(const std::exception_ptr& error)
{
    try {
        if (InstallLog) {
            InstallLog->Add(ExceptionMessage(error));
            InstallLog->SaveError();
        }
    } catch (...) {
        // The error log is the last resort; when even it cannot be written there is nobody left to tell.
    }
    Application().Terminate();
}
