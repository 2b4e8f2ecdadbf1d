// Which authorities a request trusts on Linux, where libcurl uses OpenSSL.

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

#include <map>
#include <memory>
#include <mutex>
#include <new>

#include "net/http/private/tls_trust.h"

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

// libcurl's OpenSSL context callback, in its C frames: OpenSSL throws nothing, and the catch
// only keeps it so. A failed callback fails the handshake.
CURLcode use_trust_store(CURL*, void* ssl_ctx, void* store) noexcept {
    try {
        SSL_CTX_set1_cert_store(static_cast<SSL_CTX*>(ssl_ctx), static_cast<X509_STORE*>(store));
        return CURLE_OK;
    } catch (...) {
        return CURLE_ABORTED_BY_CALLBACK;
    }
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
