#pragma once

// The one place where TLS differs between platforms: which authorities a request trusts. Each
// platform has a file of its own behind this header (tls_trust_openssl.cpp, tls_trust_windows.cpp),
// which CMake chooses.

#include <curl/curl.h>

#include <string>

namespace net::detail {

// Points a request at the authorities it trusts: those in the bundle file, or for an empty path
// the system's own (libcurl's default bundle on Linux, Windows' certificate store on Windows).
// On Linux the bundle is read once per process and path and shared by every handshake; a file
// that cannot be read trusts nobody. Under Wine the store's trusted roots are read once per
// process and checked by libcurl, not by Wine's Schannel. On Windows an unreachable revocation
// server does not fail the request. Returns the first option libcurl refused, else CURLE_OK.
CURLcode trust_authorities(CURL* request, const std::string& bundle_path);

// Loads what trust_authorities will hand every handshake, and initialises the TLS library, now
// rather than in the first request.
void prepare_trust(const std::string& bundle_path);

}  // namespace net::detail
