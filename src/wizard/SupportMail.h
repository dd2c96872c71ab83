#pragma once
#include <string>
#include <vector>

// The mail to technical support after a failed installation, as the user's
// mail program gets it: the user's own text, then the whole log.
struct TSupportMail {
    std::wstring subject;
    std::wstring body;
    std::wstring originatorName;
    std::wstring originatorAddress;
    std::wstring recipientName;
    std::wstring recipientAddress;
};

// body: the user's text, a line feed and a carriage return, then the log's
// lines each ended by CR LF; the recipient is "SMTP:" and the support address.
TSupportMail BuildSupportMail(const std::wstring& userText, const std::vector<std::wstring>& logLines,
                              const std::wstring& techSupport, const std::wstring& subject);
