/*
 * Loads signed, unsigned and altered archives under different maker keys and checks whether the
 * description is taken, what Signed says and which cause is given. The makerPublicKey hook sets
 * the rule: a real key demands a matching signature, NoMakerKey takes signed and unsigned
 * descriptions alike, and a malformed key fails the load. The remaining tests cover the parsing of
 * public keys and the written form of key ids, which the cause for a foreign key relies on.
 */
#include "base/UnicodeConvert.h"
#include "setupdat/Minisign.h"
#include "setupdat/SetupDat.h"
#include "support/DescribeSetupDat.h"
#include "support/SetupDatFixtures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::HasSubstr;

namespace {
// The fixtures' maker key, made by minisign beside them.
TSetupDatHooks MakerHooks()
{
    TSetupDatHooks hooks = FixtureHooks();
    // The hook gets the whole file with its comment line; the bare key line would do as well, as
    // the MinisignPublicKey test shows.
    hooks.makerPublicKey = SetupDatFixtureBytes("maker.pub");
    return hooks;
}
}

TEST(SignedDescription, SignedByMinisignWithTheMakersKeyLoads)
{
    // The signature adds nothing to the values: both archives must give the same description as
    // the unsigned fixtures.
    for (const char* fixture : {"signed.zip", "signed-traditional.zip"}) {
        TSetupDat setupDat(MakerHooks());
        const TOutcome read = setupDat.ReadSetupDat(SetupDatFixture(fixture));
        EXPECT_TRUE(read) << fixture << ": " << Utf8FromWide(read.Cause);
        EXPECT_TRUE(setupDat.Signed) << fixture;
        EXPECT_EQ(DescribeSetupDat(setupDat), ExpectedFixtureDescription()) << fixture;
    }
}

struct TRefusedSignature {
    const char* fixture;
    const char* cause;
};

class RefusedSignatureTest : public testing::TestWithParam<TRefusedSignature> {};

TEST_P(RefusedSignatureTest, IsALoadFailureWithItsCause)
{
    TSetupDat setupDat(MakerHooks());
    const TOutcome read = setupDat.ReadSetupDat(SetupDatFixture(GetParam().fixture));
    EXPECT_FALSE(read);
    EXPECT_FALSE(setupDat.LoadedSetupDat);
    EXPECT_FALSE(setupDat.Signed);
    EXPECT_THAT(Utf8FromWide(read.Cause), HasSubstr(GetParam().cause));
    // These checks fix the order of the load: the signature is judged before Main and ZipFiles are
    // read. A later failure, such as a missing ZipFiles element, would leave the values of Main
    // behind.
    EXPECT_TRUE(setupDat.ZipFiles.empty()) << "nothing of a refused description is taken";
    EXPECT_EQ(setupDat.InstallPath, L"");
}

