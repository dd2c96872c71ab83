#include "sql/RunPolicy.h"

#include <cwctype>

namespace {
std::wstring Lower(std::wstring text)
{
    for (auto& c : text) c = wchar_t(std::towlower(c));
    return text;
}

bool EndsWith(const std::wstring& text, const std::wstring& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}
}

TRunRule RunRuleFor(const std::wstring& file, TFileOrigin origin)
{
    if (origin == TFileOrigin::LocalFolder) return TRunRule::Allowed;
    const std::wstring name = Lower(file);
    if (EndsWith(name, L".cmd") || EndsWith(name, L".bat"))
        return origin == TFileOrigin::Https ? TRunRule::Allowed : TRunRule::RefusedPlainHttpScript;
    // Any other file from the web (an .exe, an .msi or whatever the shell would open) must be signed.
    return TRunRule::NeedsTrustedSignature;
}

TFileOrigin OriginOfAddress(const std::wstring& address)
{
    if (address.empty()) return TFileOrigin::LocalFolder;
    return Lower(address).rfind(L"https:", 0) == 0 ? TFileOrigin::Https : TFileOrigin::Http;
}
