#pragma once
#include <Poco/Net/Context.h>
#include <Poco/Net/SecureServerSocket.h>
#include <Poco/Net/ServerSocket.h>

#include <cstdint>
#include <string>

namespace testserver {

// Loopback listeners that own their port. Poco's binding constructors also set SO_REUSEPORT, so a
// second server on a taken port would be accepted and the kernel would split the connections
// between the two processes; here a taken port is refused and the caller can pick another.
Poco::Net::ServerSocket ListenOnLoopback(std::uint16_t port);
Poco::Net::SecureServerSocket ListenOnLoopbackTls(std::uint16_t port, Poco::Net::Context::Ptr context);

// The TLS context of a test listener serving that certificate and key: TLS 1.2 or later, no client
// certificate asked for, no system authorities loaded.
Poco::Net::Context::Ptr ServerTlsContext(const std::string& certFile, const std::string& keyFile);

// The name every thread that answers a connection carries, so a tool sharing the process (the demo's
// CPU figures) can tell the server's threads from the client's.
extern const char* const kServerThreadName;
void NameServerThread();

} // namespace testserver
