#pragma once
#include <optional>
#include <string>

struct TPackSetupOptions {
    // The packages the description names lie here: their SHA-256 goes into it.
    std::optional<std::wstring> packagesFolder;
    // Signs the description with this secret key (minisign's format)...
    std::optional<std::wstring> keyFile;
    // ...or stores this signature of it, made by minisign.
    std::optional<std::wstring> signatureFile;
};

// pack-setup: the description's bytes (with the packages' hashes when asked)
// as the entry "setup.dat" of a new container encrypted with the build's
// container password, its signature beside it as "setup.dat.minisig". A
// description the installer's reader refuses is refused here.
int PackSetup(const std::wstring& descriptionPath, const std::wstring& setupDatPath, const TPackSetupOptions& options);

// sign: the description in an existing container signed anew with the key.
int SignSetup(const std::wstring& setupDatPath, const std::wstring& keyFile);

// keygen: a new key pair in minisign's files; an existing file is not replaced.
int KeyGen(const std::wstring& secretKeyPath, const std::wstring& publicKeyPath);
