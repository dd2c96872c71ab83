#pragma once

// The maker's contact data shown on the finish page and behind the logos:
// placeholders of whoever ships the product, kept together to be replaced.
namespace MakerContacts {
inline constexpr const wchar_t* Address[] = {
    L"Kavrin Systems s.r.o.",
    L"Vzorová 1234/5",
    L"100 00 Praha 10",
};
inline constexpr const wchar_t* SupportMail = L"podpora@norvik.example";
inline constexpr const wchar_t* SupportPhone = L"+420 000 000 000";
inline constexpr const wchar_t* ManualUrl = L"https://www.norvik.example/prirucka";
inline constexpr const wchar_t* KnowledgeBaseUrl = L"https://www.norvik.example/znalosti";
inline constexpr const wchar_t* WebUrl = L"https://www.norvik.example";
}
