/*
 * Makes throwaway TLS keys and certificates with OpenSSL and keeps them as PEM files in a
 * directory of this process under /tmp. The first call of shared() runs the constructor, which
 * clears directories left by ended processes, makes its own, builds the certificates in memory and
 * then writes them out. A certificate authority has to be made before the certificates it signs,
 * since signing takes its key and its name. A step that fails in check() throws
 * std::runtime_error, which leaves through shared().
 */
#include "testserver/TlsMaterial.h"

#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <Poco/File.h>

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace testserver {

namespace {

struct PKeyFree { void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); } };
struct X509Free { void operator()(X509* p) const { X509_free(p); } };
typedef std::unique_ptr<EVP_PKEY, PKeyFree> PKeyPtr;
typedef std::unique_ptr<X509, X509Free> X509Ptr;

void check(bool ok, const char* what)
{
    if (!ok)
        throw std::runtime_error(std::string("test TLS material: ") + what);
}

PKeyPtr newKey()
{
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_id(EVP_PKEY_EC, nullptr);
    check(ctx != nullptr, "key context");
    EVP_PKEY* key = nullptr;
    // The curve can only be set after keygen_init, and key stays null unless the whole chain
    // succeeds.
    bool ok = EVP_PKEY_keygen_init(ctx) > 0 && EVP_PKEY_CTX_set_ec_paramgen_curve_nid(ctx, NID_X9_62_prime256v1) > 0 &&
              EVP_PKEY_keygen(ctx, &key) > 0;
    // Freed before the check, so a throw does not leak the context.
    EVP_PKEY_CTX_free(ctx);
    check(ok, "key generation");
    return PKeyPtr(key);
}

// The value is in OpenSSL's configuration syntax, where a leading "critical," sets the critical
// flag. The context names issuer and subject because "hash" is worked out from the subject's
// public key and "keyid" is copied from the issuer's key identifier; the public key must therefore
// be set on the certificate before this is called.
void addExt(X509* cert, X509* issuer, int nid, const char* value)
{
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    check(ext != nullptr, "extension");
    // X509_add_ext stores a copy (-1 appends it), so the extension made here is still ours to
    // free.
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

// A certificate for subject cn over key, signed by issuerKey (issuer null: self-signed).
X509Ptr makeCert(const char* cn, EVP_PKEY* key, X509* issuer, EVP_PKEY* issuerKey, bool isCa, long serial,
                 const char* altNames = "DNS:localhost,IP:127.0.0.1")
{
    X509Ptr cert(X509_new());
    check(cert != nullptr, "certificate");
    // The field counts from zero: 2 means X.509 version 3, the version that allows extensions.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
    // Valid from an hour ago, for thirty days: clock skew never matters in a test run.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 30L * 24 * 3600);
    X509_set_pubkey(cert.get(), key);
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("Felthaven test"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(cn), -1, -1, 0);
    // A self-signed certificate is its own issuer, so its subject name, set just above, is also
    // copied in as the issuer name.
    X509* issuerCert = issuer ? issuer : cert.get();
    X509_set_issuer_name(cert.get(), X509_get_subject_name(issuerCert));
    if (isCa)
    {
        addExt(cert.get(), issuerCert, NID_basic_constraints, "critical,CA:TRUE");
        addExt(cert.get(), issuerCert, NID_key_usage, "critical,keyCertSign,cRLSign");
        addExt(cert.get(), issuerCert, NID_subject_key_identifier, "hash");
    }
    else
    {
        addExt(cert.get(), issuerCert, NID_basic_constraints, "critical,CA:FALSE");
        addExt(cert.get(), issuerCert, NID_key_usage, "critical,digitalSignature,keyEncipherment");
        addExt(cert.get(), issuerCert, NID_ext_key_usage, "serverAuth");
        addExt(cert.get(), issuerCert, NID_subject_alt_name, altNames);
        addExt(cert.get(), issuerCert, NID_authority_key_identifier, "keyid");
    }
    // Signing comes last because the signature covers all the fields and extensions set above.
    // Without an issuer key the certificate's own key signs.
    check(X509_sign(cert.get(), issuerKey ? issuerKey : key, EVP_sha256()) > 0, "signing");
    return cert;
}

void writeCert(const std::string& path, X509* cert)
{
    FILE* f = std::fopen(path.c_str(), "w");
    check(f != nullptr, "writing a certificate");
    bool ok = PEM_write_X509(f, cert) == 1;
    std::fclose(f);
    check(ok, "writing a certificate");
}

void writeKey(const std::string& path, EVP_PKEY* key)
{
    // Opened with mode 0600 rather than through fopen, so that a newly created key file is
    // readable by its owner alone.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    check(fd >= 0, "writing a key");
    FILE* f = ::fdopen(fd, "w");
    check(f != nullptr, "writing a key");
    bool ok = PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
    std::fclose(f);
    check(ok, "writing a key");
}

const char* const kDirPrefix = "felthaven-tls-";

// Test processes end without running static destructors, so the directory of a process that has
// ended is left behind; the next process removes those whose process is gone. A directory is named
// after its process: prefix, process id, "-", random part.
void RemoveLeftovers()
{
    DIR* tmp = ::opendir("/tmp");
    if (!tmp)
        return;
    const std::string prefix = kDirPrefix;
    while (dirent* e = ::readdir(tmp))
    {
        const std::string name = e->d_name;
        if (name.compare(0, prefix.size(), prefix) != 0)
            continue;
        char* end = nullptr;
        // For "felthaven-tls-4321-Ab12Cd" this gives 4321 and leaves end at the "-" after it; a
        // name without that shape is skipped.
        const long pid = std::strtol(name.c_str() + prefix.size(), &end, 10);
        // Zero and negative ids must not reach kill(), where they stand for process groups instead
        // of one process.
        if (pid <= 0 || !end || *end != '-')
            continue;
        const std::string path = "/tmp/" + name;
        struct stat st{};
        // lstat does not follow links, so a symbolic link with a matching name is passed over, as
        // is another user's directory.
        if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
            continue;
        // Signal 0 delivers nothing and only asks whether the process exists. Only ESRCH means it
        // is gone; EPERM, for one, means it runs under another user, so the directory stays.
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)
            continue;
        // A directory that cannot be removed must not keep this process from making its own.
        try
        {
            Poco::File(path).remove(true);
        }
        catch (...)
        {
        }
    }
    ::closedir(tmp);
}

} // namespace

