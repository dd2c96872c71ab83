#include "sql/InstallerSignature.h"

#include <windows.h>

#include <softpub.h>
#include <wincrypt.h>
#include <wintrust.h>

#include <vector>

namespace {
std::wstring Hex(unsigned long value)
{
    wchar_t text[16];
    wsprintfW(text, L"0x%08lX", value);
    return text;
}

// The signer's certificate must name code signing among its uses: a
// certificate without that mark was not issued to sign programs.
bool AllowsCodeSigning(const CERT_CONTEXT* certificate)
{
    DWORD size = 0;
    if (!CertGetEnhancedKeyUsage(certificate, CERT_FIND_EXT_ONLY_ENHKEY_USAGE_FLAG, nullptr, &size) || size == 0)
        return false;
    std::vector<BYTE> buffer(size);
    auto* usage = reinterpret_cast<CERT_ENHKEY_USAGE*>(buffer.data());
    if (!CertGetEnhancedKeyUsage(certificate, CERT_FIND_EXT_ONLY_ENHKEY_USAGE_FLAG, usage, &size)) return false;
    for (DWORD i = 0; i < usage->cUsageIdentifier; ++i)
        if (lstrcmpA(usage->rgpszUsageIdentifier[i], szOID_PKIX_KP_CODE_SIGNING) == 0) return true;
    return false;
}

// WinVerifyTrust alone does not reject an untrusted root everywhere, so the
// signer's chain is checked again: it must end in a trusted root with no
// error, and the signer's certificate must be one for code signing.
TSignatureVerdict CheckSignerChain(HANDLE state)
{
    CRYPT_PROVIDER_DATA* provider = WTHelperProvDataFromStateData(state);
    CRYPT_PROVIDER_SGNR* signer = provider ? WTHelperGetProvSignerFromChain(provider, 0, FALSE, 0) : nullptr;
    if (!signer || !signer->pChainContext) return {false, L"no signer chain"};
    const CERT_CHAIN_CONTEXT* chain = signer->pChainContext;
    if (chain->TrustStatus.dwErrorStatus != CERT_TRUST_NO_ERROR)
        return {false, L"signer chain not trusted, status " + Hex(chain->TrustStatus.dwErrorStatus)};

    CERT_CHAIN_POLICY_PARA policy{sizeof(policy)};
    CERT_CHAIN_POLICY_STATUS status{sizeof(status)};
    if (!CertVerifyCertificateChainPolicy(CERT_CHAIN_POLICY_BASE, chain, &policy, &status) || status.dwError != 0)
        return {false, L"signer chain refused by the base policy, " + Hex(status.dwError)};

    if (!AllowsCodeSigning(chain->rgpChain[0]->rgpElement[0]->pCertContext))
        return {false, L"signer certificate not meant for code signing"};
    return {true, L""};
}
}

TSignatureVerdict VerifyInstallerSignature(const std::wstring& path)
{
    WINTRUST_FILE_INFO file{sizeof(file)};
    file.pcwszFilePath = path.c_str();
    WINTRUST_DATA data{sizeof(data)};
    data.dwUIChoice = WTD_UI_NONE;
    data.fdwRevocationChecks = WTD_REVOKE_NONE;
    data.dwUnionChoice = WTD_CHOICE_FILE;
    data.pFile = &file;
    data.dwStateAction = WTD_STATEACTION_VERIFY;
    GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
    const LONG verified = WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);

    TSignatureVerdict verdict = verified == ERROR_SUCCESS
                                    ? CheckSignerChain(data.hWVTStateData)
                                    : TSignatureVerdict{false, L"signature not verified, " + Hex(unsigned(verified))};
    data.dwStateAction = WTD_STATEACTION_CLOSE;
    WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
    return verdict;
}
