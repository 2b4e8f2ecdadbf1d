#pragma once

#include <string>

struct x509_store_st;

namespace net::detail {

// The trusted authorities of a bundle file, read once per process and per path and shared by
// every handshake. Empty path: the bundle libcurl would use. A file that cannot be read gives an
// empty store, which trusts nobody. Never null; owned by the cache, lives until the process ends.
x509_store_st* trust_store(const std::string& bundle_path);

}  // namespace net::detail
