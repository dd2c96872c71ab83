/*
 * Converts the mail's wide fields to 8-bit strings, points the Simple MAPI structures at them and
 * makes one call into a library loaded for it. The strings and structures are locals of the
 * sending function, so they stay valid until the call returns.
 */
#include "wizard/SupportMailSend.h"

#include "base/TextConvert.h"

#include <mapi.h>

namespace {
// Owns one module reference and releases it at scope exit; a function taken from the module must
// not be called after that. Copies are deleted because two owners would free the same reference
// twice.
class Library {
public:
    explicit Library(const wchar_t* name) : module_(LoadLibraryW(name)) {}
    ~Library() { if (module_) FreeLibrary(module_); }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
    HMODULE Get() const { return module_; }

private:
    HMODULE module_;
};

// Simple MAPI takes mutable 8-bit strings that must outlive the call.
char* Mutable(std::string& text) { return text.data(); }
}

void SendSupportMail(const TSupportMail& mail, HWND parent)
{
    std::string subject = ToAnsi(mail.subject);
    std::string body = ToAnsi(mail.body);
    std::string originatorName = ToAnsi(mail.originatorName);
    std::string originatorAddress = ToAnsi(mail.originatorAddress);
    std::string recipientName = ToAnsi(mail.recipientName);
    std::string recipientAddress = ToAnsi(mail.recipientAddress);

    MapiRecipDesc originator{};
    originator.ulRecipClass = MAPI_ORIG;
    originator.lpszName = Mutable(originatorName);
    originator.lpszAddress = Mutable(originatorAddress);
    MapiRecipDesc recipient{};
    recipient.ulRecipClass = MAPI_TO;
    recipient.lpszName = Mutable(recipientName);
    recipient.lpszAddress = Mutable(recipientAddress);
    MapiMessage message{};
    message.lpszSubject = Mutable(subject);
    message.lpszNoteText = Mutable(body);
    message.lpOriginator = &originator;
    message.nRecipCount = 1;
    message.lpRecips = &recipient;

    Library mapi(L"MAPI32.DLL");
    if (!mapi.Get()) return;
    auto send = reinterpret_cast<LPMAPISENDMAIL>(reinterpret_cast<void*>(GetProcAddress(mapi.Get(), "MAPISendMail")));
    if (!send) return;
    // Session 0 passes no existing session, so MAPI_LOGON_UI allows a logon prompt if one is
    // needed.
    send(0, ULONG_PTR(parent), &message, MAPI_LOGON_UI | MAPI_DIALOG, 0);
}
