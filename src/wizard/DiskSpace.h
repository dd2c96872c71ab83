#pragma once
#include "wizard/FolderSpace.h"

#include <cstdint>

// Free space available to the user in whole mebibytes; 0 for a drive or a
// share that cannot be asked (missing, no medium, no access).
std::int64_t FreeMebibytesOfDrive(wchar_t drive);
// A network path is asked at the path itself or, while that is not created
// yet, at the nearest folder above it on its share.
std::int64_t FreeMebibytesFor(const TSpaceQuery& query);
