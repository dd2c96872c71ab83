#pragma once
#include <string>
#include <vector>

// Appends the full paths of the folder's files that go into the backup: its
// own files only, or with those of every sub-folder. A folder that does not
// exist adds nothing. Always true; a folder that cannot be read throws Win32Error.
bool CollectBackupFiles(const std::wstring& folder, std::vector<std::wstring>& list, bool ownFilesOnly);

// Deletes the archives "Backup*.zip" of the backup folder but the last two by
// name, so that with the new one at most three remain. A failure is logged and
// ends the pruning, never the backup. Always true.
bool PruneOldBackups(const std::wstring& folder);
