#pragma once
#include "sql/MSSQLini.h"

#include <string>

class TFInstall;

// Fills cmbMSSQLInstallINI with the variants of the named file (MSSQL.ini,
// from the program's folder or the SQL Server source) that suit this Windows
// and selects the last default one, else the first. When the file cannot be
// obtained the list stays empty, lblInstanceMSSQLError says so and the result is false.
bool GetMSSQLInstallINI(TFInstall& form, const std::wstring& fileName);

// The variant of the list's selected entry; nullptr when none is selected.
const TMSSQLini* ChosenMSSQLVariant(const TFInstall& form);
