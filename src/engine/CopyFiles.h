#pragma once

class TCopyView;
class TFInstall;

#include <string>

// Puts the selected packages of the description into the target folder on the
// copy page and then writes the client's configuration file. True when the
// copy completed. A stop, and a failure (a package that cannot be had or
// opened), give false; a failure has then been shown and logged and ends the
// copy as a stop does. A configuration file that cannot be written throws.
bool CopyFiles(TFInstall& form, TCopyView& view);
// The same on the wizard's copy page.
bool CopyFiles(TFInstall& form);

// Tells the user and the log why the copy cannot go on, and ends it as a stop
// does, marked as a failure rather than the user's stop.
void ReportCopyFailure(const std::wstring& message);
