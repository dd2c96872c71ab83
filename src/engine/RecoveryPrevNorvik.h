#pragma once

class TFInstall;

// Restores the previous installation from the backup archive (BackupNorvik)
// on the recovery page. True when the archive held at least one entry and
// every entry was written or found unchanged.
bool RecoveryPrevNorvik(TFInstall& form);
