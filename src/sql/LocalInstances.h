#pragma once
#include <string>
#include <vector>

// Appends the SQL Server instances registered on this computer: the registry
// view of this process first, then on 64-bit Windows the 64-bit view. An
// instance registered in both views is listed twice.
void GetLocalMSSQLInstances(std::vector<std::wstring>& list);
