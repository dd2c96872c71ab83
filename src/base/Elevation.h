#pragma once

// Whether this thread (or, without a token of its own, the process) holds
// administrator rights: the token's elevation flag, or before Windows 6.0 the
// membership of the built-in Administrators group.
bool IsElevated();
