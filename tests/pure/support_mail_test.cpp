/*
 * Pins down the mail built for support: how the body joins the user's text and the log, and whom
 * it names as sender and recipient.
 */
#include "wizard/SupportMail.h"

#include <gtest/gtest.h>

TEST(SupportMail, TheUserTextThenLineFeedCarriageReturnThenTheWholeLog)
{
    const std::vector<std::wstring> log{L"14.12.2026 8:00:01  * FormCreate", L"----", L"14.12.2026 8:00:02  Chyba"};
    // Each log line ends in CR LF, the last too, while LF CR, the other way round, follows the
    // user's text even when the text or the log is empty.
    const std::wstring logText = L"14.12.2026 8:00:01  * FormCreate\r\n----\r\n14.12.2026 8:00:02  Chyba\r\n";
    struct Case {
        std::wstring userText;
        std::vector<std::wstring> log;
        std::wstring body;
    };
    for (const Case& c : {Case{L"", log, L"\n\r" + logText},
                          Case{L"Po kliknutí na Další\r\nspadlo.", log, L"Po kliknutí na Další\r\nspadlo.\n\r" + logText},
                          Case{L"jen text", {}, L"jen text\n\r"}})
        EXPECT_EQ(BuildSupportMail(c.userText, c.log, L"podpora@example.cz", L"Chyba").body, c.body);
}

TEST(SupportMail, GoesToTheSupportAddressFromInstalace)
{
    const TSupportMail mail = BuildSupportMail(L"", {}, L"podpora@example.cz", L"Chyba při instalaci systému NORVIK.");
    EXPECT_EQ(mail.subject, L"Chyba při instalaci systému NORVIK.");
    // The address goes into name and address alike, with the SMTP: prefix.
    EXPECT_EQ(mail.recipientAddress, L"SMTP:podpora@example.cz");
    EXPECT_EQ(mail.recipientName, L"SMTP:podpora@example.cz");
    EXPECT_EQ(mail.originatorName, L"Instalace");
    EXPECT_EQ(mail.originatorAddress, L"Instalace");
}
