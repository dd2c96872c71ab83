#pragma once
#include <string>

// Where a file that is about to run came from.
enum class TFileOrigin {
    LocalFolder,  // beside the program, in LocalPath or in a folder source: placed there by whoever set it up
    Https,
    Http,
};

// What must hold before a file runs. Code fetched from the web runs only when
// it is signed by a publisher this computer trusts; a batch file cannot carry
// a signature, so it runs only when it came over a channel that no one on the
// way could have altered.
enum class TRunRule {
    Allowed,
    NeedsTrustedSignature,
    RefusedPlainHttpScript,
};
TRunRule RunRuleFor(const std::wstring& file, TFileOrigin origin);

// The origin of a file by the address it was downloaded from (empty: not downloaded).
TFileOrigin OriginOfAddress(const std::wstring& address);
