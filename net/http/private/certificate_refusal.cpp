#include "net/http/private/certificate_refusal.h"

#include <cstdint>
#include <optional>

namespace net::detail {
namespace {

// The statuses, from Windows' winerror.h, that say the peer's certificate was refused.
bool is_certificate_status(std::uint32_t status) {
    switch (status) {
        case 0x80090322:  // SEC_E_WRONG_PRINCIPAL: for another host name
        case 0x80090325:  // SEC_E_UNTRUSTED_ROOT: an authority nobody here trusts
        case 0x80090327:  // SEC_E_CERT_UNKNOWN
        case 0x80090328:  // SEC_E_CERT_EXPIRED
        case 0x80090349:  // SEC_E_CERT_WRONG_USAGE
        case 0x80090352:  // SEC_E_ISSUING_CA_UNTRUSTED
        case 0x80090353:  // SEC_E_REVOCATION_OFFLINE_C
        case 0x80092010:  // CRYPT_E_REVOKED
        case 0x80092012:  // CRYPT_E_NO_REVOCATION_CHECK
        case 0x80092013:  // CRYPT_E_REVOCATION_OFFLINE
        case 0x80096004:  // TRUST_E_CERT_SIGNATURE
        case 0x80096019:  // TRUST_E_BASIC_CONSTRAINTS
            return true;
        default:
            // CERT_E_EXPIRED (0x800B0101) to CERT_E_INVALID_NAME (0x800B0114), with
            // TRUST_E_NOSIGNATURE, TRUST_E_FAIL and TRUST_E_EXPLICIT_DISTRUST among them.
            return (status & 0xFFFFFF00u) == 0x800B0100u;
    }
}

std::optional<unsigned> hex_digit(char c) {
    if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0');
    if (c >= 'A' && c <= 'F') return static_cast<unsigned>(c - 'A' + 10);
    if (c >= 'a' && c <= 'f') return static_cast<unsigned>(c - 'a' + 10);
    return std::nullopt;
}

// The status written at the start of the text as "(0x" and eight hex digits ")".
std::optional<std::uint32_t> status_at(std::string_view text) {
    constexpr std::string_view open = "(0x";
    constexpr std::size_t digits = 8;
    if (text.size() < open.size() + digits + 1 || text.substr(0, open.size()) != open ||
        text[open.size() + digits] != ')') {
        return std::nullopt;
    }
    std::uint32_t status = 0;
    for (const char c : text.substr(open.size(), digits)) {
        const std::optional<unsigned> digit = hex_digit(c);
        if (!digit) return std::nullopt;
        status = status << 4 | *digit;
    }
    return status;
}

}  // namespace

bool names_certificate_refusal(std::string_view libcurl_error) {
    for (std::size_t at = libcurl_error.find('('); at != std::string_view::npos;
         at = libcurl_error.find('(', at + 1)) {
        const std::optional<std::uint32_t> status = status_at(libcurl_error.substr(at));
        if (status && is_certificate_status(*status)) return true;
    }
    return false;
}

}  // namespace net::detail
