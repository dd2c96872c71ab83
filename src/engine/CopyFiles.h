#pragma once

class TCopyView;
class TFInstall;

// Puts the selected packages of the description into the target folder on the
// copy page and then writes the client's configuration file. True when no stop
// was requested; an archive that cannot be opened or a configuration file that
// cannot be written throws.
bool CopyFiles(TFInstall& form, TCopyView& view);
// The same on the wizard's copy page.
bool CopyFiles(TFInstall& form);
