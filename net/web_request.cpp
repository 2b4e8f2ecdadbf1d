#include "net/web_request.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

#include "net/failure.h"
#include "net/text_decoding.h"
#include "net/tls_trust.h"

namespace net {
namespace {

using easy_handle = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;
using header_list = std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>;

void global_init() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            throw failure(failure_reason::could_not_connect, "curl_global_init failed");
        }
    });
}

template <typename T>
void set(CURL* curl, CURLoption option, T value) {
    if (curl_easy_setopt(curl, option, value) != CURLE_OK) {
        throw failure(failure_reason::could_not_connect,
                      "libcurl refused option " + std::to_string(static_cast<int>(option)));
    }
}

struct body_sink {
    std::string bytes;
    std::size_t cap = 0;
    bool over_cap = false;
};

std::size_t write_body(char* data, std::size_t size, std::size_t count, void* user) {
    auto* sink = static_cast<body_sink*>(user);
    const std::size_t n = size * count;
    if (n > sink->cap - sink->bytes.size()) {
        sink->over_cap = true;
        return 0;  // anything short of n makes libcurl abort with CURLE_WRITE_ERROR
    }
    sink->bytes.append(data, n);
    return n;
}

easy_handle new_request(const std::string& url, const request_options& options, body_sink& sink,
                        char* error_text) {
    global_init();
    easy_handle handle(curl_easy_init(), &curl_easy_cleanup);
    if (!handle) throw failure(failure_reason::could_not_connect, "curl_easy_init failed");
    CURL* c = handle.get();
    const request_limits& limits = options.limits;
    set(c, CURLOPT_URL, url.c_str());
    set(c, CURLOPT_ERRORBUFFER, error_text);
    set(c, CURLOPT_NOSIGNAL, 1L);
    // Every request stands alone: its own connection and handshake, no cookie engine.
    set(c, CURLOPT_FORBID_REUSE, 1L);
    set(c, CURLOPT_FRESH_CONNECT, 1L);
    set(c, CURLOPT_SSL_SESSIONID_CACHE, 0L);
    // The program reads no environment, so no proxy from http_proxy and the like either.
    set(c, CURLOPT_PROXY, "");
    set(c, CURLOPT_PROTOCOLS_STR, "http,https");
    set(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    set(c, CURLOPT_FOLLOWLOCATION, 1L);
    set(c, CURLOPT_MAXREDIRS, limits.max_redirects);
    set(c, CURLOPT_SSL_VERIFYPEER, 1L);
    set(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (const CURLcode code = detail::trust_authorities(c, options.ca_bundle); code != CURLE_OK) {
        throw failure(
            failure_reason::could_not_connect,
            std::string("libcurl refused the trusted authorities: ") + curl_easy_strerror(code));
    }
    set(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connect_timeout.count()));
    set(c, CURLOPT_LOW_SPEED_LIMIT, limits.low_speed_bytes);
    set(c, CURLOPT_LOW_SPEED_TIME, static_cast<long>(limits.low_speed_time.count()));
    set(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.max_body_bytes));
    // gzip and deflate only: offering brotli and zstd as well makes some servers compress every
    // small page at their slowest setting, which costs more than the transfer it saves.
    set(c, CURLOPT_ACCEPT_ENCODING, "gzip, deflate");
    sink.cap = limits.max_body_bytes;
    set(c, CURLOPT_WRITEFUNCTION, &write_body);
    set(c, CURLOPT_WRITEDATA, static_cast<void*>(&sink));
    return handle;
}

long info_long(CURL* c, CURLINFO what) {
    long value = 0;
    curl_easy_getinfo(c, what, &value);
    return value;
}

failure_reason reason_for(CURL* c, CURLcode code, const body_sink& sink) {
    switch (code) {
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_CONNECT:
        case CURLE_URL_MALFORMAT:
        case CURLE_GOT_NOTHING:
        case CURLE_SEND_ERROR:
            return failure_reason::could_not_connect;
        case CURLE_RECV_ERROR:
            // Reset before any answer is a failed connection; after one, a broken transfer.
            return info_long(c, CURLINFO_RESPONSE_CODE) == 0 && sink.bytes.empty()
                       ? failure_reason::could_not_connect
                       : failure_reason::transfer_broken;
        case CURLE_OPERATION_TIMEDOUT:
            return failure_reason::timed_out;
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
            return failure_reason::certificate_not_trusted;
        case CURLE_SSL_CONNECT_ERROR:
            return info_long(c, CURLINFO_SSL_VERIFYRESULT) != 0
                       ? failure_reason::certificate_not_trusted
                       : failure_reason::could_not_connect;
        case CURLE_TOO_MANY_REDIRECTS:
            return failure_reason::too_many_redirects;
        case CURLE_UNSUPPORTED_PROTOCOL:
            return info_long(c, CURLINFO_REDIRECT_COUNT) > 0 ? failure_reason::redirect_refused
                                                             : failure_reason::could_not_connect;
        case CURLE_FILESIZE_EXCEEDED:
            return failure_reason::body_too_large;
        case CURLE_WRITE_ERROR:
            return sink.over_cap ? failure_reason::body_too_large : failure_reason::transfer_broken;
        default:  // partial body, bad chunking or content encoding, a malformed answer
            return failure_reason::transfer_broken;
    }
}

response perform(CURL* c, const body_sink& sink, const char* error_text) {
    const CURLcode code = curl_easy_perform(c);
    if (code != CURLE_OK) {
        std::string detail = curl_easy_strerror(code);
        if (error_text[0] != '\0') detail += std::string(": ") + error_text;
        throw failure(reason_for(c, code, sink), detail);
    }
    char* content_type = nullptr;  // of the final answer, after any redirects
    curl_easy_getinfo(c, CURLINFO_CONTENT_TYPE, &content_type);
    response r;
    r.status = info_long(c, CURLINFO_RESPONSE_CODE);
    r.text = decode_body(sink.bytes, content_type ? content_type : "");
    return r;
}

void append(header_list& list, const std::string& line) {
    curl_slist* grown = curl_slist_append(list.get(), line.c_str());
    if (!grown) throw std::bad_alloc();
    list.release();
    list.reset(grown);
}

}  // namespace

response get(const std::string& url, const request_options& options) {
    body_sink sink;
    char error_text[CURL_ERROR_SIZE] = {};
    const easy_handle handle = new_request(url, options, sink, error_text);
    return perform(handle.get(), sink, error_text);
}

response post(const std::string& url, const std::string& body, const std::string& content_type,
              const std::string& extra_header, const request_options& options) {
    body_sink sink;
    char error_text[CURL_ERROR_SIZE] = {};
    header_list headers(nullptr, &curl_slist_free_all);  // outlives the handle that points at it
    const easy_handle handle = new_request(url, options, sink, error_text);
    CURL* c = handle.get();
    append(headers, "Content-Type: " + content_type);
    if (!extra_header.empty()) append(headers, extra_header);
    append(headers, "Expect:");  // no 100-continue round trip for a small form
    set(c, CURLOPT_HTTPHEADER, headers.get());
    set(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    set(c, CURLOPT_POSTFIELDS, body.c_str());
    return perform(c, sink, error_text);
}

}  // namespace net
