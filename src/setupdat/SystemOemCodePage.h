#pragma once
#include "setupdat/ZipEntryName.h"

// The OEM code page of this Windows, converted by the system, as every
// Windows reader of archives takes it.
TOemCodePage SystemOemCodePage();
