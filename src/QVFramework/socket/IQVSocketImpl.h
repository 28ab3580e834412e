#pragma once
#include <string>

namespace QVFramework {
class IQVSocketImplHandler;
}

// The connection under a socket: any web-socket client that reports open, text, close and
// failure to its handler asynchronously (never from inside connect, send or close).
class IQVSocketImpl
{
public:
    virtual ~IQVSocketImpl() {}
    virtual void connect(const std::string& url) = 0;
    virtual void send(const std::string& text) = 0;
    virtual void close() = 0;
    virtual void registerCallBack(QVFramework::IQVSocketImplHandler* handler) = 0;
};
