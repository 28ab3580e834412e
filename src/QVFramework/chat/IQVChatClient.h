#pragma once
#include <string>

namespace QVFramework {

class IQVChatClientHandler;

// Rooms of the chat server, any number at once, keyed by the 64-bit room id.
class IQVChatClient
{
public:
    // The join data of one room.
    struct ChatroomInfoParam
    {
        ChatroomInfoParam() : roomId(0), port(0), secure(false) {}
        long long roomId;
        std::string token; // the user's chat token; never logged
        std::string name;  // the user's display name
        std::string host;  // the chat server's web-socket host
        int port;
        std::string uid;   // the user's id
        std::string custom;
        bool secure; // wss, with the peer verified, instead of ws
        std::string toURI() const { return (secure ? "wss://" : "ws://") + host + ":" + std::to_string(port); }
    };

    enum EQVChatClientStatus
    {
        eNone = 0,
        eJoining = 1,
        eJoinSent = 2,
        eLoggedIn = 3,
        eLeaving = 4,
        eLeaveConfirmed = 5,
        eLoggedOut = 6,
        eFailed = 7,
        eReconnecting = 8,
        eRefusedToken = 9,
        eRefusedBlocked = 10,
    };

    virtual ~IQVChatClient() {}
    virtual void JoinRoom(const ChatroomInfoParam& room, IQVChatClientHandler* handler) = 0;
    virtual void Send(const std::string& message, const long long& roomId, const std::string& custom) = 0;
    virtual void LeaveRoom(const long long& roomId, const std::string& custom) = 0;
};

} // namespace QVFramework
