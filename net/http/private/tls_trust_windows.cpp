// Which authorities a request trusts on Windows, where libcurl uses Schannel and the system store.

#include "net/http/private/tls_trust.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// After <windows.h>, which it needs.
#include <wincrypt.h>

#include <memory>

namespace net::detail {
namespace {

// Wine's ntdll alone has this export.
bool running_under_wine() {
    static const bool wine = [] {
        const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
        return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
    }();
    return wine;
}

struct store_close {
    // Without CERT_CLOSE_STORE_CHECK_FLAG closing cannot fail.
    void operator()(HCERTSTORE store) const { CertCloseStore(store, 0); }
};
using owned_store = std::unique_ptr<void, store_close>;

struct context_free {
    void operator()(const CERT_CONTEXT* cert) const { CertFreeCertificateContext(cert); }
};
using owned_context = std::unique_ptr<const CERT_CONTEXT, context_free>;

// One certificate as PEM ("-----BEGIN CERTIFICATE-----" lines); false when it cannot be encoded.
bool append_pem(std::string& out, const CERT_CONTEXT& cert) {
    DWORD size = 0;  // with the terminating NUL
    if (!CryptBinaryToStringA(cert.pbCertEncoded, cert.cbCertEncoded, CRYPT_STRING_BASE64HEADER,
                              nullptr, &size) ||
        size == 0) {
        return false;
    }
    std::string pem(size, '\0');
    if (!CryptBinaryToStringA(cert.pbCertEncoded, cert.cbCertEncoded, CRYPT_STRING_BASE64HEADER,
                              pem.data(), &size)) {
        return false;
    }
    pem.resize(size);  // now without the NUL
    out += pem;
    return true;
}

// The trusted roots of the system's "ROOT" store, PEM-encoded one after another. A store that
// cannot be read whole gives nothing, and nothing trusts nobody.
std::string system_roots_pem() {
    const owned_store store(CertOpenSystemStoreW(0, L"ROOT"));
    if (!store) return {};
    std::string pem;
    // Each call frees the context it is given and returns the next, or null after the last.
    for (owned_context cert(CertEnumCertificatesInStore(store.get(), nullptr)); cert;
         cert.reset(CertEnumCertificatesInStore(store.get(), cert.release()))) {
        if (!append_pem(pem, *cert)) return {};
    }
    // The end of the store, and not a failure to read on.
    const DWORD end = GetLastError();
    if (end != static_cast<DWORD>(CRYPT_E_NOT_FOUND) && end != ERROR_NO_MORE_FILES) return {};
    return pem;
}

// Read once per process, and kept until it ends, for libcurl to read without copying.
const std::string& wine_trusted_roots() {
    static const std::string roots = system_roots_pem();
    return roots;
}

}  // namespace

// libcurl's Schannel backend trusts Windows' certificate store unless it is given a file, and
// leaves checking the peer to Schannel. Wine's Schannel accepts any certificate when asked to
// check it itself, so there the store's trusted roots are handed to libcurl as its authorities,
// which makes libcurl check the chain and the host name itself, as it does with a file.
// A revocation server that cannot be reached (a firewall, a proxy, a captive portal) does not
// fail every request; a certificate known to be revoked still fails.
CURLcode trust_authorities(CURL* request, const std::string& bundle_path) {
    const CURLcode code = curl_easy_setopt(request, CURLOPT_SSL_OPTIONS,
                                           static_cast<long>(CURLSSLOPT_REVOKE_BEST_EFFORT));
    if (code != CURLE_OK) return code;
    if (!bundle_path.empty()) return curl_easy_setopt(request, CURLOPT_CAINFO, bundle_path.c_str());
    if (!running_under_wine()) return CURLE_OK;
    const std::string& roots = wine_trusted_roots();
    curl_blob blob{};
    blob.data = const_cast<char*>(roots.data());  // libcurl only reads it
    blob.len = roots.size();
    blob.flags = CURL_BLOB_NOCOPY;
    return curl_easy_setopt(request, CURLOPT_CAINFO_BLOB, &blob);
}

// Schannel reads the store itself in each handshake; under Wine the roots are read now.
void prepare_trust(const std::string& bundle_path) {
    if (bundle_path.empty() && running_under_wine()) wine_trusted_roots();
}

}  // namespace net::detail
