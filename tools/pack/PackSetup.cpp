/*
 * Turns an installer description into an encrypted container, signs the description in an existing
 * container again, and makes the key pair used for that. PackSetup and SignSetup both end in
 * WriteContainer, which stores the description and its optional signature and reads them back
 * before success is printed. A signature covers the exact bytes that are packed, so any change to
 * the XML has to come before signing. Exceptions from the description and container readers are
 * rethrown as TToolError with the file's path in front.
 */
#include "PackSetup.h"

#include "Console.h"
#include "DescriptionHashes.h"
#include "EncryptedEntries.h"
#include "SigningKey.h"
#include "ToolError.h"

#include "base/BuildSettings.h"
#include "base/UnicodeConvert.h"
#include "setupdat/ContainerReader.h"
#include "setupdat/LocalFile.h"
#include "setupdat/NativePath.h"
#include "setupdat/SetupDat.h"

#include <ctime>
#include <memory>

namespace {
// Used for writing, for reading back, for deriving the signature entry's name and inside the
// trusted comment, so all four agree on one name.
const char* const DescriptionEntry = "setup.dat";

// Parsing serves as the check that the installer's reader accepts the text. The parsed form is
// only for looking things up: what gets packed is the caller's xml, never something written back
// from the TSetupDat.
TSetupDat ReadableDescription(const std::wstring& descriptionPath, const std::string& xml)
{
    TSetupDat description;
    try {
        description.ReadDescription(xml);
    } catch (const std::exception& error) {
        throw TToolError(Utf8Path(descriptionPath) + ": the installer cannot read this description: " + error.what());
    }
    return description;
}

// An empty file is returned as an empty string; only a failed read throws.
std::string ReadWholeFile(const std::wstring& path)
{
    const std::optional<std::string> bytes = ReadFileBytes(path);
    if (!bytes) throw TToolError(Utf8Path(path) + ": cannot read the file");
    return *bytes;
}

// The file is closed by the unique_ptr on both the normal and the throwing path, and a null handle
// is never passed to fclose.
void WriteWholeFile(const std::wstring& path, const std::string& bytes)
{
    // The explicit fflush matters because the deleter drops fclose's result: a full disk may show
    // only when the buffer is written out. The null test has to stay first, since the later calls
    // use the handle.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(CreateLocalFile(path), &std::fclose);
    if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size() || std::fflush(file.get()))
        throw TToolError(Utf8Path(path) + ": cannot write the file");
}

// The description with the SHA-256 of each package it names, from the folder.
std::string HashedDescription(const std::wstring& descriptionPath, const std::string& xml, const std::wstring& folder)
{
    std::vector<std::string> hashes;
    // The loop refers directly to a data member of the returned temporary, which keeps that
    // temporary alive until the loop ends. Hashes are collected in the order of ZipFiles, one per
    // package, so three packages give three hashes even if two name the same file.
    for (const TZipFileCFG& package : ReadableDescription(descriptionPath, xml).ZipFiles) {
        const std::wstring file = JoinPath(folder, PackageArchiveName(package));
        const std::optional<std::string> hash = FileSha256(file);
        if (!hash) throw TToolError(Utf8Path(file) + ": cannot read the package to hash it");
        hashes.push_back(*hash);
    }
    // The error from WithPackageHashes is passed on with the description's path added, because
    // that function is given only the text and the hashes.
    try {
        return WithPackageHashes(xml, hashes);
    } catch (const TToolError& error) {
        throw TToolError(Utf8Path(descriptionPath) + ": " + error.what());
    }
}

// The path is passed a second time as text so that the parser can name the file in its errors.
TSigningKey ReadSigningKey(const std::wstring& keyFile)
{
    return ParseSecretKeyFile(ReadWholeFile(keyFile), Utf8Path(keyFile));
}

// minisign's own trusted comment, so that `minisign -V` shows what it would.
std::string Signature(const std::string& xml, const TSigningKey& key)
{
    const std::string comment = "timestamp:" + std::to_string(std::time(nullptr)) + "\tfile:" + DescriptionEntry +
                                "\thashed";
    return MinisignSignature(xml, key, comment);
}

// The installer's own reader must get back exactly what was packed.
void VerifyContainer(const std::wstring& setupDatPath, const std::string& xml,
                     const std::optional<std::string>& signature, const std::string& password)
{
    TSignedEntry readBack;
    try {
        readBack = ReadSignedContainerEntry(setupDatPath, DescriptionEntry, password);
    } catch (const std::exception& error) {
        throw TToolError(Utf8Path(setupDatPath) + ": the installer cannot read the written container: " + error.what());
    }
    // Both entries are compared byte for byte. When nothing was signed, the comparison holds only
    // if no signature is read back either.
    if (readBack.bytes != xml || readBack.signature != signature)
        throw TToolError(Utf8Path(setupDatPath) + ": the written container gives back other bytes than were packed");
}

