#pragma once
#include "QVFramework/chat/CAPIManager.h"
#include "QVFramework/chat/CQVChatClientDispatcher.h"
#include "QVFramework/chat/IQVChatClient.h"
#include "QVFramework/chat/IQVChatClientHandler.h"
#include "QVFramework/http/IQVHttp.h"
#include "QVFramework/socket/IQVSocket.h"
#include "QVFramework/socket/IQVSocketHandler.h"

#include <Poco/Mutex.h>

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace QVFramework {

// Rooms of the chat server, each with its own web socket, handler, status, join data and
// delivery state. Events reach a room's handler once each and in txid order; missing ones are
// asked for again. A connection that cannot be healed by the socket itself is recovered through
// a room lookup over HTTP, at most three times per room.
//
// Threads: the owner's, the rooms' socket callback threads, the HTTP client's thread and the
// client's own dispatcher thread; the tables are guarded by one recursive room lock, which is
// never held while a handler is called. Sockets that leave the tables are deleted on a thread
// of the client's own, never inside their own callbacks.
class CQVChatClient : public IQVChatClient, public IQVSocketHandler
{
public:
    typedef IQVChatClientHandler::MessageParam MessageParam;

    struct ChatroomInfoParamExt
    {
        ChatroomInfoParamExt() : lookupCount(0), lookupLimit(kLookupLimit) {}
        explicit ChatroomInfoParamExt(const ChatroomInfoParam& join);
        ChatroomInfoParam room;
        int lookupCount;
        int lookupLimit;
        std::string uid;
        std::string custom;
    };

    struct TxidParam
    {
        TxidParam() : lastDelivered(0), latest(0) {}
        void Reset();
        long long lastDelivered;
        long long latest;
        std::map<long long, MessageParam> pending;
    };

    static constexpr int kLookupLimit = 3;
    // Fetches queued in one delivery pass at most; later passes queue the rest.
    static constexpr int kMaxFetchesPerPass = 64;
    static const char* const kRoomInfoPath;

    typedef std::function<IQVSocket*(const long long& roomId)> SocketFactory;

    explicit CQVChatClient(const std::string& apiBaseUrl);
    // Not from inside a callback of this client, and not while the handler registry delivers
    // (destroy it on a later tick).
    ~CQVChatClient() override;
    CQVChatClient(const CQVChatClient&) = delete;
    CQVChatClient& operator=(const CQVChatClient&) = delete;

    void JoinRoom(const ChatroomInfoParam& room, IQVChatClientHandler* handler) override;
    void Send(const std::string& message, const long long& roomId, const std::string& custom) override;
    void LeaveRoom(const long long& roomId, const std::string& custom) override;

    void OnReceiveMessage(const std::string& text, const long long& roomId) override;
    void OnFailWithError(ESocketError error, const long long& roomId) override;
    void OnConnectDidOpen(const long long& roomId) override;
    void OnReconnecting(const long long& roomId) override;
    void OnConnectDidClose(const long long& roomId) override;

    // The history job (dispatcher thread).
    void GetChatMessageImpl(JobParamSet set);
    // The room lookup's completion (HTTP client thread).
    void OnGetRoomInfoResponse(const void* sender, IQVHttp::QVHttpOutputParam& output);

    // Replaceable pieces: how sockets are made, which HTTP client looks rooms up (default: the
    // shared one), what "now" is for the history fetches.
    void SetSocketFactory(SocketFactory factory);
    void SetHttp(IQVHttp* http);
    void SetClock(std::function<long long()> nowMicros);

    // State of a room, for the owner and tests.
    int GetStatus(const long long& roomId) const;
    bool HasRoom(const long long& roomId) const;
    TxidParam GetDelivery(const long long& roomId) const;
    int GetLookupCount(const long long& roomId) const;
    size_t GetPendingFetchCount() const;

private:
    IQVSocket* GetQVSocket(const long long& roomId);
    IQVChatClientHandler* GetQVChatClientHandler(const long long& roomId);
    void PrepareSocketAndHandlerPair(const long long& roomId, IQVChatClientHandler* handler);
    void RegisterChatClientHandler(const long long& roomId, IQVChatClientHandler* handler);
    void SendJoinMessage(const long long& roomId);
    void SendLeaveMessage(const long long& roomId, const std::string& custom);
    void SendGetHistoryMessage(const long long& roomId, const long long& txid);
    JobOutput GetChatMessage(const long long& roomId, const long long& txid);
    // False when the lookup could not be sent (no HTTP client): the caller fails the room.
    bool GetRoomInfo(const long long& roomId);
    // Recovery through the room lookup; afterFailure picks the error when lookups are used up.
    void Recover(const long long& roomId, bool afterFailure);
    // Cleans the room up and tells its handler (outside the lock).
    void FailRoom(const long long& roomId, IQVChatClientHandler::EQVChatClientError error);
    // Under the room lock. Returns the handler the room had.
    IQVChatClientHandler* CleanRoomParams(const long long& roomId);
    bool IsOwnEvent(const CAPIManager::HistoryParam& event, const ChatroomInfoParamExt& room) const;
    void Retire(IQVSocket* socket);
    void Reap();

    const std::string m_strRoomInfoPath;
    CQVChatClientDispatcher m_dispatcher;
    const std::string m_strApiBaseUrl;
    mutable Poco::Mutex m_roomMutex;
    std::map<long long, IQVSocket*> m_mapSockets;
    std::map<long long, IQVChatClientHandler*> m_mapHandlers;
    std::map<long long, EQVChatClientStatus> m_mapStatus;
    std::map<long long, ChatroomInfoParamExt> m_mapRooms;
    std::map<long long, TxidParam> m_mapTxid;
    std::map<Poco::UInt64, long long> m_mapLookups;
    // Every lookup's completion event, kept until destruction (a few per join).
    std::map<Poco::UInt64, IQVHttp::QVHttpEventPtr> m_mapLookupEvents;
    SocketFactory m_socketFactory;
    IQVHttp* m_pHttp; // not owned; null: the shared client

    std::mutex m_graveMutex; // guards the sockets waiting to be deleted and the stop flag
    std::condition_variable m_graveChanged;
    std::vector<IQVSocket*> m_graveyard;
    bool m_bReaperStop;
    std::thread m_reaper;
};

} // namespace QVFramework
