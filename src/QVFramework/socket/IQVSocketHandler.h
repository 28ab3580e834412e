#pragma once
#include <string>


namespace QVFramework {

// What the user of a web socket implements. Called on a thread of the socket's bridge (or its
// heartbeat timer), never on the render thread, and with no lock of the socket held.
class IQVSocketHandler
{
public:
    enum ESocketError
    {
        // closed or failed, and the reconnects are used up
        eRetryExhausted = 1,
        // the bridge failed after the owner had asked to close
        eFailWhileClosing = 2,
        // the heartbeat found the connection unhealthy, and the reconnects are used up
        eHeartBeatExhausted = 3,
    };

    virtual void OnReceiveMessage(const std::string& text, const long long& roomId) = 0;
    virtual void OnFailWithError(ESocketError error, const long long& roomId) = 0;
    virtual void OnConnectDidOpen(const long long& roomId) = 0;
    virtual void OnReconnecting(const long long& roomId) = 0;
    virtual void OnConnectDidClose(const long long& roomId) = 0;

protected:
    ~IQVSocketHandler() = default;
};

} // namespace QVFramework
