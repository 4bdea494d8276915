/*
 * Builds a throwaway certificate authority with OpenSSL. The constructor makes a P-256 key and a
 * self-signed CA certificate, valid from a day ago to 60 days ahead, and saves it as PEM in
 * caFile_. issue makes a fresh key and a server certificate signed by that CA, and writes both as
 * PEM in the same folder. Keys holds the CA key and certificate until the object goes, freed
 * through the deleters, and serial_ grows by one per certificate. Any OpenSSL or save failure
 * throws runtime_error through check.
 */
#include "support/TestCa.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <stdexcept>

#include "platform/FileReplace.h"
#include "platform/Paths.h"

namespace torva::test {
namespace {

void check(bool ok, const char* what) {
    if (!ok) {
        throw std::runtime_error(std::string("TestCa: ") + what);
    }
}

struct KeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct CertFree {
    void operator()(X509* c) const { X509_free(c); }
};
struct BioFree {
    void operator()(BIO* b) const { BIO_free(b); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Cert = std::unique_ptr<X509, CertFree>;
using Bio = std::unique_ptr<BIO, BioFree>;

// Memory BIO data is not NUL-terminated, so the copy takes the length the BIO reports.
std::string bioText(BIO* bio) {
    char* data = nullptr;
    const long n = BIO_get_mem_data(bio, &data);
    return std::string(data, static_cast<std::size_t>(n));
}

void writeCert(X509* cert, const std::string& path) {
    Bio bio(BIO_new(BIO_s_mem()));
    check(PEM_write_bio_X509(bio.get(), cert) == 1, "write certificate");
    // A true result from writeFileAtomic counts as an error and throws.
    check(!writeFileAtomic(path, bioText(bio.get())), "save certificate");
}

void writeKey(EVP_PKEY* key, const std::string& path) {
    Bio bio(BIO_new(BIO_s_mem()));
    // With no cipher and no pass phrase, the private key is written unencrypted.
    check(PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr) == 1,
          "write key");
    check(!writeFileAtomic(path, bioText(bio.get())), "save key");
}

Key newKey() {
    Key key(EVP_EC_gen("P-256"));
    check(key != nullptr, "EVP_EC_gen");
    return key;
}

void addName(X509_NAME* name, const std::string& cn) {
    // A length of -1 takes the text up to its NUL, and a location of -1 appends the entry; the
    // results are not checked.
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("TORVA pruebas"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(cn.c_str()), -1, -1, 0);
}

void addExtension(X509* cert, X509* issuer, int nid, const std::string& value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // Giving the issuer lets extensions such as authorityKeyIdentifier keyid read the issuer's
    // subject key identifier; for the CA the issuer and subject are the same certificate.
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
    check(ext != nullptr, "extension");
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

Cert newCert(EVP_PKEY* key, long serial, long fromDays, long toDays, const std::string& cn) {
    Cert cert(X509_new());
    check(cert != nullptr, "X509_new");
    // Version numbers start at 0, so 2 is X.509 v3, which allows the extensions added later.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
    // Offsets are in days from now, at 86400 seconds a day: fromDays -1 and toDays 60 give
    // notBefore one day ago and notAfter 60 days ahead.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), fromDays * 86400);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), toDays * 86400);
    X509_set_pubkey(cert.get(), key);
    addName(X509_get_subject_name(cert.get()), cn);
    return cert;
}

}  // namespace

struct TestCa::Keys {
    Key key;
    Cert cert;
};

TestCa::TestCa(std::string folder, std::string name)
    : folder_(std::move(folder)), name_(std::move(name)), keys_(std::make_unique<Keys>()) {
    keys_->key = newKey();
    keys_->cert = newCert(keys_->key.get(), serial_++, -1, 60, name_ + " autoridad");
    X509* ca = keys_->cert.get();
    // Issuer and subject must be set before X509_sign, because the signature covers them.
    X509_set_issuer_name(ca, X509_get_subject_name(ca));
    addExtension(ca, ca, NID_basic_constraints, "critical,CA:TRUE");
    addExtension(ca, ca, NID_key_usage, "critical,keyCertSign,cRLSign");
    // The issued certificates' authorityKeyIdentifier keyid is copied from this hash, so it has to
    // exist before issue runs.
    addExtension(ca, ca, NID_subject_key_identifier, "hash");
    check(X509_sign(ca, keys_->key.get(), EVP_sha256()) > 0, "sign authority");
    caFile_ = joinPath(folder_, name_ + "-ca.pem");
    writeCert(ca, caFile_);
}

TestCa::~TestCa() = default;

TestCa::Issued TestCa::issue(const std::string& fileStem, const std::string& altNames,
                             long fromDays, long toDays) {
    const Key key = newKey();
    // Negative offsets are allowed, so fromDays -10 and toDays -1 give a certificate that has
    // already expired.
    const Cert cert = newCert(key.get(), serial_++, fromDays, toDays, "servidor " + fileStem);
    X509* ca = keys_->cert.get();
    X509_set_issuer_name(cert.get(), X509_get_subject_name(ca));
    addExtension(cert.get(), ca, NID_basic_constraints, "critical,CA:FALSE");
    addExtension(cert.get(), ca, NID_ext_key_usage, "serverAuth");
    // altNames uses OpenSSL's configuration syntax, such as DNS:localhost; text it rejects makes
    // check throw.
    addExtension(cert.get(), ca, NID_subject_alt_name, altNames);
    addExtension(cert.get(), ca, NID_authority_key_identifier, "keyid");
    check(X509_sign(cert.get(), keys_->key.get(), EVP_sha256()) > 0, "sign server");
    // Both files are named from fileStem inside folder_: a stem of srv gives srv.pem and srv.key.
    Issued files{joinPath(folder_, fileStem + ".pem"), joinPath(folder_, fileStem + ".key")};
    writeCert(cert.get(), files.certificate);
    writeKey(key.get(), files.key);
    return files;
}

}  // namespace torva::test
