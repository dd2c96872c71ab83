#include "app/UnhandledError.h"

#include "app/TextConvert.h"
#include "log/InstallLog.h"
#include "ui/Application.h"

namespace {
std::wstring MessageOf(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return ExceptionMessage(e);
    } catch (...) {
        return L"Unknown error";
    }
}
}

void HandleUnhandledError(const std::exception_ptr& error)
{
    try {
        if (InstallLog) {
            InstallLog->Add(MessageOf(error));
            InstallLog->SaveError();
        }
    } catch (...) {
        // The error log is the last resort; when even it cannot be written there is nobody left to tell.
    }
    Application().Terminate();
}
