/*
 * Decides whether a folder can be installed to: first the path, then free space, and only then the
 * folders are created. A failed step returns at once with its message. Accepted is set just before
 * the two successful returns.
 */
#include "wizard/TargetFolder.h"

#include "wizard/DiskSpace.h"
#include "wizard/FolderChecks.h"
#include "wizard/FolderCreation.h"
#include "wizard/FolderSpace.h"

TTargetFolderCheck CheckTargetFolder(const std::wstring& folderText, std::int64_t minFree,
                                     const std::wstring& systemTempFolder)
{
    TTargetFolderCheck check;
    if (!KontrolaCesty(folderText)) {
        check.errorMessage = InvalidFolderMessage(folderText);
        return check;
    }
    // Here the folder is accepted without being created, and workingTempFolder stays unset.
    if (!SpaceChecksApply(minFree)) {
        check.accepted = true;
        check.adrInstall = folderText;
        return check;
    }

    // Room is checked before creation, so a refusal for lack of space creates no folder.
    const TSpaceQuery target = TargetSpaceQuery(folderText);
    if (!TargetHasRoom(FreeMebibytesFor(target), minFree)) {
        check.errorMessage = NotEnoughSpaceMessage(minFree);
        return check;
    }
    check.adrInstall = folderText;
    if (!CreateFolderWithParents(folderText)) {
        check.errorMessage = CannotCreateFolderMessage(folderText);
        return check;
    }

    check.workingTempFolder = systemTempFolder;
    // The temporary drive must meet the same minFree as the target.
    if (!TempHasRoom(FreeMebibytesOfDrive(TempSpaceDrive(systemTempFolder, target)), minFree)) {
        check.workingTempFolder = TargetTempFolder(folderText);
        if (!CreateFolderWithParents(*check.workingTempFolder)) {
            check.errorMessage = CannotCreateFolderMessage(folderText);
            return check;
        }
    }
    check.accepted = true;
    return check;
}
