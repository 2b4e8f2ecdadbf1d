// What reading a bundle of trusted authorities costs: the price a request would pay if the
// bundle were read for it, which the request layer pays once per process instead.
//
// libcurl's own CA cache (CURLOPT_CA_CACHE_TIMEOUT) would spare it only with a handle kept
// between requests: the cache lives in the handle, and the request layer makes a fresh one for
// every request. The cached_by_libcurl figures show both beside the request layer's; every
// request has its own connection and handshake in all three.

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <openssl/err.h>
#include <openssl/x509_vfy.h>

#include "bench/bench_site.h"
#include "bench/trust_bundles.h"
#include "net/http/web_request.h"

namespace {

void load_bundle(benchmark::State& state, bool system_size) {
    const std::string file =
        system_size ? bench::bundles().system_size : bench::bundles().one_certificate;
    for (auto _ : state) {
        X509_STORE* store = X509_STORE_new();
        if (!store || X509_STORE_load_file(store, file.c_str()) != 1) {
            ERR_clear_error();
            X509_STORE_free(store);
            state.SkipWithError("the bundle did not load");
            break;
        }
        X509_STORE_free(store);
    }
}

std::size_t discard(char*, std::size_t size, std::size_t count, void*) { return size * count; }

void cached_by_libcurl(benchmark::State& state, bool keep_handle) {
    const auto how = bench::transport::https_system_size;
    const auto server = bench::serve(how);
    const std::string url = server->url("/");
    const std::string bundle = bench::bundle_for(how);
    curl_global_init(CURL_GLOBAL_DEFAULT);
    CURL* kept = keep_handle ? curl_easy_init() : nullptr;
    for (auto _ : state) {
        CURL* c = keep_handle ? kept : curl_easy_init();
        if (keep_handle) curl_easy_reset(c);
        curl_easy_setopt(c, CURLOPT_URL, url.c_str());
        curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &discard);
        curl_easy_setopt(c, CURLOPT_PROXY, "");
        curl_easy_setopt(c, CURLOPT_FORBID_REUSE, 1L);
        curl_easy_setopt(c, CURLOPT_FRESH_CONNECT, 1L);
        curl_easy_setopt(c, CURLOPT_SSL_SESSIONID_CACHE, 0L);
        curl_easy_setopt(c, CURLOPT_CAINFO, bundle.c_str());
        // A CA path, which Debian's libcurl has by default, turns the cache off.
        curl_easy_setopt(c, CURLOPT_CAPATH, static_cast<char*>(nullptr));
        curl_easy_setopt(c, CURLOPT_CA_CACHE_TIMEOUT, 24L * 3600);
        const CURLcode code = curl_easy_perform(c);
        if (!keep_handle) curl_easy_cleanup(c);
        if (code != CURLE_OK) {
            state.SkipWithError(curl_easy_strerror(code));
            break;
        }
    }
    if (kept) curl_easy_cleanup(kept);
}

void request_layer(benchmark::State& state) {
    const auto how = bench::transport::https_system_size;
    const auto server = bench::serve(how);
    net::request_options options;
    options.ca_bundle = bench::bundle_for(how);
    try {
        for (auto _ : state) net::get(server->url("/"), options);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}

}  // namespace

BENCHMARK_CAPTURE(load_bundle, one_certificate, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(load_bundle, system_size, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(cached_by_libcurl, fresh_handle, false)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(cached_by_libcurl, kept_handle, true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(request_layer)->Unit(benchmark::kMillisecond)->UseRealTime();