// unencrypted.zip loads in ContainerTest and is refused here; only the key in the hooks differs.
// The cause for another key is cut off before the id, which TheOtherKeyIsNamedAsMinisignNamesIt
// checks.
INSTANTIATE_TEST_SUITE_P(
    Signatures, RefusedSignatureTest,
    testing::Values(TRefusedSignature{"signed-unsigned.zip", "no signature"},
                    TRefusedSignature{"unencrypted.zip", "no signature"},
                    TRefusedSignature{"signed-other-key.zip", "signed by another key (id "},
                    TRefusedSignature{"signed-changed-xml.zip", "the signature does not match"},
                    TRefusedSignature{"signed-changed-signature.zip", "the signature does not match"},
                    TRefusedSignature{"signed-changed-comment.zip", "the trusted comment does not match"},
                    TRefusedSignature{"signed-legacy.zip", "legacy form"},
                    TRefusedSignature{"signed-garbled.zip", "not in minisign's format"}),
    [](const auto& info) {
        std::string name = info.param.fixture;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

// Signed means that a signature was verified against the maker's key, not that one is present, so
// it stays false even for signed.zip.
TEST(SignedDescription, ABuildWithoutAKeyTakesEitherButCallsNeitherSigned)
{
    for (const char* fixture : {"signed.zip", "signed-unsigned.zip", "signed-other-key.zip"}) {
        TSetupDatHooks hooks = FixtureHooks();
        hooks.makerPublicKey = NoMakerKey;
        TSetupDat setupDat(hooks);
        EXPECT_TRUE(setupDat.ReadSetupDat(SetupDatFixture(fixture))) << fixture;
        EXPECT_FALSE(setupDat.Signed) << fixture;
    }
}

TEST(SignedDescription, TheOtherKeyIsNamedAsMinisignNamesIt)
{
    const std::string pub = SetupDatFixtureBytes("other.pub");
    const std::optional<TMinisignPublicKey> other = ParseMinisignPublicKey(pub);
    ASSERT_TRUE(other);
    // minisign's own comment line ends with the id it prints.
    const std::string firstLine = pub.substr(0, pub.find('\n'));
    // The id is whatever follows the last space of the first line. The fixture must keep plain
    // line feeds, or a carriage return would stick to the id.
    EXPECT_EQ(firstLine.substr(firstLine.rfind(' ') + 1), KeyIdText(other->keyId));

    TSetupDat setupDat(MakerHooks());
    EXPECT_THAT(Utf8FromWide(setupDat.ReadSetupDat(SetupDatFixture("signed-other-key.zip")).Cause),
                HasSubstr(KeyIdText(other->keyId)));
}

// minisign prints the id as a number, which one key in sixteen begins with a zero digit of.
TEST(SignedDescription, AKeyIdIsWrittenWithoutLeadingZerosAsMinisignWritesIt)
{
    // The id is stored with its lowest byte first, so the text starts from the last byte: 03 0F 4B
    // and so on down to 6B, less the leading zero, gives 15 digits. With 13 as the last byte all
    // 16 digits appear.
    EXPECT_EQ(KeyIdText({0x6B, 0x65, 0xF2, 0x9A, 0x21, 0x4B, 0x0F, 0x03}), "30F4B219AF2656B");
    EXPECT_EQ(KeyIdText({0x6B, 0x65, 0xF2, 0x9A, 0x21, 0x4B, 0x0F, 0x13}), "130F4B219AF2656B");
    EXPECT_EQ(KeyIdText({0x0B, 0, 0, 0, 0, 0, 0, 0}), "B");
    // An id of zero still keeps one digit.
    EXPECT_EQ(KeyIdText({}), "0");
}

TEST(MinisignPublicKey, TakesTheKeyLineOrTheWholeFileAndNothingElse)
{
    const std::string pub = SetupDatFixtureBytes("maker.pub");
    // Takes the second line without its line break: from just after the first break, with the
    // distance between the two breaks less one as the length.
    const std::string line = pub.substr(pub.find('\n') + 1, pub.find('\n', pub.find('\n') + 1) - pub.find('\n') - 1);
    ASSERT_TRUE(ParseMinisignPublicKey(pub));
    ASSERT_TRUE(ParseMinisignPublicKey(line));
    EXPECT_EQ(MinisignPublicKeyLine(*ParseMinisignPublicKey(pub)), line);
    // Base64 works in groups of four characters, so the line shortened or lengthened by four still
    // consists of whole groups and has to be refused by its length. The fourth text has the right
    // length but a changed beginning.
    for (const std::string& bad : {std::string(), std::string("none"), line.substr(0, line.size() - 4),
                                  "RUQ" + line.substr(3), line + "AAAA"})
        EXPECT_FALSE(ParseMinisignPublicKey(bad)) << bad;

    // A key that cannot be parsed must not count as having no key: the load fails and the cause
    // names the key.
    TSetupDatHooks hooks = FixtureHooks();
    hooks.makerPublicKey = "not a key";
    TSetupDat setupDat(hooks);
    EXPECT_THAT(Utf8FromWide(setupDat.ReadSetupDat(SetupDatFixture("signed.zip")).Cause),
                HasSubstr("not a minisign public key"));
}
