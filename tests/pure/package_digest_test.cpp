/*
 * Checks the hash test that a package must pass before it is unpacked, and the SHA-256 code
 * beneath it. PackageNeedsDigest tells whether the file has to be hashed at all, and
 * PackageDigestProblem compares the result with the stated hash and returns a cause if the package
 * is refused. FileSha256 is compared with TSha256 fed in one go, and TSha256 with libsodium.
 */
#include "base/UnicodeConvert.h"
#include "setupdat/LocalFile.h"
#include "setupdat/PackageDigest.h"
#include "setupdat/Sha256.h"
#include "setupdat/Sha256Instructions.h"

#include <algorithm>
#include "support/SetupDatFixtures.h"

#include <gtest/gtest.h>

namespace {
const std::string Abc = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";  // SHA-256 of "abc"

TZipFileCFG PackageStating(const std::wstring& sha256)
{
    TZipFileCFG package;
    package.FileName = L"Klient";
    package.Sha256 = sha256;
    return package;
}
}

TEST(PackageDigest, OnlyTheStatedHashOfTheFileLetsItBeUnpacked)
{
    // Only an unsigned description without a hash needs no digest. Upper case and surrounding
    // white space in the stated value are accepted, but a wrong last digit, two extra digits or a
    // "sha256:" prefix each refuse the package.
    struct {
        std::wstring stated;
        bool signedDescription;
        bool needsDigest;
        bool refused;
    } const cases[] = {
        {L"", false, false, false},                          // an unsigned description that states nothing
        {L"", true, true, true},                             // a signed one must state it
        {WideFromUtf8(Abc), false, true, false},
        {WideFromUtf8(Abc), true, true, false},
        {L" BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD\n", true, true, false},
        {L"ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ae", true, true, true},
        {L"ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad00", false, true, true},
        {L"sha256:ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f200", false, true, true},
    };
    for (const auto& c : cases) {
        const TZipFileCFG package = PackageStating(c.stated);
        EXPECT_EQ(PackageNeedsDigest(package, c.signedDescription), c.needsDigest);
        // Abc plays the hash computed from the file. A returned value is the cause of refusal, and
        // an empty optional lets the package through.
        EXPECT_EQ(PackageDigestProblem(package, c.signedDescription, Abc).has_value(), c.refused);
    }
}

TEST(PackageDigest, TheCauseNamesBothHashes)
{
    // Sixty-four hex digits are a well-formed hash, so the refusal comes from the mismatch and not
    // from the form.
    const std::string other(64, 'e');
    const std::optional<std::string> problem = PackageDigestProblem(PackageStating(WideFromUtf8(other)), true, Abc);
    ASSERT_TRUE(problem);
    EXPECT_NE(problem->find(other), std::string::npos);
    EXPECT_NE(problem->find(Abc), std::string::npos);
}

TEST(PackageDigest, FileSha256HashesTheWholeFileInPieces)
{
    TScratchFolder scratch;
    // Larger than one piece, so that the pieces must join up.
    std::string bytes(3 * (1 << 20) + 17, '\0');
    // Adding i / 7 keeps the bytes from repeating every 256, as i * 31 alone would, so that a
    // piece read twice or out of order changes the hash.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = char(i * 31 + i / 7);
    const std::wstring file = WriteScratchFile(scratch, "big.bin", bytes);
    const std::wstring small = WriteScratchFile(scratch, "abc.bin", "abc");
    EXPECT_EQ(FileSha256(small), Abc);
    TSha256 whole;
    whole.Update(bytes.data(), bytes.size());
    EXPECT_EQ(FileSha256(file), whole.HexDigest());
    // A file that cannot be opened gives an empty optional, not the hash of empty input.
    EXPECT_FALSE(FileSha256(file + L".missing"));
}

TEST(Sha256, TheProcessorsInstructionsAgreeWithThePortableCodeWhateverThePieces)
{
    if (!Sha256InstructionsAvailable()) GTEST_SKIP() << "this processor has no SHA instructions";
    std::string bytes(70000, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = char(i * 131 + i / 251);
    // SHA-256 works on blocks of 64 bytes and appends one byte and an 8-byte length. A tail of 55
    // just fits (55 + 1 + 8 = 64), while 56 needs another block; 119 and 120 repeat this one block
    // later.
    for (const std::size_t size : {0, 1, 55, 56, 63, 64, 65, 119, 120, 127, 128, 1000, 65543, 70000}) {
        unsigned char portable[crypto_hash_sha256_BYTES];
        crypto_hash_sha256(portable, reinterpret_cast<const unsigned char*>(bytes.data()), size);
        char expected[2 * sizeof portable + 1];
        sodium_bin2hex(expected, sizeof expected, portable, sizeof portable);
        for (const std::size_t piece : {std::size_t(1), std::size_t(13), std::size_t(64), std::size_t(4096), size}) {
            TSha256 hash;
            // The last piece is cut to what remains: 64 bytes in pieces of 13 end with one of 12.
            // For size 0 no Update runs, so the digest is that of empty input.
            for (std::size_t at = 0; at < size; at += std::max<std::size_t>(piece, 1))
                hash.Update(bytes.data() + at, std::min(std::max<std::size_t>(piece, 1), size - at));
            EXPECT_EQ(hash.HexDigest(), expected) << size << " bytes in pieces of " << piece;
        }
    }
}
