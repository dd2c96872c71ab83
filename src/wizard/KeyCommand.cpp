/*
 * Translates a key press and the active page into a wizard command, without carrying it out.
 */
#include "wizard/KeyCommand.h"

namespace {
// Windows virtual-key codes of letters equal their capital ASCII letters, whether or not Shift is
// held.
constexpr unsigned KeyB = 'B';
constexpr unsigned KeyI = 'I';
}

TKeyCommand KeyCommandFor(const TKeyPress& press, TWizardPage activePage)
{
    const bool ctrlOnly = press.ctrl && !press.shift && !press.alt;
    const bool altOnly = press.alt && !press.shift && !press.ctrl;
    if (ctrlOnly && press.key == KeyI) return TKeyCommand::PcInformation;
    // On other pages Alt+B falls through to None.
    if (altOnly && press.key == KeyB) {
        if (activePage == tsSQLNet) return TKeyCommand::AddNetworkServer;
        if (activePage == tsSQL) return TKeyCommand::AddLocalServer;
    }
    return TKeyCommand::None;
}

bool AddsServerName(const std::wstring& answer)
{
    return !answer.empty();
}
