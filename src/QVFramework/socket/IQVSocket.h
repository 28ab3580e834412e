/*
 * Declares the interface through which an owner drives a room's web socket: registering a handler,
 * tuning heartbeat and retries, opening by URL, sending text and closing.
 */
#pragma once
#include <string>

namespace QVFramework {

class IQVSocketHandler;

// One client web-socket connection of one room.
class IQVSocket
{
public:
    // Virtual, so that deleting through this interface runs the implementation's destructor.
    virtual ~IQVSocket() {}
    virtual void OpenSocketChannel(const std::string& url) = 0;
    virtual void Send(const std::string& text) = 0;
    virtual void CloseSocketChannel() = 0;
    virtual void RegisterSocketHandler(IQVSocketHandler* handler) = 0;
    virtual void SetHeartBeatInterval(const long& milliseconds) = 0;
    virtual void SetRetryMax(const unsigned short& count) = 0;
    virtual void SetRetryInterval(const unsigned int& milliseconds) = 0;
};

} // namespace QVFramework
