// Makes a test certificate authority trusted, or no longer trusted, in the
// session's prefix: "add FILE" or "remove FILE" with a DER certificate, in the
// computer's root store, as an administrator does on a real Windows.
#include <windows.h>

#include <wincrypt.h>

#include <cwchar>
#include <vector>

int wmain(int argc, wchar_t** argv)
{
    if (argc != 3) return 2;
    const HANDLE file = CreateFileW(argv[2], GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 3;
    std::vector<BYTE> der(GetFileSize(file, nullptr));
    DWORD read = 0;
    ReadFile(file, der.data(), DWORD(der.size()), &read, nullptr);
    CloseHandle(file);

    const HCERTSTORE store = CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0, CERT_SYSTEM_STORE_LOCAL_MACHINE, L"Root");
    if (!store) return 4;
    bool done = false;
    if (wcscmp(argv[1], L"add") == 0) {
        done = CertAddEncodedCertificateToStore(store, X509_ASN_ENCODING, der.data(), read,
                                                CERT_STORE_ADD_REPLACE_EXISTING, nullptr);
    } else if (wcscmp(argv[1], L"remove") == 0) {
        const CERT_CONTEXT* wanted = CertCreateCertificateContext(X509_ASN_ENCODING, der.data(), read);
        const CERT_CONTEXT* found =
            wanted ? CertFindCertificateInStore(store, X509_ASN_ENCODING, 0, CERT_FIND_EXISTING, wanted, nullptr)
                   : nullptr;
        done = found && CertDeleteCertificateFromStore(found);
        if (wanted) CertFreeCertificateContext(wanted);
    }
    CertCloseStore(store, 0);
    return done ? 0 : 1;
}
