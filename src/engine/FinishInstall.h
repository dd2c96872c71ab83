#pragma once

class TFInstall;

// Next on the finish page, before the application ends: the shortcuts and
// the start of the installed program that the page's boxes ask for. A
// shortcut that cannot be saved throws; a program that cannot be found or
// started is passed over, as the installer is ending anyway.
void FinishInstall(TFInstall& form);
