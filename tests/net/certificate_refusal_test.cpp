// libcurl's messages for a failed handshake, as its Schannel backend writes them (and a few that
// other backends and the sockets write): which of them say the certificate was refused.

#include "net/http/private/certificate_refusal.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CertificateRefusal, TellsTheCertificateStatusesFromTheOtherFailures) {
    struct row {
        std::string text;
        bool refused;
    };
    const std::string next = "schannel: next InitializeSecurityContext failed: ";
    const row rows[] = {
        {next + "SEC_E_UNTRUSTED_ROOT (0x80090325) - The certificate chain was issued by an "
                "authority that is not trusted.",
         true},
        {next + "SEC_E_CERT_EXPIRED (0x80090328) - The received certificate has expired.", true},
        {"schannel: SNI or certificate check failed: SEC_E_WRONG_PRINCIPAL (0x80090322) - The "
         "target principal name is incorrect.",
         true},
        {next + "SEC_E_CERT_UNKNOWN (0x80090327) - An unknown error occurred while processing the "
                "certificate.",
         true},
        {next + "SEC_E_CERT_WRONG_USAGE (0x80090349) - The certificate is not valid for the "
                "requested usage.",
         true},
        {next + "SEC_E_ISSUING_CA_UNTRUSTED (0x80090352) - An untrusted certificate authority "
                "was detected while processing the smartcard certificate used for "
                "authentication.",
         true},
        {next + "CRYPT_E_REVOKED (0x80092010) - The certificate is revoked.", true},
        {next + "Unknown error (0x80092012) - The revocation function was unable to check "
                "revocation for the certificate.",
         true},
        {next + "Unknown error (0x80092013) - The revocation function was unable to check "
                "revocation because the revocation server was offline.",
         true},
        {next + "SEC_E_REVOCATION_OFFLINE_C (0x80090353) - The revocation status of the domain "
                "controller certificate used for smartcard authentication could not be "
                "determined.",
         true},
        // The CERT_E_ statuses have no name in libcurl's table; first, middle and last of them.
        {next + "Unknown error (0x800B0101) - A required certificate is not within its validity "
                "period when verifying against the current system clock or the timestamp in "
                "the signed file.",
         true},
        {next + "Unknown error (0x800B0109) - A certificate chain processed, but terminated in a "
                "root certificate which is not trusted by the trust provider.",
         true},
        {next + "Unknown error (0x800b010f) - The certificate's CN name does not match the "
                "passed value.",
         true},
        {next + "Unknown error (0x800B0114) - The certificate has an invalid name.", true},
        {next + "Unknown error (0x80096004) - The signature of the certificate cannot be "
                "verified.",
         true},

        // A fatal alert from the peer, a broken or reset handshake, no common protocol.
        {next + "SEC_E_ILLEGAL_MESSAGE (0x80090326) - This error usually occurs when a fatal "
                "SSL/TLS alert is received (e.g. handshake failed). More detail may be available "
                "in the Windows System event log.",
         false},
        {next + "SEC_E_INVALID_TOKEN (0x80090308) - The token supplied to the function is "
                "invalid",
         false},
        {next + "SEC_E_ALGORITHM_MISMATCH (0x80090331) - The client and server cannot "
                "communicate, because they do not possess a common algorithm.",
         false},
        {next + "SEC_E_INTERNAL_ERROR (0x80090304) - The Local Security Authority cannot be "
                "contacted",
         false},
        {"schannel: failed to receive handshake, SSL/TLS connection failed", false},
        {"schannel: failed to send next handshake data: sent 0 of 126 bytes", false},
        {"Recv failure: Connection was reset", false},
        {"OpenSSL SSL_connect: Connection reset by peer in connection to localhost:4433", false},
        {"", false},
        // A status that is not written as one: no parentheses, too few or too many digits.
        {"Could not resolve host: 0x80090325.invalid", false},
        {next + "SEC_E_UNTRUSTED_ROOT (0x8009032) - cut short", false},
        {next + "SEC_E_UNTRUSTED_ROOT (0x800903250) - run on", false},
        {next + "(0x8009032G)", false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(net::detail::names_certificate_refusal(r.text), r.refused);
    }
}

TEST(CertificateRefusal, FindsTheStatusWhereverItStands) {
    // A parenthesis before the status must not hide it, nor must a status that is no refusal.
    EXPECT_TRUE(net::detail::names_certificate_refusal(
        "schannel: (retry) next InitializeSecurityContext failed: SEC_E_UNTRUSTED_ROOT "
        "(0x80090325)"));
    EXPECT_TRUE(net::detail::names_certificate_refusal(
        "Unknown error (0x80090326) then CRYPT_E_REVOKED (0x80092010)"));
    EXPECT_TRUE(net::detail::names_certificate_refusal("(0x80090325)"));
}

}  // namespace
