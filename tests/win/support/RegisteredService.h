#pragma once
#include <windows.h>

#include <string>

// A service of the test prefix's service manager that runs the tests'
// service_program copied to imagePath (the registered path, quotes and all),
// stopped and deleted again with the object. One left behind by an
// interrupted test is replaced.
class TRegisteredService {
public:
    TRegisteredService(const std::wstring& name, const std::wstring& programPath, const std::wstring& imagePath);
    ~TRegisteredService();
    TRegisteredService(const TRegisteredService&) = delete;
    TRegisteredService& operator=(const TRegisteredService&) = delete;

    void Start() const;
    DWORD State() const;
    // While it is set, the program ignores stop requests.
    void IgnoreStop(bool ignore) const;

private:
    std::wstring ignoreStopMarker_;
    SC_HANDLE manager_;
    SC_HANDLE service_;
};