// Shared last step of packing and signing. The signature must already belong to exactly this xml,
// as nothing here computes or adjusts it.
void WriteContainer(const std::wstring& setupDatPath, const std::string& xml, const std::optional<std::string>& signature)
{
    RequireAesSupport();
    // The installer opens the container with the UTF-8 bytes of this password, whatever the code page.
    const std::string password = Utf8FromWide(BuildSettings::ContainerPassword);
    TZipArchive container(setupDatPath, TZipArchive::TMode::CreateNew);
    AddEncryptedBytes(container, DescriptionEntry, xml, password);
    if (signature) AddEncryptedBytes(container, SignatureEntryName(DescriptionEntry), *signature, password);
    // libzip writes the archive out on closing, so the check that follows needs the container
    // closed first.
    container.Close();
    VerifyContainer(setupDatPath, xml, signature, password);
}

std::string SignedText(const std::optional<std::string>& signature)
{
    if (signature) return "signed";
    return "UNSIGNED: an installer built with a maker key refuses it";
}
}

// Contradictory options are refused before any file is read or written. The rest runs in a fixed
// order: read, add hashes, parse, sign, write.
int PackSetup(const std::wstring& descriptionPath, const std::wstring& setupDatPath, const TPackSetupOptions& options)
{
    if (options.keyFile && options.signatureFile) throw TUsageError("pack-setup takes --key or --signature, not both");
    if (options.packagesFolder && options.signatureFile)
        throw TUsageError("pack-setup --packages changes the description, so a signature made before cannot fit: "
                          "sign with --key, or hash the packages into the description before minisign signs it");
    std::string xml = ReadWholeFile(descriptionPath);
    if (options.packagesFolder) xml = HashedDescription(descriptionPath, xml, *options.packagesFolder);
    // Parsed after the hashes went in, so the text that is checked and counted is the text that is
    // packed. With a packages folder this is the second parse, as HashedDescription parses the
    // original text for the package names.
    const TSetupDat description = ReadableDescription(descriptionPath, xml);

    std::optional<std::string> signature;
    // The two options exclude each other, so at most one of these lines sets the signature; with
    // neither it stays empty and the container is written unsigned.
    if (options.keyFile) signature = Signature(xml, ReadSigningKey(*options.keyFile));
    if (options.signatureFile) signature = ReadWholeFile(*options.signatureFile);
    WriteContainer(setupDatPath, xml, signature);

    PrintLine("pack-setup: " + Utf8Path(setupDatPath) + " written: the description of " +
              std::to_string(description.ZipFiles.size()) + " packages" +
              (options.packagesFolder ? " with their SHA-256" : "") + ", AES-256, " + SignedText(signature));
    return 0;
}

// Keeps the description's bytes as they are and replaces only the signature; an earlier one is not
// consulted.
int SignSetup(const std::wstring& setupDatPath, const std::wstring& keyFile)
{
    // The key is read first, so an unusable key file ends the command before the container is
    // opened.
    const TSigningKey key = ReadSigningKey(keyFile);
    std::string xml;
    try {
        xml = ReadContainerEntry(setupDatPath, DescriptionEntry, Utf8FromWide(BuildSettings::ContainerPassword));
    } catch (const std::exception& error) {
        throw TToolError(Utf8Path(setupDatPath) + ": " + error.what());
    }
    // The description is already in memory here, which lets the container be written to the same
    // path it was read from.
    WriteContainer(setupDatPath, xml, Signature(xml, key));
    PrintLine("sign: " + Utf8Path(setupDatPath) + " signed with key " + KeyIdText(key.publicKey.keyId));
    return 0;
}

int KeyGen(const std::wstring& secretKeyPath, const std::wstring& publicKeyPath)
{
    // Both paths are checked before either file is written, so a refusal over the second path does
    // not leave the first file behind.
    for (const std::wstring& path : {secretKeyPath, publicKeyPath})
        if (FileExists(path)) throw TToolError(Utf8Path(path) + ": the file exists already; it is not replaced");
    const TSigningKey key = NewSigningKey();
    // The public key goes first: if writing it fails, no secret key has reached the disk.
    WriteWholeFile(publicKeyPath, PublicKeyFile(key.publicKey));
    WriteWholeFile(secretKeyPath, SecretKeyFile(key));
    PrintLine("keygen: key " + KeyIdText(key.publicKey.keyId) + ": secret key " + Utf8Path(secretKeyPath) +
              " (unprotected: keep it where only the maker can read it), public key " + Utf8Path(publicKeyPath));
    PrintLine("Build the installer with -DNORVIK_MAKER_PUBLIC_KEY=" + MinisignPublicKeyLine(key.publicKey));
    return 0;
}
