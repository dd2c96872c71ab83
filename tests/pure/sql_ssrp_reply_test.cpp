/*
 * Feeds hand-built datagrams to the reply parser and compares the entry names that come out.
 * Record writes the text of one instance, Reply puts the header before it, and Entries runs the
 * parser and turns its result into plain strings. A reply counts as a whole: it gives all its
 * instances or nothing.
 */
#include "sql/SsrpReply.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {
using Bytes = std::vector<std::uint8_t>;

// The header is the kind byte and then the text length in two bytes, low byte first: 300 is 0x012C
// and goes out as 2C 01. A statedLength that differs from the text makes a header that contradicts
// its content. Only 16 bits fit, so a longer text would be stated wrongly.
Bytes Reply(const std::string& text, std::optional<std::size_t> statedLength = std::nullopt,
            std::uint8_t kind = SsrpServerResponse)
{
    const std::size_t stated = statedLength.value_or(text.size());
    Bytes datagram{kind, std::uint8_t(stated & 0xFF), std::uint8_t(stated >> 8)};
    datagram.insert(datagram.end(), text.begin(), text.end());
    return datagram;
}

// Of the two closing semicolons the first ends the value 1433 and the second ends the record,
// which is why records can simply be joined. The names go in unescaped, so a test can break the
// record through them.
std::string Record(const std::string& server, const std::string& instance)
{
    return "ServerName;" + server + ";InstanceName;" + instance + ";IsClustered;No;Version;15.0.2000.5;tcp;1433;;";
}

// The entries a datagram gives, or nullopt when it is dropped.
std::optional<std::vector<std::string>> Entries(const Bytes& datagram)
{
    const auto instances = ParseSsrpReply(datagram);
    // Nullopt is kept apart from an empty list, so a dropped reply cannot pass for one that lists
    // no instances.
    if (!instances) return std::nullopt;
    std::vector<std::string> entries;
    for (const auto& instance : *instances) entries.push_back(SsrpEntryName(instance));
    return entries;
}

using List = std::vector<std::string>;

// The default instance, in either case, gives the server name alone; another instance follows it
// after a backslash. Several records keep their order.
TEST(ParseSsrpReply, ListsEveryInstanceOfAWellFormedReply)
{
    const struct {
        std::string text;
        List entries;
    } cases[] = {
        {Record("SRV01", "MSSQLSERVER"), {"SRV01"}},
        {Record("SRV01", "mssqlserver"), {"SRV01"}},
        {Record("SRV01", "NORVIK"), {"SRV01\\NORVIK"}},
        {Record("SRV01", "MSSQLSERVER") + Record("SRV01", "NORVIK") + Record("SRV01", "SQLEXPRESS"),
         {"SRV01", "SRV01\\NORVIK", "SRV01\\SQLEXPRESS"}},
        // The keys in another order and case, with named pipes and an empty value.
        {"instancename;NORVIK;np;\\\\SRV02\\pipe\\MSSQL$NORVIK\\sql\\query;servername;SRV02;tcp;;;", {"SRV02\\NORVIK"}},
        // Bytes of the server's code page pass as they are.
        {Record("SRV\xC8", "\xDA\xC8TO"), {"SRV\xC8\\\xDA\xC8TO"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Entries(Reply(c.text)), c.entries) << c.text;
}

// Each case breaks one rule, and a good record next to a broken one does not save the reply.
TEST(ParseSsrpReply, DropsEveryReplyThatIsNotWellFormedAsAWhole)
{
    const std::string good = Record("SRV01", "NORVIK");
    const struct {
        const char* what;
        Bytes datagram;
    } cases[] = {
        {"empty datagram", {}},
        {"header only, no text", Reply("")},
        {"short header", {SsrpServerResponse, 0x01}},
        {"another kind of message", Reply(good, std::nullopt, 0x04)},
        {"the request itself", {SsrpBroadcastRequest}},
        {"states more than it holds", Reply(good, good.size() + 1)},
        {"states less than it holds", Reply(good, good.size() - 1)},
        {"states the maximum, holds little", Reply(good, 0xFFFF)},
        {"no end mark", Reply("ServerName;SRV01;InstanceName;NORVIK;")},
        {"no end mark at all", Reply("ServerName;SRV01;InstanceName;NORVIK")},
        {"key without value", Reply("ServerName;SRV01;InstanceName")},
        {"no server name", Reply("InstanceName;NORVIK;tcp;1433;;")},
        {"no instance name", Reply("ServerName;SRV01;tcp;1433;;")},
        {"empty server name", Reply(Record("", "NORVIK"))},
        {"empty instance name", Reply(Record("SRV01", ""))},
        {"server name twice", Reply("ServerName;A;ServerName;B;InstanceName;C;;")},
        {"backslash in a name", Reply(Record("SRV01\\X", "NORVIK"))},
        {"connection-text characters in a name", Reply(Record("SRV01", "N=\"{x}"))},
        {"line break in a name", Reply(Record("SRV01\r\nFAKE", "NORVIK"))},
        {"null byte in the text", Reply(std::string("ServerName;SRV\0;InstanceName;A;;", 33))},
        {"name too long", Reply(Record(std::string(MaxSsrpNameLength + 1, 'S'), "NORVIK"))},
        {"one good and one broken record", Reply(good + "ServerName;SRV02;;")},
        {"trailing bytes after the last record", Reply(good + "x")},
        {"nothing but end marks", Reply(";;")},
    };
    for (const auto& c : cases) EXPECT_EQ(Entries(c.datagram), std::nullopt) << c.what;
}

TEST(ParseSsrpReply, TakesNamesUpToTheirBoundAndSurvivesTheLargestDatagrams)
{
    const std::string longest(MaxSsrpNameLength, 'S');
    EXPECT_EQ(Entries(Reply(Record(longest, "NORVIK"))), List{longest + "\\NORVIK"});

    // The largest length the header can state, then one byte more than that.
    Bytes largest = Reply(std::string(0xFFFF - 2, 'x') + ";;");
    // The text is 65533 + 2 = 65535 bytes, so the stated length is right and the reply is dropped
    // for its content.
    EXPECT_EQ(Entries(largest), std::nullopt);
    Bytes tooLong = Reply(std::string(0xFFFF, 'x'));
    // Added after the header was written, so the header still states 0xFFFF while the text holds
    // 65536 bytes.
    tooLong.push_back('x');
    EXPECT_EQ(Entries(tooLong), std::nullopt);
}

}
