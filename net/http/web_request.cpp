#include "net/http/web_request.h"

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <stdexcept>
#include <string_view>

#include "net/charset/decode_body.h"
#include "net/http/private/certificate_refusal.h"
#include "net/http/private/tls_trust.h"
#include "net/net_failure.h"
#include "net/text/ascii.h"

namespace net {
namespace {

using easy_handle = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;
using header_list = std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>;

// A request that could not be set up never reached the network: libcurl is out of memory, or
// was asked for something it cannot do, which is a fault of this program and not of the server.
[[noreturn]] void setup_fault(const std::string& what, CURLcode code) {
    if (code == CURLE_OUT_OF_MEMORY) throw std::bad_alloc();
    throw std::logic_error(what + ": " + curl_easy_strerror(code));
}

void global_init() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (const CURLcode code = curl_global_init(CURL_GLOBAL_DEFAULT); code != CURLE_OK) {
            setup_fault("curl_global_init failed", code);
        }
    });
}

template <typename T>
void set(CURL* curl, CURLoption option, T value) {
    if (const CURLcode code = curl_easy_setopt(curl, option, value); code != CURLE_OK) {
        setup_fault("libcurl refused option " + std::to_string(static_cast<int>(option)), code);
    }
}

template <typename T>
void get_info(CURL* curl, CURLINFO what, T* value) {
    if (const CURLcode code = curl_easy_getinfo(curl, what, value); code != CURLE_OK) {
        setup_fault("libcurl has no information " + std::to_string(static_cast<int>(what)), code);
    }
}

// The resolver's answers, shared by every request of the process and nothing else: connections,
// cookies and TLS sessions stay each request's own. A search asks for one host many times, and
// without the share every request would wait for the resolver again.
struct share_free {
    void operator()(CURLSH* share) const { curl_share_cleanup(share); }
};
using owned_share = std::unique_ptr<CURLSH, share_free>;

// libcurl locks each kind of shared data on its own; a lock per kind keeps them independent.
// The callbacks run inside libcurl's C frames, where no exception may pass: a kind outside the
// table (which libcurl never gives) takes the last lock rather than throwing. A lock that the
// system refuses (std::system_error) ends the process through noexcept: libcurl cannot be told,
// and would go on into the cache unlocked.
std::array<std::mutex, CURL_LOCK_DATA_LAST + 1> share_locks;

std::mutex& share_lock(curl_lock_data data) noexcept {
    const auto kind = static_cast<std::size_t>(data);
    return share_locks[kind < share_locks.size() ? kind : share_locks.size() - 1];
}
void lock_share(CURL*, curl_lock_data data, curl_lock_access, void*) noexcept {
    share_lock(data).lock();
}
void unlock_share(CURL*, curl_lock_data data, void*) noexcept { share_lock(data).unlock(); }

template <typename T>
void set_share(CURLSH* share, CURLSHoption option, T value) {
    if (const CURLSHcode code = curl_share_setopt(share, option, value); code != CURLSHE_OK) {
        if (code == CURLSHE_NOMEM) throw std::bad_alloc();
        throw std::logic_error(std::string("libcurl refused a share option: ") +
                               curl_share_strerror(code));
    }
}

