#pragma once
#include <string>

namespace testserver {

// Certificates for the TLS listeners, made fresh with OpenSSL when first asked for and removed
// when the process ends: a test CA, a server certificate it signed for "localhost" and
// 127.0.0.1, and a look-alike certificate (same names) signed by an unrelated CA, which a
// client that trusts only the test CA must refuse, and a certificate the test CA signed for
// another host ("other.invalid"), which a client checking the host must refuse. Nothing here
// is ever committed.
class TlsMaterial
{
public:
    // The process's one set, generated on first use (thread-safe).
    static const TlsMaterial& shared();

    const std::string& directory() const { return m_dir; }
    const std::string& caFile() const { return m_caFile; }
    const std::string& serverCertFile() const { return m_serverCert; }
    const std::string& serverKeyFile() const { return m_serverKey; }
    const std::string& badCertFile() const { return m_badCert; }
    const std::string& badKeyFile() const { return m_badKey; }
    const std::string& wrongHostCertFile() const { return m_wrongHostCert; }
    const std::string& wrongHostKeyFile() const { return m_wrongHostKey; }

    // Points OpenSSL's default trust store of this process (SSL_CERT_FILE) at the test CA, so
    // clients that load the default authorities trust it and nothing else. Call before any
    // client thread starts.
    void trustInThisProcess() const;

    TlsMaterial(const TlsMaterial&) = delete;
    TlsMaterial& operator=(const TlsMaterial&) = delete;
    ~TlsMaterial();

private:
    TlsMaterial();

    std::string m_dir;
    std::string m_caFile;
    std::string m_serverCert;
    std::string m_serverKey;
    std::string m_badCert;
    std::string m_badKey;
    std::string m_wrongHostCert;
    std::string m_wrongHostKey;
};

} // namespace testserver
