#include "testserver/Listen.h"

#include <Poco/Net/SocketAddress.h>

#include <pthread.h>

namespace testserver {

namespace {
const int kBacklog = 64;
}

Poco::Net::ServerSocket ListenOnLoopback(std::uint16_t port)
{
    Poco::Net::ServerSocket socket;
    // The flags are address reuse on, so a restart can bind while old connections linger, and port
    // reuse off.
    socket.bind(Poco::Net::SocketAddress("127.0.0.1", port), true, false);
    socket.listen(kBacklog);
    return socket;
}

Poco::Net::SecureServerSocket ListenOnLoopbackTls(std::uint16_t port, Poco::Net::Context::Ptr context)
{
    Poco::Net::SecureServerSocket socket(context);
    socket.bind(Poco::Net::SocketAddress("127.0.0.1", port), true, false);
    socket.listen(kBacklog);
    return socket;
}

Poco::Net::Context::Ptr ServerTlsContext(const std::string& certFile, const std::string& keyFile)
{
    Poco::Net::Context::Params params;
    params.privateKeyFile = keyFile;
    params.certificateFile = certFile;
    params.verificationMode = Poco::Net::Context::VERIFY_NONE;
    params.loadDefaultCAs = false;
    params.cipherList = "DEFAULT";
    Poco::Net::Context::Ptr ctx = new Poco::Net::Context(Poco::Net::Context::TLS_SERVER_USE, params);
    ctx->requireMinimumProtocol(Poco::Net::Context::PROTO_TLSV1_2);
    return ctx;
}

const char* const kServerThreadName = "testserver";

void NameServerThread()
{
    // One flag per thread, so repeated calls from a pooled thread cost a test and no system call.
    thread_local bool named = false;
    if (!named)
    {
        // Linux limits thread names to 15 characters; a longer one would be rejected and the name
        // left unset.
        pthread_setname_np(pthread_self(), kServerThreadName);
        named = true;
    }
}

} // namespace testserver
