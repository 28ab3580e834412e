/*
 * Declares the records that chat events are read into and the static functions that convert
 * between them and JSON text. The events of a frame come back as HistoryParam pointers of mixed
 * kinds, which the client reads through the base fields and GetChatMessage. RoomInfoParam stands
 * apart: it holds the address that a room lookup returns.
 */
#pragma once
#include "QVFramework/chat/IQVChatClientHandler.h"

#include <json/value.h>

#include <string>
#include <vector>

namespace QVFramework {

// The chat server's wire format: builds every outgoing frame and parses every incoming one.
// Stateless; no function throws.
class CAPIManager
{
public:
    typedef IQVChatClientHandler::EMessageType EMessageType;

    // Records of the derived kinds are deleted through pointers to this class, so its destructor
    // has to stay virtual.
    class HistoryParam
    {
    public:
        HistoryParam() : type(static_cast<EMessageType>(0)), txid(0), time(0) {}
        virtual ~HistoryParam() {}
        virtual std::string DisplayTest() = 0;
        // Join and leave events keep this empty text; DidReceiveParam returns its msg instead.
        virtual std::string GetChatMessage() { return std::string(); }

        EMessageType type;
        std::string usr;
        long long txid;
        long long time;
        std::string uid;
        std::string custom;
    };

    class DidJoinParam : public HistoryParam
    {
    public:
        std::string DisplayTest() override { return "User [" + usr + "] enters the room"; }
    };

    class DidLeaveParam : public HistoryParam
    {
    public:
        std::string DisplayTest() override { return "User [" + usr + "] leaves the room"; }
    };

    class DidReceiveParam : public HistoryParam
    {
    public:
        std::string DisplayTest() override { return "User [" + usr + "] says: " + msg; }
        std::string GetChatMessage() override { return msg; }
        std::string msg;
    };

    struct RoomInfoParam
    {
        RoomInfoParam() : port(0), rid(0) {}
        std::string host;
        int port;
        long long rid;
        // The scheme is fixed to ws, and the port is written after the host even when it is 0.
        std::string toURI() const { return "ws://" + host + ":" + std::to_string(port); }
    };

    static std::string JsonValueToString(const Json::Value& value);

    static std::string AssembleJoin(const long long& rid, const std::string& name, const std::string& token,
                                    const long long& txid, const std::string& uid, const std::string& custom);
    static std::string AssembleSend(const std::string& msg, const long long& txid, const std::string& custom);
    static std::string AssembleLeave(const std::string& custom);
    static std::string AssembleGetHistory(const long long& txid);

    static bool GetMessageResultAndErrorCode(const std::string& text, bool& isError, int& errorCode);
    // The caller owns (and deletes) the records added to items.
    static bool DiassembleMessage(const std::string& text, std::vector<HistoryParam*>& items);
    // Sorts everything in items, so it has to run before the frame's own event is added at the
    // end.
    static void ParseHistory(const Json::Value& history, std::vector<HistoryParam*>& items);
    static bool GetMessageTypeAndTxid(const Json::Value& value, EMessageType& type, long long& txid);
    // A strict less-than, as std::stable_sort requires; both pointers must be non-null.
    static bool SortHistory(HistoryParam* a, HistoryParam* b);

    // When one of the DiassembleDid functions returns false, param is as it was before the call.
    static bool DiassembleDidJoin(const Json::Value& value, DidJoinParam& param);
    static bool DiassembleDidJoin(const std::string& text, DidJoinParam& param);
    static bool DiassembleDidReceive(const Json::Value& value, DidReceiveParam& param);
    static bool DiassembleDidReceive(const std::string& text, DidReceiveParam& param);
    static bool DiassembleDidLeave(const Json::Value& value, DidLeaveParam& param);
    static bool DiassembleDidLeave(const std::string& text, DidLeaveParam& param);

    static bool DiassembleGetRoomInfo(const std::string& text, RoomInfoParam& room);

    // Parses one JSON value; false for text that is no JSON.
    static bool Parse(const std::string& text, Json::Value& value);
};

} // namespace QVFramework
