#include "net/trust_store.h"

#include <curl/curl.h>
#include <openssl/err.h>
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

}  // namespace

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
    return stores.emplace(bundle_path, std::move(store)).first->second.get();
}

}  // namespace net::detail
