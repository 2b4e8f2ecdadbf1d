#pragma once

#include <string>

#include "tests/support/self_signed.h"

namespace bench {

// The authority the benchmark servers present, and two bundle files that trust it: the
// certificate alone, and the system's bundle with it appended (the size of bundle users have).
// Written once per process into temporary files, removed at exit.
struct trust_bundles {
    trust_bundles();
    ~trust_bundles();
    trust_bundles(const trust_bundles&) = delete;
    trust_bundles& operator=(const trust_bundles&) = delete;

    test::self_signed authority;
    std::string one_certificate;  // the authority's certificate file
    std::string system_size;      // the system's bundle plus the authority
};

const trust_bundles& bundles();

// Where the system's bundle of trusted authorities lives on Debian.
inline constexpr const char* system_bundle_file = "/etc/ssl/certs/ca-certificates.crt";

}  // namespace bench
