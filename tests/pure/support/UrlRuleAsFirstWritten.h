#pragma once
// The web-address rule as it was first written, with a capturing group repeated
// once per character: slow on long texts, but the reference for what is a web
// address. The tests and the address fuzzer compare the real rule with it.
#include "base/UnicodeConvert.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <string>

inline bool MatchesTheRuleAsFirstWritten(const std::wstring& url)
{
    static pcre2_code* rule = [] {
        const char* pattern = R"(^(http|https|ftp)\://[a-zA-Z0-9\-\.]+\.[a-zA-Z]{2,3}(:[a-zA-Z0-9]*)?/?)"
                              R"(([a-zA-Z0-9\-\._\?\,\'/\\\+&%\$#\=~])*[^\.\,\)\(\s]$)";
        int error;
        PCRE2_SIZE offset;
        return pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern), PCRE2_ZERO_TERMINATED,
                             PCRE2_CASELESS | PCRE2_UTF | PCRE2_DOLLAR_ENDONLY, &error, &offset, nullptr);
    }();
    static pcre2_match_data* match = pcre2_match_data_create_from_pattern(rule, nullptr);
    std::wstring text = url;
    for (wchar_t& c : text) {
        if (c == L'\\') c = L'/';
        if (c >= L'A' && c <= L'Z') c = wchar_t(c - L'A' + L'a');
    }
    const std::string subject = Utf8FromWide(text);
    return pcre2_match(rule, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), 0, 0, match, nullptr) >= 0;
}
