#pragma once
#include <string>

// Whether a file carries an Authenticode signature that verifies and whose
// signer's chain ends in a root this computer trusts, for code signing.
// Why not, in words for the log, when it does not.
struct TSignatureVerdict {
    bool Trusted = false;
    std::wstring Reason;
};
TSignatureVerdict VerifyInstallerSignature(const std::wstring& path);
