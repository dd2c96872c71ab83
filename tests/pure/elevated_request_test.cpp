#include "app/ElevatedRequest.h"
#include "base/OperationErrors.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {
const std::wstring kLowerSwitch = L"-0cc5c50cb7d643b68cb900bf000fffd5";
const std::wstring kSlashSwitch = L"/0CC5C50CB7D643B68CB900BF000FFFD5";

// The operation keeps the bare pointer, so the string has to outlive it. Without one the text it
// receives is dropped.
TElevatedOperation Returning(std::uint32_t result, std::wstring* parameters = nullptr)
{
    TElevatedOperation operation;
    operation.Function = [=](const std::wstring& text) {
        if (parameters) *parameters = text;
        return result;
    };
    return operation;
}

// Throws a copy with the type given at the call, so a handler sees TAbortError, TComError or even
// an int as such.
template <typename Error>
TElevatedOperation Throwing(Error error)
{
    TElevatedOperation operation;
    operation.Function = [=](const std::wstring&) -> std::uint32_t { throw error; };
    return operation;
}
}

TEST(ElevationSwitch, SlashOrHyphenInAnyCaseAndNothingElse)
{
    struct Case {
        std::wstring argument;
        bool isSwitch;
    };
    // The switch has to be the whole argument: a leading blank, a missing last digit or one extra
    // character makes it something else.
    for (const Case& c : {Case{kLowerSwitch, true}, Case{kSlashSwitch, true},
                          Case{L"-0Cc5C50CB7D643B68CB900BF000FFFD5", true},
                          Case{L"0CC5C50CB7D643B68CB900BF000FFFD5", false},
                          Case{L"\\0CC5C50CB7D643B68CB900BF000FFFD5", false},
                          Case{L" -0CC5C50CB7D643B68CB900BF000FFFD5", false},
                          Case{L"-0CC5C50CB7D643B68CB900BF000FFFD", false},
                          Case{L"-0CC5C50CB7D643B68CB900BF000FFFD5x", false}, Case{L"-u", false}, Case{L"", false}})
        EXPECT_EQ(IsElevationSwitch(c.argument), c.isSwitch) << testing::PrintToString(c.argument);
    EXPECT_TRUE(HasElevationSwitch({L"C:\\Norvik", L"-u", kLowerSwitch}));
    EXPECT_FALSE(HasElevationSwitch({L"C:\\Norvik", L"-u"}));
    EXPECT_FALSE(HasElevationSwitch({}));
}

TEST(ElevatedParameterText, LeavesOutTheSwitchQuotesArgumentsWithBlanksAndTrims)
{
    struct Case {
        std::vector<std::wstring> arguments;
        std::wstring text;
    };
    // Inner quotes are doubled only in an argument that needs quotes itself, so a"b passes
    // unchanged. An empty argument adds nothing but its separator, which leaves two blanks in the
    // middle; at the ends blanks are trimmed.
    for (const Case& c : {
             Case{{L"C:\\Program Files\\X", L"-u", kSlashSwitch}, L"\"C:\\Program Files\\X\" -u"},
             Case{{kLowerSwitch, L"C:\\Norvik", kSlashSwitch, L"-b"}, L"C:\\Norvik -b"},
             Case{{L"say \"hi\" there", L"a\"b"}, L"\"say \"\"hi\"\" there\" a\"b"},
             Case{{L"C:\\Norvik", L"", L"-u"}, L"C:\\Norvik  -u"},
             Case{{kLowerSwitch}, L""},
             Case{{}, L""},
         })
        EXPECT_EQ(ElevatedParameterText(c.arguments), c.text);
}

TEST(ElevatedExitCode, WhyNothingRanOrWhatTheOperationReturned)
{
    const std::vector<std::wstring> arguments{L"C:\\Program Files\\X", L"-u", kLowerSwitch};
    std::wstring parameters = L"untouched";
    // Rights are checked first: without them the answer is the same whether or not an operation is
    // registered.
    EXPECT_EQ(ElevatedExitCode(false, Returning(0, &parameters), arguments), kElevatedNotAdministrator);
    EXPECT_EQ(parameters, L"untouched") << "nothing runs without administrator rights";
    EXPECT_EQ(ElevatedExitCode(false, TElevatedOperation{}, arguments), kElevatedNotAdministrator);
    EXPECT_EQ(ElevatedExitCode(true, TElevatedOperation{}, arguments), kElevatedNothingRegistered);

    EXPECT_EQ(ElevatedExitCode(true, Returning(0, &parameters), arguments), 0u);
    EXPECT_EQ(parameters, L"\"C:\\Program Files\\X\" -u");
    EXPECT_EQ(ElevatedExitCode(true, Returning(1603), arguments), 1603u);
    // GetExitCodeProcess reports this value for a process that still runs, so it is replaced by
    // the general failure code.
    EXPECT_EQ(ElevatedExitCode(true, Returning(kStillActive), arguments), kElevatedFailed)
        << "a waiting caller must never take a finished copy for a running one";
}

TEST(ElevatedExitCode, AnErrorOfTheOperationBecomesItsCode)
{
    const std::vector<std::wstring> arguments{L"C:\\Norvik", kSlashSwitch};
    EXPECT_EQ(ElevatedExitCode(true, Throwing(TAbortError()), arguments), kElevatedAborted);
    // The error's code passes through with its 32 bits unchanged, although it is negative where
    // long has 32 bits.
    EXPECT_EQ(ElevatedExitCode(true, Throwing(TComError("CoCreateInstance", long(0x80040154))), arguments),
              0x80040154u);
    // The replacement also holds for a code that comes from an error and not from a return value.
    EXPECT_EQ(ElevatedExitCode(true, Throwing(TComError("still active", kStillActive)), arguments), kElevatedFailed);
    EXPECT_EQ(ElevatedExitCode(true, Throwing(std::runtime_error("disk")), arguments), kElevatedFailed);
    // An int is no std::exception, so this needs a handler for everything else.
    EXPECT_EQ(ElevatedExitCode(true, Throwing(42), arguments), kElevatedFailed);
}
