// What reading a bundle of trusted authorities costs: the price a request would pay if the
// bundle were read for it, which the request layer pays once per process instead.

#include <benchmark/benchmark.h>
#include <openssl/err.h>
#include <openssl/x509_vfy.h>

#include "bench/trust_bundles.h"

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

}  // namespace

BENCHMARK_CAPTURE(load_bundle, one_certificate, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(load_bundle, system_size, true)->Unit(benchmark::kMillisecond);
