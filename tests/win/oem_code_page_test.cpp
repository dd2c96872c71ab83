// The system's OEM code page, with which the Windows program reads entry
// names, against the program's own table that the native build reads them with.
#include "setupdat/CodePages.h"
#include "setupdat/SystemOemCodePage.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {
TEST(SystemOemCodePageTest, IsTheSystemsAndAgreesWithTheOwnTableOf852)
{
    ASSERT_EQ(GetOEMCP(), 852u) << "the test prefix runs in a Czech locale";
    const TOemCodePage oem = SystemOemCodePage();
    EXPECT_EQ(oem.number, 852u);
    std::string every;
    for (int byte = 1; byte < 0x100; ++byte) every += char(byte);
    EXPECT_EQ(oem.decode(every), WideFromCodePage(every, Ibm852()));
    EXPECT_EQ(oem.decode(""), L"");
}
}
