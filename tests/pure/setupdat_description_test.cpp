/*
 * Checks how the XML description of an installation is decoded, parsed and turned into the fields
 * of a TSetupDat. Small documents are built as strings, passed to ReadDescription and compared
 * field by field or, through DescribeSetupDat, as a whole. Loads that must fail go through
 * ThrownBy, which turns the exception into text, so a test can check the cause and then what the
 * object still holds. The later tests call ParseXmlDocument directly for the size bounds and load
 * documents that declare entities or an outside DTD.
 */
#include "base/UnicodeConvert.h"
#include "setupdat/SetupDat.h"
#include "setupdat/TextEncodings.h"
#include "setupdat/XmlDocument.h"
#include "support/DescribeSetupDat.h"
#include "support/SetupDatFixtures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

using testing::HasSubstr;

namespace {
// Both parts are inserted as they are, so they must be well-formed XML with markup characters
// already escaped.
std::string Document(const std::string& main, const std::string& zipFiles)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Setup><Main>" + main + "</Main><ZipFiles>" + zipFiles +
           "</ZipFiles></Setup>";
}

// The object belongs to the caller, who can look at what was read before the failure. If nothing
// is thrown, the returned text contains none of the expected causes, so the caller's check fails.
std::string ThrownBy(TSetupDat& setupDat, const std::string& xml)
{
    try {
        setupDat.ReadDescription(xml);
    } catch (const std::exception& error) {
        return error.what();
    }
    return "(nothing thrown)";
}
}

class DescriptionEncodingTest : public testing::TestWithParam<const char*> {};

TEST_P(DescriptionEncodingTest, EveryEncodingGivesTheSameDescription)
{
    TSetupDat setupDat(FixtureHooks());
    // The parameter is part of the fixture's file name: "utf-8" reads description-utf-8.xml. The
    // files differ in their bytes but must all give one description.
    setupDat.ReadDescription(SetupDatFixtureBytes(std::string("description-") + GetParam() + ".xml"));
    EXPECT_EQ(DescribeSetupDat(setupDat), ExpectedFixtureDescription());
}

INSTANTIATE_TEST_SUITE_P(Encodings, DescriptionEncodingTest,
                         testing::Values("utf-8", "utf-16le", "utf-16be", "windows-1250", "iso-8859-2"),
                         [](const auto& info) {
                             // GoogleTest allows no hyphen in a test name, so "utf-16le" becomes
                             // "utf16le".
                             std::string name = info.param;
                             std::erase(name, '-');
                             return name;
                         });

// Natively iconv reads them; the Windows tests read the same descriptions
// through the system's code pages, as the program does.
#ifndef _WIN32
TEST(DeclaredEncodings, EveryDescriptionReadsWithItsText)
{
    const std::vector<TDeclaredEncodingFixture> fixtures = DeclaredEncodingFixtures();
    // Without a lower limit an empty list would let the loop pass without checking anything.
    EXPECT_GE(fixtures.size(), 10u);
    for (const TDeclaredEncodingFixture& fixture : fixtures) {
        SCOPED_TRACE(fixture.file);
        // A new object for each fixture, so that a value left by the one before cannot pass for
        // this one's.
        TSetupDat setupDat(FixtureHooks());
        setupDat.ReadDescription(SetupDatFixtureBytes(fixture.file));
        EXPECT_EQ(setupDat.DBName, fixture.text);
        EXPECT_EQ(setupDat.InstallPath, L"C:\\" + fixture.text);
    }
}

TEST(DeclaredEncodings, IconvKnowsEveryEncodingOfTheTable)
{
    // Plain ASCII must decode to itself in each encoding of the table, so an entry whose name the
    // converter does not know shows up here.
    for (const TTextEncoding& encoding : KnownTextEncodings())
        EXPECT_EQ(DecodeWithBuiltInConverter("Norvik 3.1", encoding), L"Norvik 3.1") << encoding.name;
}
#endif

