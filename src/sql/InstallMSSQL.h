#pragma once
#include <string>

class TFInstall;

// Fetches one installer (with its companions) from the SQL Server source,
// unless a source folder holds it with a companion, and runs it, waiting for
// it to end. True when it ran and ended with exit code 0; otherwise the
// error text and the reason are logged and shown (a failed download is shown
// by the download itself).
bool InstallMSSQL(TFInstall& form, const std::wstring& FileName, const std::wstring& Parameters,
                  const std::wstring& ProductName, const std::wstring& ErrorText);

// Next on tsSQLInstall: the chosen variant's installer, then its Management
// Studio installer. On failure only Previous stays on the bar.
bool InstallChosenMSSQL(TFInstall& form);
