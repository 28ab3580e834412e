#include "testserver/Listen.h"

#include <Poco/Net/SocketAddress.h>

namespace testserver {

namespace {
const int kBacklog = 64;
}

Poco::Net::ServerSocket ListenOnLoopback(std::uint16_t port)
{
    Poco::Net::ServerSocket socket;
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

} // namespace testserver
