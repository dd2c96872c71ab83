#pragma once

// The modifier keys held with a key press, as a set of flags, so that a
// handler can ask for exactly Ctrl and tell Ctrl+I from Ctrl+Shift+I.
using TShiftState = unsigned;
inline constexpr TShiftState ssShift = 1;
inline constexpr TShiftState ssAlt = 2;
inline constexpr TShiftState ssCtrl = 4;
