#pragma once

// A throwaway certificate authority, and server certificates that it issues, written as PEM into
// a fresh temporary folder that is removed again. For tests that need a peer which verifies
// through a trusted authority, and peers that must not: another host name, out of date. The test
// servers are reached as https://localhost:PORT, so a certificate for them names DNS:localhost.

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

#include "tests/support/temporary_folder.h"

namespace test {

class test_authority {
  public:
    struct issued {
        std::string cert_file, key_file;
    };

    // A root authority, signed by itself; or, given a parent, an intermediate authority that the
    // parent issued: the servers it issues for send its certificate after their own, as servers
    // send their chain.
    explicit test_authority(const test_authority* parent = nullptr)
        : key_(new_key()), cert_(X509_new(), &X509_free), intermediate_(parent != nullptr) {
        if (!cert_) throw std::runtime_error("test_authority: out of memory");
        X509* issuer = parent ? parent->cert_.get() : cert_.get();
        fill(cert_.get(), parent ? "orlumen test intermediate" : "orlumen test authority", issuer,
             key_.get(), -3600, 24 * 3600);
        add_extension(cert_.get(), issuer, NID_basic_constraints, "critical,CA:TRUE");
        add_extension(cert_.get(), issuer, NID_key_usage, "critical,keyCertSign,cRLSign");
        sign(cert_.get(), parent ? parent->key_.get() : key_.get());
        cert_file = folder_.file("authority.pem");
        write_cert(cert_file, cert_.get());
    }

    test_authority(const test_authority&) = delete;
    test_authority& operator=(const test_authority&) = delete;

    // A server certificate for the given subjectAltName, valid between the two offsets from
    // now, in seconds.
    issued issue(const std::string& subject_alt_name, long valid_from = -3600,
                 long valid_until = 24 * 3600) {
        const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key = new_key();
        const std::unique_ptr<X509, decltype(&X509_free)> cert(X509_new(), &X509_free);
        if (!cert) throw std::runtime_error("test_authority: out of memory");
        fill(cert.get(), "orlumen test server", cert_.get(), key.get(), valid_from, valid_until);
        add_extension(cert.get(), cert_.get(), NID_subject_alt_name, subject_alt_name);
        add_extension(cert.get(), cert_.get(), NID_basic_constraints, "critical,CA:FALSE");
        add_extension(cert.get(), cert_.get(), NID_ext_key_usage, "serverAuth");
        sign(cert.get(), key_.get());
        const std::string stem = "server" + std::to_string(++serial_);
        issued out{folder_.file(stem + ".pem"), folder_.file(stem + ".key")};
        write(out.cert_file, [&](FILE* f) {
            return PEM_write_X509(f, cert.get()) &&
                   (!intermediate_ || PEM_write_X509(f, cert_.get()));
        });
        write(out.key_file, [&](FILE* f) {
            return PEM_write_PrivateKey(f, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
        });
        return out;
    }

    std::string cert_file;  // the authority's certificate: the bundle that trusts it

  private:
    static std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> new_key() {
        std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_RSA_gen(2048), &EVP_PKEY_free);
        if (!key) throw std::runtime_error("test_authority: no key");
        return key;
    }

    void fill(X509* cert, const char* common_name, X509* issuer, EVP_PKEY* key, long from,
              long until) {
        X509_set_version(cert, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert), ++serial_);
        X509_gmtime_adj(X509_getm_notBefore(cert), from);
        X509_gmtime_adj(X509_getm_notAfter(cert), until);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>(common_name), -1, -1, 0);
        X509_set_issuer_name(cert, X509_get_subject_name(issuer));
    }

    static void add_extension(X509* cert, X509* issuer, int nid, const std::string& value) {
        X509V3_CTX ctx;
        X509V3_set_ctx_nodb(&ctx);
        X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
        X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
        if (!ext) throw std::runtime_error("test_authority: bad extension " + value);
        X509_add_ext(cert, ext, -1);
        X509_EXTENSION_free(ext);
    }

    static void sign(X509* cert, EVP_PKEY* key) {
        if (X509_sign(cert, key, EVP_sha256()) == 0)
            throw std::runtime_error("test_authority: signing failed");
    }

    static void write_cert(const std::string& path, X509* cert) {
        write(path, [&](FILE* f) { return PEM_write_X509(f, cert); });
    }

    template <typename Write>
    static void write(const std::string& path, Write pem) {
        FILE* f = std::fopen(path.c_str(), "w");
        if (!f) throw std::runtime_error("test_authority: cannot write " + path);
        const int ok = pem(f);
        std::fclose(f);
        if (!ok) throw std::runtime_error("test_authority: cannot write " + path);
    }

    temporary_folder folder_{"orlumen-ca-"};
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key_;
    std::unique_ptr<X509, decltype(&X509_free)> cert_;
    bool intermediate_ = false;
    long serial_ = 0;
};

}  // namespace test
