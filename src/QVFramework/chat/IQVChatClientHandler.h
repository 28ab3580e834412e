#pragma once
#include <string>

namespace QVFramework {

// What the user of a chat room implements. Called on the thread of the event (a socket's
// callback thread, the HTTP client's thread or the chat client's dispatcher thread), with no
// lock of the client held; screens are reached through the chat proxy.
class IQVChatClientHandler
{
public:
    // The "typ" of a chat frame.
    enum EMessageType
    {
        eJoinRoom = 101,
        eSendMessage = 102,
        eLeaveRoom = 103,
        eGetHistory = 104,
        eDidJoinRoom = 201,
        eDidReceiveMessage = 202,
        eDidLeaveRoom = 203,
    };

    enum EQVChatClientError
    {
        eTokenRefused = 1,
        eUserBlocked = 2,
        eConnectionEnded = 3,
        eReconnectExhausted = 4,
        eRoomLookupFailed = 5,
        eNoSocket = 6,
    };

    // One delivered room event.
    struct MessageParam
    {
        MessageParam() : type(eDidReceiveMessage), time(0), roomId(0) {}
        EMessageType type;
        std::string user;
        long long time;
        std::string message;
        long long roomId;
        std::string uid;
        std::string custom;
    };

    IQVChatClientHandler() {}

    virtual void OnReceiveMessage(MessageParam& message) = 0;
    virtual void OnFailWithError(EQVChatClientError error, const long long& roomId) = 0;
    virtual void OnLoginComplete(const long long& roomId) = 0;
    virtual void OnLogoutComplete(const long long& roomId) = 0;
    virtual void OnReconnecting(const long long& roomId) = 0;

protected:
    ~IQVChatClientHandler() = default;
};

} // namespace QVFramework
