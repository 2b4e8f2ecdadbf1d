#include "bench/bare_curl.h"

#include <curl/curl.h>

#include <mutex>
#include <stdexcept>

namespace bench {
namespace {

std::size_t discard(char*, std::size_t size, std::size_t count, void*) { return size * count; }

}  // namespace

void bare_request(const std::string& url, const bare_options& how) {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    CURL* c = curl_easy_init();
    if (!c) throw std::runtime_error("curl_easy_init failed");
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    // Without this the floor would be libcurl writing the body to stdout.
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &discard);
    // A proxy from the environment would measure the proxy, not the request.
    curl_easy_setopt(c, CURLOPT_PROXY, "");
    if (how.accept_encoding) curl_easy_setopt(c, CURLOPT_ACCEPT_ENCODING, how.accept_encoding);
    if (!how.ca_bundle.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, how.ca_bundle.c_str());
    if (how.post_body) curl_easy_setopt(c, CURLOPT_POSTFIELDS, how.post_body->c_str());
    const CURLcode code = curl_easy_perform(c);
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(c);
    if (code != CURLE_OK) throw std::runtime_error(curl_easy_strerror(code));
    if (status != 200) throw std::runtime_error("status " + std::to_string(status));
}

}  // namespace bench
