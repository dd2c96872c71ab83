#pragma once

class TFInstall;
class TRecoveryView;

// Restores the previous installation from the backup archive (BackupNorvik)
// on the recovery page. True when the archive held at least one entry and
// every entry was written or found unchanged; an entry that fails is tried
// three times and then counts as a failure however the others fare. An
// archive that cannot be opened throws after the page shows the failure.
bool RecoveryPrevNorvik(TFInstall& form, TRecoveryView& view);
// The same on the wizard's recovery page.
bool RecoveryPrevNorvik(TFInstall& form);

// After a run in the form's folder broke off, on the recovery page: the run's
// journal undone (UndoJournalledRun), then, where the run made a backup
// (BackupNorvik), the archive restored. The page reads success only when
// every step succeeded, as does the result; a journal that could not be
// undone stays for another attempt at the next start. Throws as
// RecoveryPrevNorvik does, after the page shows the failure.
bool RestoreAfterBrokenOffRun(TFInstall& form, TRecoveryView& view);
bool RestoreAfterBrokenOffRun(TFInstall& form);
