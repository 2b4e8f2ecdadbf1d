#pragma once

// Whether a failed TLS handshake was the peer's certificate being refused, read from libcurl's
// error text. libcurl's Schannel backend (Windows) reports most of Windows' verdicts on a
// certificate as a bare handshake failure (CURLE_SSL_CONNECT_ERROR) and never sets
// CURLINFO_SSL_VERIFYRESULT; only its message names the status, as "NAME (0x8009xxxx)".

#include <string_view>

namespace net::detail {

// True when the text carries a status code, written "(0x" and eight hex digits ")", that Windows
// gives for a certificate it does not trust: an unknown or untrusted authority, a broken chain,
// another host's name, out of date, revoked or of unknown revocation, the wrong usage.
bool names_certificate_refusal(std::string_view libcurl_error);

}  // namespace net::detail