TEST(DeclaredEncodings, BytesThatAreNotTextInTheEncodingFailTheLoadWithItsName)
{
    TSetupDat setupDat(FixtureHooks());
    // 0x81 begins a two-byte character in Shift_JIS; here the document ends instead.
    EXPECT_THAT(ThrownBy(setupDat, "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><Setup><Main/><ZipFiles/></Setup>\x81"),
                HasSubstr("Shift_JIS"));
    // An unknown name fails with another message than bytes that do not decode, and the name is
    // repeated as the document wrote it.
    EXPECT_THAT(ThrownBy(setupDat, "<?xml version=\"1.0\" encoding=\"EBCDIC-NORVIK\"?><Setup/>"),
                HasSubstr("the document's encoding EBCDIC-NORVIK is not known"));
}

TEST(ReadDescription, MissingElementsGiveEmptyValues)
{
    TSetupDat setupDat;
    // The root may have any name, and ZipFiles may come before Main. With both empty the object
    // must equal a new one.
    setupDat.ReadDescription("<anything><ZipFiles/><Main/></anything>");
    EXPECT_EQ(DescribeSetupDat(setupDat), DescribeSetupDat(TSetupDat()));
    EXPECT_TRUE(setupDat.ZipFiles.empty());
}

TEST(ReadDescription, ConvertsValuesByTheirRules)
{
    TSetupDat setupDat(FixtureHooks());
    // Whole numbers are read leniently here: blanks in front are skipped and reading stops at the
    // first character that does not belong, so " 12 kusů" gives 12 and "abc" gives 0. A
    // hexadecimal prefix is understood. TypInstalace follows a stricter rule, tested further down.
    setupDat.ReadDescription(Document(
        "<Password>\u00A1\u00A2\u00A3</Password><OnlyVersion>True</OnlyVersion><MinDiskFree>abc</MinDiskFree>"
        "<InstallServer>%ProgramFiles%\\Server</InstallServer><InstallDir>100%</InstallDir>"
        "<MSSQL>%NOSUCHVAR%\\Norvik</MSSQL><WinVerMinor>2</WinVerMinor><VersionProd>0x1</VersionProd>"
        "<TypInst> 12 kusů</TypInst><DBName><![CDATA[Data <1>]]></DBName>",
        "<ZipFile><DirInstall>%ProgramFiles%\\x</DirInstall></ZipFile>"));
    EXPECT_EQ(setupDat.ZipPassword, L"abc");
    // "True" with a capital letter does not switch the flag on.
    EXPECT_FALSE(setupDat.OnlyVersion);
    EXPECT_EQ(setupDat.MinDiskFree, 0);
    EXPECT_EQ(setupDat.InstallServer, L"%ProgramFiles%\\Server") << "taken unchanged";
    // A single percent sign encloses no variable name and stays as it is.
    EXPECT_EQ(setupDat.InstallPath, L"100%");
    // A variable that does not exist is replaced by nothing, which leaves the path starting with
    // its backslash.
    EXPECT_EQ(setupDat.MSSQLInstall, L"\\Norvik");
    // The document holds only WinVerMinor, so the major number stays 0.
    EXPECT_EQ(setupDat.WinVerzeMajor, 0);
    EXPECT_EQ(setupDat.WinVerzeMinor, 2);
    EXPECT_EQ(setupDat.VersionProd, 1);
    EXPECT_EQ(setupDat.TypInst, 12);
    EXPECT_EQ(setupDat.DBName, L"Data <1>");
    EXPECT_EQ(setupDat.DefaultDBName(), L"Data <1>");
    ASSERT_EQ(setupDat.ZipFiles.size(), 1u);
    EXPECT_EQ(setupDat.ZipFiles[0].DirInstall, L"%ProgramFiles%\\x") << "package folders are not expanded";
}

TEST(ReadDescription, MinDiskFreeIsA64BitNumber)
{
    // 8796093022208 is 2 to the power of 43 and would be lost in 32 bits. A negative number is
    // kept, and an empty element counts as 0.
    for (auto [text, value] : {std::pair{"500", 500LL}, {"-1", -1LL}, {"0", 0LL}, {"", 0LL},
                               {"8796093022208", 8796093022208LL}}) {
        TSetupDat setupDat;
        setupDat.ReadDescription(Document(std::string("<MinDiskFree>") + text + "</MinDiskFree>", ""));
        EXPECT_EQ(setupDat.MinDiskFree, value) << text;
    }
}

