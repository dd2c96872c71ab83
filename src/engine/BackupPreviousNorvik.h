#pragma once

class TBackupView;
class TFInstall;

// Packs the previous installation in the form's AdrInstall into a new archive
// AdrInstall\Backup\Backup<yyyymmddhhnnss>.zip before anything is replaced,
// pruning the folder first to two earlier archives, and puts the archive's
// path into BackupNorvik for the recovery.
//
// True when the installation is saved, when there was nothing to save
// (BackupNorvik left empty) or when VypnoutBackup switches the backup off
// (then nothing is logged or made). False when the backup failed or a stop
// was requested: the user has been told why (not for a stop), no partial
// archive is left, BackupNorvik is empty and the wizard is on its first page.
// A full disk also sets StopRequested. ObnovaPrevNorvik is cleared on every call.
bool BackUpPreviousNorvik(TFInstall& form, TBackupView& view);
// The same on the wizard's backup page.
bool BackUpPreviousNorvik(TFInstall& form);
