#pragma once
#include "wizard/WizardPage.h"

#include <string>

// A key press as FormKeyDown sees it: the virtual-key code and the modifiers held.
struct TKeyPress {
    unsigned key = 0;
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

enum class TKeyCommand {
    None,              // the key passes on to the focused control
    PcInformation,     // Ctrl+I: the PC information dialog
    AddNetworkServer,  // Alt+B on tsSQLNet: a server name for cmbMSSQLNetList
    AddLocalServer,    // Alt+B on tsSQL: a server name for cmbSQLServers
};

// The modifiers must be exactly those of the shortcut: Ctrl+Shift+I is no shortcut.
TKeyCommand KeyCommandFor(const TKeyPress& press, TWizardPage activePage);

// Whether the answer of the server-name input box goes into the page's list.
bool AddsServerName(const std::wstring& answer);