TEST(ReadDescription, ElementNamesAreCaseSensitiveButZipFileIsNot)
{
    TSetupDat setupDat;
    // Each misspelt element carries a value of its own, so taking it by mistake would show. The
    // Comment element inside ZipFiles has a FileName too, yet must not become a third package.
    setupDat.ReadDescription(Document("<installlang>EN</installlang><InstallLang>DE</InstallLang>",
                                      "<zipfile><FileName>A</FileName><filename>ignored</filename></zipfile>"
                                      "<Comment><FileName>not a package</FileName></Comment>"
                                      "<ZipFILE><FileName>A</FileName></ZipFILE>"));
    EXPECT_EQ(setupDat.InstallLang, L"DE");
    ASSERT_EQ(setupDat.ZipFiles.size(), 2u) << "two packages of the same name both count";
    EXPECT_EQ(setupDat.ZipFiles[0].FileName, L"A");
    EXPECT_EQ(setupDat.ZipFiles[1].FileName, L"A");

    // Fields inside Main may be missing, but Main itself may not, and "main" does not stand in for
    // it.
    EXPECT_THAT(ThrownBy(setupDat, "<Setup><main/><ZipFiles/></Setup>"), HasSubstr("Main"));
}

struct TypInstalaceCase {
    const char* element;  // nullptr: no TypInstalace element
    std::optional<TTypeInstall> kind;  // empty: the load fails
};

class TypInstalaceTest : public testing::TestWithParam<TypInstalaceCase> {};

TEST_P(TypInstalaceTest, IsTrimmedAndConvertedStrictly)
{
    const TypInstalaceCase& c = GetParam();
    // A null element leaves TypInstalace out altogether, which is a different document from one
    // with an empty TypInstalace.
    std::string package = "<ZipFile><FileName>P</FileName>" +
                          (c.element ? "<TypInstalace>" + std::string(c.element) + "</TypInstalace>" : "") +
                          "</ZipFile>";
    TSetupDat setupDat;
    if (c.kind) {
        setupDat.ReadDescription(Document("", package));
        ASSERT_EQ(setupDat.ZipFiles.size(), 1u);
        EXPECT_EQ(setupDat.ZipFiles[0].TypeInstall, *c.kind);
    } else {
        EXPECT_THAT(ThrownBy(setupDat, Document("", package)), HasSubstr("is not a valid integer value"));
        // A package whose type cannot be read is not added to the list.
        EXPECT_TRUE(setupDat.ZipFiles.empty());
    }
}

// White space around the number is dropped, and "$2" and "0x2" are both read as hexadecimal. A
// missing or empty element, and whole numbers that name no kind, such as 7 and -1, give tiFenna.
// Anything left over after the number fails the load, as does 9999999999, which does not fit into
// 32 bits.
INSTANTIATE_TEST_SUITE_P(Cases, TypInstalaceTest, testing::Values(
    TypInstalaceCase{" 3 ", tiPradelUpdate},
    TypInstalaceCase{"\t\n1\r\n", tiFennaUpdate},
    TypInstalaceCase{"", tiFenna},
    TypInstalaceCase{nullptr, tiFenna},
    TypInstalaceCase{"7", tiFenna},
    TypInstalaceCase{"-1", tiFenna},
    TypInstalaceCase{"4", tiNorvikDemo},
    TypInstalaceCase{"$2", tiPradel},
    TypInstalaceCase{"0x2", tiPradel},
    TypInstalaceCase{"x", std::nullopt},
    TypInstalaceCase{"3x", std::nullopt},
    TypInstalaceCase{"2.0", std::nullopt},
    TypInstalaceCase{"9999999999", std::nullopt}));

TEST(ReadDescription, StopsAtTheFirstFailureKeepingWhatWasRead)
{
    TSetupDat setupDat;
    // Set beforehand to show that a field read after the failing one is not touched. Nothing is
    // rolled back: LocalPath, read earlier, keeps its new value.
    setupDat.DBName = L"before";
    EXPECT_THAT(ThrownBy(setupDat, Document("<LocalPath>C:\\Local</LocalPath><InstallLang><CZ/></InstallLang>"
                                            "<DBName>after</DBName>",
                                            "<ZipFile/>")),
                HasSubstr("InstallLang holds child elements"));
    EXPECT_EQ(setupDat.LocalPath, L"C:\\Local");
    EXPECT_EQ(setupDat.DBName, L"before");
    EXPECT_TRUE(setupDat.ZipFiles.empty());

    TSetupDat packages;
    // The first package is complete and stays, the second fails and is not added, and the third is
    // never reached.
    EXPECT_THAT(ThrownBy(packages, Document("", "<ZipFile><FileName>1</FileName></ZipFile>"
                                                "<ZipFile><FileName><b>2</b></FileName></ZipFile>"
                                                "<ZipFile><FileName>3</FileName></ZipFile>")),
                HasSubstr("FileName holds child elements"));
    ASSERT_EQ(packages.ZipFiles.size(), 1u);
    EXPECT_EQ(packages.ZipFiles[0].FileName, L"1");
}