const TlsMaterial& TlsMaterial::shared()
{
    static std::once_flag once;
    static std::unique_ptr<TlsMaterial> material;
    // If the constructor throws, call_once does not count the call as done, and the next caller
    // tries again.
    std::call_once(once, [] { material.reset(new TlsMaterial()); });
    return *material;
}

TlsMaterial::TlsMaterial()
{
    RemoveLeftovers();
    std::string pattern = std::string("/tmp/") + kDirPrefix + std::to_string(::getpid()) + "-XXXXXX";
    // mkdtemp replaces the six X's in place, so pattern holds the real path afterwards, and it
    // creates the directory with mode 0700.
    check(::mkdtemp(&pattern[0]) != nullptr, "temporary directory");
    m_dir = pattern;
    m_caFile = m_dir + "/ca.pem";
    m_serverCert = m_dir + "/server.pem";
    m_serverKey = m_dir + "/server.key";
    m_badCert = m_dir + "/bad.pem";
    m_badKey = m_dir + "/bad.key";
    m_wrongHostCert = m_dir + "/wronghost.pem";
    m_wrongHostKey = m_dir + "/wronghost.key";

    PKeyPtr caKey = newKey();
    X509Ptr ca = makeCert("Felthaven Test CA", caKey.get(), nullptr, nullptr, true, 1);
    PKeyPtr serverKey = newKey();
    X509Ptr server = makeCert("localhost", serverKey.get(), ca.get(), caKey.get(), false, 2);

    // Same names, issued by a CA nobody trusts.
    PKeyPtr rogueKey = newKey();
    // Name and serial match the test CA's but the key differs, so a certificate signed here does
    // not verify against ca.pem.
    X509Ptr rogue = makeCert("Felthaven Test CA", rogueKey.get(), nullptr, nullptr, true, 1);
    PKeyPtr badKey = newKey();
    X509Ptr bad = makeCert("localhost", badKey.get(), rogue.get(), rogueKey.get(), false, 2);

    PKeyPtr wrongKey = newKey();
    // Signed by the real test CA, so its chain verifies and only the host name is wrong. Serial 3
    // keeps it distinct from the server certificate, number 2 of the same issuer.
    X509Ptr wrong = makeCert("other.invalid", wrongKey.get(), ca.get(), caKey.get(), false, 3, "DNS:other.invalid");

    writeCert(m_caFile, ca.get());
    writeCert(m_wrongHostCert, wrong.get());
    writeKey(m_wrongHostKey, wrongKey.get());
    writeCert(m_serverCert, server.get());
    writeKey(m_serverKey, serverKey.get());
    writeCert(m_badCert, bad.get());
    writeKey(m_badKey, badKey.get());
}

TlsMaterial::~TlsMaterial()
{
    // An exception must not leave a destructor, so a failed removal is ignored.
    try
    {
        Poco::File(m_dir).remove(true);
    }
    catch (...)
    {
    }
}

void TlsMaterial::trustInThisProcess() const
{
    ::setenv("SSL_CERT_FILE", m_caFile.c_str(), 1);
    ::setenv("SSL_CERT_DIR", m_dir.c_str(), 1);
}

} // namespace testserver
