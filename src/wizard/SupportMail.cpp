/*
 * Assembles the support mail in memory, as wide text without any mail interface.
 */
#include "wizard/SupportMail.h"

TSupportMail BuildSupportMail(const std::wstring& userText, const std::vector<std::wstring>& logLines,
                              const std::wstring& techSupport, const std::wstring& subject)
{
    TSupportMail mail;
    mail.subject = subject;
    mail.body = userText + L"\n\r";
    for (const std::wstring& line : logLines) mail.body += line + L"\r\n";
    mail.originatorName = L"Instalace";
    mail.originatorAddress = L"Instalace";
    mail.recipientName = L"SMTP:" + techSupport;
    // Name and address are the same string, so the address carries the prefix too.
    mail.recipientAddress = mail.recipientName;
    return mail;
}