owned_share new_resolver_share() {
    owned_share share(curl_share_init());
    if (!share) throw std::bad_alloc();
    set_share(share.get(), CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
    set_share(share.get(), CURLSHOPT_LOCKFUNC, &lock_share);
    set_share(share.get(), CURLSHOPT_UNLOCKFUNC, &unlock_share);
    return share;
}

// Lives until the process ends, after every request that uses it.
CURLSH* resolver_share() {
    static const owned_share share = new_resolver_share();
    return share.get();
}

// How long a cached answer is used before the resolver is asked again, so that a host that
// moves is found at its new address.
constexpr long dns_cache_seconds = 60;

// The request's whole wait: its own limit, or what is left before the deadline when that is
// sooner. libcurl reads 0 as no limit at all, so what is left is never rounded down to it.
long timeout_ms(const request_limits& limits, deadline until) {
    using std::chrono::milliseconds;
    const clock::time_point now = clock::now();
    if (until <= now) {
        throw failure(failure_reason::timed_out, "no time was left for the request");
    }
    const milliseconds left = std::chrono::ceil<milliseconds>(until - now);
    return static_cast<long>(
        std::max<milliseconds::rep>(1, std::min(limits.request_timeout, left).count()));
}

// A request that began over https must not be carried on over plain http.
const char* redirect_protocols(const std::string& url) {
    return ascii::to_lower(url.substr(0, 6)) == "https:" ? "https" : "http,https";
}

struct body_sink {
    std::string bytes;
    std::size_t cap = 0;
    bool over_cap = false;
    // What a callback caught (out of memory while storing the answer), thrown again once
    // libcurl has returned: a fault of this process, not of the server.
    std::exception_ptr fault;
    // Every Content-Type line of the answer, joined as a browser combines a repeated header;
    // libcurl itself gives only the last. Cleared when a redirect's answer gives way to the next.
    std::string content_type;
    bool has_content_type = false;
};

// One header line of an answer, in libcurl's C frames: nothing may be thrown from here.
std::size_t read_header(char* data, std::size_t size, std::size_t count, void* user) noexcept {
    auto* sink = static_cast<body_sink*>(user);
    const std::size_t n = size * count;
    std::string_view line(data, n);
    try {
        if (line.substr(0, 5) == "HTTP/") {  // a status line: another answer begins
            sink->content_type.clear();
            sink->has_content_type = false;
            return n;
        }
        constexpr std::string_view name = "content-type:";
        if (line.size() < name.size() ||
            ascii::to_lower(std::string(line.substr(0, name.size()))) != name)
            return n;
        line.remove_prefix(name.size());
        const auto is_http_space = [](char c) {
            return c == ' ' || c == '\t' || c == '\r' || c == '\n';
        };
        while (!line.empty() && is_http_space(line.front())) line.remove_prefix(1);
        while (!line.empty() && is_http_space(line.back())) line.remove_suffix(1);
        if (sink->has_content_type) sink->content_type += ", ";
        sink->content_type += line;
        sink->has_content_type = true;
        return n;
    } catch (...) {
        sink->fault = std::current_exception();
        return 0;  // libcurl ends the transfer
    }
}

// A piece of the body, in libcurl's C frames as well.
std::size_t write_body(char* data, std::size_t size, std::size_t count, void* user) noexcept {
    auto* sink = static_cast<body_sink*>(user);
    const std::size_t n = size * count;
    if (n > sink->cap - sink->bytes.size()) {
        sink->over_cap = true;
        return 0;  // anything short of n makes libcurl abort with CURLE_WRITE_ERROR
    }
    try {
        sink->bytes.append(data, n);
        return n;
    } catch (...) {
        sink->fault = std::current_exception();
        return 0;
    }
}

easy_handle new_request(const std::string& url, const request_options& options, deadline until,
                        body_sink& sink, char* error_text) {
    global_init();
    const long whole_wait_ms = timeout_ms(options.limits, until);
    easy_handle handle(curl_easy_init(), &curl_easy_cleanup);
    if (!handle) throw std::bad_alloc();  // curl_easy_init fails only for want of memory
    CURL* c = handle.get();
    const request_limits& limits = options.limits;
    set(c, CURLOPT_URL, url.c_str());
    set(c, CURLOPT_ERRORBUFFER, error_text);
    set(c, CURLOPT_NOSIGNAL, 1L);
    // A transfer that ends (its time is up, or it is stopped) while the resolver still waits for
    // an answer leaves the resolver's thread to finish alone, rather than waiting for it: a name
    // server that never answers would otherwise hold the request past every deadline.
    set(c, CURLOPT_QUICK_EXIT, 1L);
    // HTTP/1.1 on every platform, set rather than left to each build's libcurl (Linux's speaks
    // HTTP/2 over https, the Windows build has no HTTP/2): with a fresh connection per request,
    // HTTP/2's multiplexing has nothing to share, and both platforms then read the same answers.
    set(c, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    // Every request stands alone: its own connection and handshake, no cookie engine.
    set(c, CURLOPT_FORBID_REUSE, 1L);
    set(c, CURLOPT_FRESH_CONNECT, 1L);
    set(c, CURLOPT_SSL_SESSIONID_CACHE, 0L);
    set(c, CURLOPT_SHARE, resolver_share());
    set(c, CURLOPT_DNS_CACHE_TIMEOUT, dns_cache_seconds);
    // The program reads no environment, so no proxy from http_proxy and the like either.
    set(c, CURLOPT_PROXY, "");
    set(c, CURLOPT_PROTOCOLS_STR, "http,https");
    set(c, CURLOPT_REDIR_PROTOCOLS_STR, redirect_protocols(url));
    set(c, CURLOPT_FOLLOWLOCATION, 1L);
    set(c, CURLOPT_MAXREDIRS, limits.max_redirects);
    set(c, CURLOPT_SSL_VERIFYPEER, 1L);
    set(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (const CURLcode code = detail::trust_authorities(c, options.ca_bundle); code != CURLE_OK) {
        setup_fault("libcurl refused the trusted authorities", code);
    }
    // libcurl's connect phase ends at the sooner of the two.
    set(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connect_timeout.count()));
    set(c, CURLOPT_TIMEOUT_MS, whole_wait_ms);
    set(c, CURLOPT_LOW_SPEED_LIMIT, limits.low_speed_bytes);
    set(c, CURLOPT_LOW_SPEED_TIME, static_cast<long>(limits.low_speed_time.count()));
    set(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.max_body_bytes));
    // gzip and deflate only: offering brotli and zstd as well makes some servers compress every
    // small page at their slowest setting, which costs more than the transfer it saves.
    set(c, CURLOPT_ACCEPT_ENCODING, "gzip, deflate");
    sink.cap = limits.max_body_bytes;
    set(c, CURLOPT_WRITEFUNCTION, &write_body);
    set(c, CURLOPT_WRITEDATA, static_cast<void*>(&sink));
    set(c, CURLOPT_HEADERFUNCTION, &read_header);
    set(c, CURLOPT_HEADERDATA, static_cast<void*>(&sink));
    return handle;
}

long info_long(CURL* c, CURLINFO what) {
    long value = 0;
    get_info(c, what, &value);
    return value;
}

failure_reason reason_for(CURL* c, CURLcode code, const body_sink& sink, const char* error_text) {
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
            // OpenSSL's verdict is in the verify result; Schannel's only in the message.
            return info_long(c, CURLINFO_SSL_VERIFYRESULT) != 0 ||
                           detail::names_certificate_refusal(error_text)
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

struct multi_free {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
using multi_handle = std::unique_ptr<CURLM, multi_free>;

void check_multi(CURLMcode code, const char* what) {
    if (code == CURLM_OK) return;
    if (code == CURLM_OUT_OF_MEMORY) throw std::bad_alloc();
    throw std::logic_error(std::string(what) + ": " + curl_multi_strerror(code));
}

// The easy handle on a multi handle for as long as this lives: libcurl wants it taken off
// before either is cleaned up.
struct attached_transfer {
    attached_transfer(CURLM* m, CURL* c) : multi(m), easy(c) {
        check_multi(curl_multi_add_handle(multi, easy), "curl_multi_add_handle failed");
    }
    ~attached_transfer() { curl_multi_remove_handle(multi, easy); }
    attached_transfer(const attached_transfer&) = delete;
    attached_transfer& operator=(const attached_transfer&) = delete;
    CURLM* multi;
    CURL* easy;
};

void check_still_wanted(const while_waiting& waiting, deadline until) {
    if (waiting && !waiting()) throw failure(failure_reason::stopped, "the request was stopped");
    // libcurl's own timeout ends the transfer first; this holds even where it could not.
    if (clock::now() >= until) throw failure(failure_reason::timed_out, "the run's time was up");
}

// Runs the transfer to its end on this thread, waiting on its sockets in slices of at most
// wait_slice and asking `waiting` between them whether to go on.
CURLcode transfer(CURL* c, const while_waiting& waiting, deadline until) {
    const multi_handle multi(curl_multi_init());
    if (!multi) throw std::bad_alloc();
    const attached_transfer attached(multi.get(), c);
    for (;;) {
        check_still_wanted(waiting, until);
        int running = 0;
        check_multi(curl_multi_perform(multi.get(), &running), "curl_multi_perform failed");
        if (running == 0) break;
        check_multi(
            curl_multi_poll(multi.get(), nullptr, 0, static_cast<int>(wait_slice.count()), nullptr),
            "curl_multi_poll failed");
    }
    int queued = 0;
    while (const CURLMsg* message = curl_multi_info_read(multi.get(), &queued)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == c) return message->data.result;
    }
    throw std::logic_error("libcurl ended a transfer without its result");
}

response perform(CURL* c, const body_sink& sink, const char* error_text,
                 const while_waiting& waiting, deadline until) {
    const CURLcode code = transfer(c, waiting, until);
    if (sink.fault) std::rethrow_exception(sink.fault);
    if (code != CURLE_OK) {
        std::string detail = curl_easy_strerror(code);
        if (error_text[0] != '\0') detail += std::string(": ") + error_text;
        throw failure(reason_for(c, code, sink, error_text), detail);
    }
    response r;
    r.status = info_long(c, CURLINFO_RESPONSE_CODE);
    r.text = decode_body(sink.bytes, sink.content_type);  // of the final answer
    return r;
}

void append(header_list& list, const std::string& line) {
    curl_slist* grown = curl_slist_append(list.get(), line.c_str());
    if (!grown) throw std::bad_alloc();
    list.release();
    list.reset(grown);
}

}  // namespace

response get(const std::string& url, const request_options& options, deadline until,
             const while_waiting& waiting) {
    body_sink sink;
    char error_text[CURL_ERROR_SIZE] = {};
    const easy_handle handle = new_request(url, options, until, sink, error_text);
    return perform(handle.get(), sink, error_text, waiting, until);
}

response post(const std::string& url, const std::string& body, const std::string& content_type,
              const std::string& extra_header, const request_options& options, deadline until,
              const while_waiting& waiting) {
    body_sink sink;
    char error_text[CURL_ERROR_SIZE] = {};
    header_list headers(nullptr, &curl_slist_free_all);  // outlives the handle that points at it
    const easy_handle handle = new_request(url, options, until, sink, error_text);
    CURL* c = handle.get();
    append(headers, "Content-Type: " + content_type);
    if (!extra_header.empty()) append(headers, extra_header);
    append(headers, "Expect:");  // no 100-continue round trip for a small form
    set(c, CURLOPT_HTTPHEADER, headers.get());
    set(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    set(c, CURLOPT_POSTFIELDS, body.c_str());
    return perform(c, sink, error_text, waiting, until);
}

void prepare_requests(const request_options& options) {
    global_init();
    detail::prepare_trust(options.ca_bundle);
    // One handle set up as every request is, and dropped unused: the share, the handle's own
    // allocations and the option code are ready before the first lookup needs them.
    body_sink sink;
    char error_text[CURL_ERROR_SIZE] = {};
    const easy_handle unused =
        new_request("http://127.0.0.1/", options, no_deadline, sink, error_text);
}

}  // namespace net
