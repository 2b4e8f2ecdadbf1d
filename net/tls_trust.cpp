#include "net/tls_trust.h"

#ifdef _WIN32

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

#else

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

#include <map>
#include <memory>
#include <mutex>
#include <new>

namespace net::detail {
namespace {

struct store_free {
    void operator()(X509_STORE* s) const { X509_STORE_free(s); }
};
using owned_store = std::unique_ptr<X509_STORE, store_free>;

std::string default_bundle() {
    // libcurl knows the bundle it was built to use; ask a throwaway handle for it.
    std::string path;
    if (CURL* probe = curl_easy_init()) {
        char* info = nullptr;
        if (curl_easy_getinfo(probe, CURLINFO_CAINFO, &info) == CURLE_OK && info) path = info;
        curl_easy_cleanup(probe);
    }
    if (path.empty()) path = X509_get_default_cert_file();
    return path;
}

// Never null; owned by the cache, lives until the process ends.
X509_STORE* trust_store(const std::string& bundle_path) {
    static std::mutex lock;
    static std::map<std::string, owned_store> stores;
    const std::lock_guard<std::mutex> guard(lock);
    auto it = stores.find(bundle_path);
    if (it != stores.end()) return it->second.get();

    owned_store store(X509_STORE_new());
    if (!store) throw std::bad_alloc();
    const std::string file = bundle_path.empty() ? default_bundle() : bundle_path;
    // A failed load leaves the store empty: every peer then fails verification, as it should.
    if (X509_STORE_load_file(store.get(), file.c_str()) != 1) ERR_clear_error();
    // As libcurl sets up its own store: a trusted certificate that is not self-signed (an
    // intermediate authority) ends a chain too, as Windows' verification lets it.
    if (X509_STORE_set_flags(store.get(), X509_V_FLAG_PARTIAL_CHAIN) != 1) throw std::bad_alloc();
    return stores.emplace(bundle_path, std::move(store)).first->second.get();
}

CURLcode use_trust_store(CURL*, void* ssl_ctx, void* store) {
    SSL_CTX_set1_cert_store(static_cast<SSL_CTX*>(ssl_ctx), static_cast<X509_STORE*>(store));
    return CURLE_OK;
}

}  // namespace

// libcurl would read the bundle again for every fresh handle: its own CA cache lives in the
// handle (or multi handle), not the process. So the store is loaded here once and handed to each
// handshake through libcurl's OpenSSL context callback.
CURLcode trust_authorities(CURL* request, const std::string& bundle_path) {
    CURLcode code = curl_easy_setopt(request, CURLOPT_CAINFO, static_cast<char*>(nullptr));
    if (code == CURLE_OK) {
        code = curl_easy_setopt(request, CURLOPT_CAPATH, static_cast<char*>(nullptr));
    }
    if (code == CURLE_OK) {
        code = curl_easy_setopt(request, CURLOPT_SSL_CTX_FUNCTION, &use_trust_store);
    }
    if (code == CURLE_OK) {
        code = curl_easy_setopt(request, CURLOPT_SSL_CTX_DATA,
                                static_cast<void*>(trust_store(bundle_path)));
    }
    return code;
}

void prepare_trust(const std::string& bundle_path) {
    trust_store(bundle_path);
    // The first context of the process reads OpenSSL's configuration and sets up its methods.
    std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> context(SSL_CTX_new(TLS_client_method()),
                                                              &SSL_CTX_free);
    if (!context) throw std::bad_alloc();
}

}  // namespace net::detail

#endif