TEST(ReadDescription, RefusesDocumentsThatAreNotWellFormed)
{
    TSetupDat setupDat;
    EXPECT_THAT(ThrownBy(setupDat, ""), HasSubstr("XML error"));
    EXPECT_THAT(ThrownBy(setupDat, "<Setup><Main></Setup>"), HasSubstr("line 1"));
    EXPECT_THAT(ThrownBy(setupDat, "<?xml version=\"1.0\" encoding=\"x-norvik-9\"?><Setup/>"), HasSubstr("encoding"));
    // In UTF-8 the byte 0xC8 starts a two-byte character, but "<" follows instead of a second
    // byte.
    EXPECT_THAT(ThrownBy(setupDat, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Setup>\xC8</Setup>"),
                HasSubstr("XML error"));
}

TEST(ParseXmlDocument, BoundsTheNestingDepth)
{
    // A depth of 3 gives three opening tags followed by three closing ones, so the root counts as
    // the first level.
    auto nested = [](int depth) {
        std::string xml;
        for (int i = 0; i < depth; ++i) xml += "<e>";
        for (int i = 0; i < depth; ++i) xml += "</e>";
        return xml;
    };
    EXPECT_NO_THROW(ParseXmlDocument(nested(MaxXmlDepth)));
    EXPECT_THROW(ParseXmlDocument(nested(MaxXmlDepth + 1)), std::runtime_error);
}

struct XmlBoundCase {
    // Also becomes the test's name, so only letters, digits and underscores may be used.
    const char* what;
    std::string xml;
    const char* refusal;  // nullptr: parses
};

class XmlBoundTest : public testing::TestWithParam<XmlBoundCase> {};

TEST_P(XmlBoundTest, RefusesOnlyWhatGoesPastTheBound)
{
    if (!GetParam().refusal) {
        EXPECT_NO_THROW(ParseXmlDocument(GetParam().xml));
        return;
    }
    // Written as try and catch because the message matters as well as the exception: each bound
    // has to be refused for its own reason.
    try {
        ParseXmlDocument(GetParam().xml);
        ADD_FAILURE() << "parsed";
    } catch (const std::runtime_error& error) {
        EXPECT_THAT(error.what(), HasSubstr(GetParam().refusal));
    }
}

std::string WithElements(size_t count)
{
    std::string xml = "<Setup>";
    // Starts at 1 because the root is an element too: a count of 3 gives Setup with two children.
    for (size_t i = 1; i < count; ++i) xml += "<a/>";
    return xml + "</Setup>";
}

std::string WithText(const std::string& text)
{
    // The refusal names the element holding the long text, so the expected messages depend on
    // InstallDir here.
    return "<Setup><Main><InstallDir>" + text + "</InstallDir></Main></Setup>";
}

// The documents follow the constants, but the expected messages spell out 100000 and 64 KiB, so a
// changed bound must be changed there as well. In the last case neither half reaches the limit;
// together with the one "&" between them they pass it by one byte.
INSTANTIATE_TEST_SUITE_P(Bounds, XmlBoundTest, testing::Values(
    XmlBoundCase{"elements_at_the_bound", WithElements(MaxXmlElements), nullptr},
    XmlBoundCase{"one_element_more", WithElements(MaxXmlElements + 1), "more than 100000 elements"},
    XmlBoundCase{"text_at_the_bound", WithText(std::string(MaxXmlTextLength, 'x')), nullptr},
    XmlBoundCase{"one_byte_more", WithText(std::string(MaxXmlTextLength + 1, 'x')),
                 "text of element InstallDir is longer than 64 KiB"},
    // Expat hands a text over in pieces (here split at every reference); the bound is on the whole.
    XmlBoundCase{"text_in_pieces", WithText(std::string(MaxXmlTextLength / 2, 'x') + "&amp;" +
                                            std::string(MaxXmlTextLength / 2, 'x')),
                 "longer than 64 KiB"}),
    [](const auto& info) { return std::string(info.param.what); });

// Whatever a document declares, the parser reads nothing but its bytes: the
// secret file never reaches a value, and documents that would need it fail.
class XmlEntitySafetyTest : public testing::Test {
protected:
    // Must stay the first member: members are initialised in the order of declaration, and both
    // files below are written into this folder.
    TScratchFolder scratch;
    std::string secretUrl = Utf8FromWide(WriteScratchFile(scratch, "secret.txt", "SECRET"));
    std::string dtdUrl = Utf8FromWide(WriteScratchFile(scratch, "entities.dtd", "<!ENTITY x \"SECRET\">"));

    // Searches the whole description, so the secret would be found in whichever field it landed.
    // The cause is only returned, and the caller has to check it.
    std::string Load(const std::string& xml)
    {
        TSetupDat setupDat;
        std::string error = ThrownBy(setupDat, xml);
        EXPECT_THAT(DescribeSetupDat(setupDat), testing::Not(HasSubstr(L"SECRET")));
        return error;
    }
};

TEST_F(XmlEntitySafetyTest, RefusesEntityDeclarations)
{
    // The declaration itself is refused, whether it points to a file or to a network address. In
    // the third document the DTD would declare x, but the load already fails at p, which would
    // have brought that DTD in.
    EXPECT_THAT(Load("<!DOCTYPE Setup [<!ENTITY x SYSTEM \"" + secretUrl + "\">]>"
                     "<Setup><Main><DBName>&x;</DBName></Main><ZipFiles/></Setup>"),
                HasSubstr("declares the entity x"));
    EXPECT_THAT(Load("<!DOCTYPE Setup [<!ENTITY x SYSTEM \"http://127.0.0.1:9/x\">]>"
                     "<Setup><Main><DBName>&x;</DBName></Main><ZipFiles/></Setup>"),
                HasSubstr("declares the entity x"));
    EXPECT_THAT(Load("<!DOCTYPE Setup [<!ENTITY % p SYSTEM \"" + dtdUrl + "\"> %p;]>"
                     "<Setup><Main><DBName>&x;</DBName></Main><ZipFiles/></Setup>"),
                HasSubstr("declares the entity p"));

    // Each entity stands for ten of the one before: a is 10 characters, b is 100, and j would be
    // 10 to the power of 10. Since the first declaration ends the load, none of this is expanded.
    std::string bomb = "<!DOCTYPE Setup [<!ENTITY a \"aaaaaaaaaa\">";
    for (char level = 'b'; level <= 'j'; ++level) {
        bomb.append("<!ENTITY ").append(1, level).append(" \"");
        for (int i = 0; i < 10; ++i) bomb.append("&").append(1, char(level - 1)).append(";");
        bomb.append("\">");
    }
    bomb += "]><Setup><Main><DBName>&j;</DBName></Main><ZipFiles/></Setup>";
    EXPECT_THAT(Load(bomb), HasSubstr("declares the entity a"));
}

TEST_F(XmlEntitySafetyTest, NeverReadsAnExternalDtd)
{
    // The DTD does declare x, so the complaint that x is undeclared shows that the file was not
    // read.
    EXPECT_THAT(Load("<!DOCTYPE Setup SYSTEM \"" + dtdUrl + "\"><Setup><Main><DBName>&x;</DBName></Main>"
                     "<ZipFiles/></Setup>"),
                HasSubstr("undeclared entity x"));

    TSetupDat setupDat;
    // The secret file holds no DTD syntax, so reading it would break the load. No entity is used
    // here, and the document loads normally.
    setupDat.ReadDescription("<!DOCTYPE Setup SYSTEM \"" + secretUrl + "\"><Setup><Main><DBName>d</DBName>"
                             "</Main><ZipFiles/></Setup>");
    EXPECT_EQ(setupDat.DBName, L"d") << "a DTD that is never read cannot spoil the document";
}
