/*
 * Keeps chat rooms connected, one socket per room, and hands their events to a handler in txid
 * order. JoinRoom fills the room's tables and opens the socket; OnConnectDidOpen sends the join
 * frame, and OnReceiveMessage tracks the login, fetches missing events and delivers. When a
 * connection breaks, Recover asks for the room's address over HTTP and the socket is opened again
 * there. Socket, dispatcher and HTTP callbacks share the tables under the recursive m_roomMutex,
 * and handlers are called after it is released. Sockets are deleted on a thread of their own.
 */
#include "QVFramework/chat/CQVChatClient.h"

#include "QVFramework/socket/CQVSocket.h"
#include "QVFramework/logging/QVException.h"
#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVFramework/util/QVUtility.h"
#include "QVFramework/util/Singleton.h"

#include "FelthavenSettings.h"

#include <Poco/Delegate.h>

#include <memory>

namespace QVFramework {

// Appended as it stands to the API base URL, so that URL needs no slash at its end.
const char* const CQVChatClient::kRoomInfoPath = "/get_room_info.php";

namespace {
// Deletes the parsed records on every way out of OnReceiveMessage. It holds a reference, so the
// vector must be declared before the guard.
struct ItemsGuard
{
    std::vector<CAPIManager::HistoryParam*>& items;
    ~ItemsGuard()
    {
        for (CAPIManager::HistoryParam* p : items)
            delete p;
        items.clear();
    }
};
} // namespace

// Copies the join request, so reconnects do not depend on the caller's object. Each JoinRoom
// builds a new one, which starts the lookup count at zero.
CQVChatClient::ChatroomInfoParamExt::ChatroomInfoParamExt(const ChatroomInfoParam& join)
    : lookupCount(0), lookupLimit(kLookupLimit), uid(join.uid), custom(join.custom)
{
    room.roomId = join.roomId;
    room.token = join.token;
    room.name = join.name;
    room.host = join.host;
    room.port = join.port;
    room.secure = join.secure;
}

// A lastDelivered of 0 stands for nothing handed on yet; the user's first own join event then sets
// the starting point.
void CQVChatClient::TxidParam::Reset()
{
    lastDelivered = 0;
    latest = 0;
    pending.clear();
}

CQVChatClient::CQVChatClient(const std::string& apiBaseUrl)
    : m_strRoomInfoPath(kRoomInfoPath), m_strApiBaseUrl(apiBaseUrl), m_pHttp(nullptr), m_bReaperStop(false)
{
    m_socketFactory = [](const long long& roomId) -> IQVSocket* { return new CQVSocket(roomId, false); };
    m_reaper = std::thread([this] { Reap(); });
    m_dispatcher.start();
}

// The order matters. The dispatcher stops first, because its jobs hold a bare pointer to this
// client. Then the tables are emptied and the sockets retired, then the HTTP delegates are
// removed, and the reaper ends last, after deleting the sockets just retired.
CQVChatClient::~CQVChatClient()
{
    m_dispatcher.stop();
    std::map<Poco::UInt64, IQVHttp::QVHttpEventPtr> events;
    {
        Poco::Mutex::ScopedLock lock(m_roomMutex);
        for (auto& s : m_mapSockets)
            Retire(s.second);
        m_mapSockets.clear();
        m_mapHandlers.clear();
        m_mapStatus.clear();
        m_mapRooms.clear();
        m_mapTxid.clear();
        m_mapLookups.clear();
        // Moved out so that the delegates can be removed without the room lock. A running
        // completion needs that lock and the removal waits for the completion, so doing it under
        // the lock could block for ever.
        events.swap(m_mapLookupEvents);
    }
    // A lookup still on its way reaches no destroyed client: removing the delegate waits for a
    // completion that is running and disables the later ones.
    for (auto& e : events)
        *e.second -= Poco::delegate(this, &CQVChatClient::OnGetRoomInfoResponse);
    {
        std::lock_guard<std::mutex> lock(m_graveMutex);
        // Set under m_graveMutex, so the reaper cannot miss it between testing its condition and
        // going to sleep.
        m_bReaperStop = true;
    }
    m_graveChanged.notify_all();
    if (m_reaper.joinable())
        m_reaper.join();
}

// An empty factory is ignored and the present one stays. A factory may return null for a room;
// JoinRoom then reports eNoSocket.
void CQVChatClient::SetSocketFactory(SocketFactory factory)
{
    Poco::Mutex::ScopedLock lock(m_roomMutex);
    if (factory)
        m_socketFactory = std::move(factory);
}

// With null, GetRoomInfo falls back to the HTTP client of the QVUtility singleton. The destructor
// does not delete this object, so it must live as long as a lookup may use it.
void CQVChatClient::SetHttp(IQVHttp* http)
{
    Poco::Mutex::ScopedLock lock(m_roomMutex);
    m_pHttp = http;
}

void CQVChatClient::SetClock(std::function<long long()> nowMicros) { m_dispatcher.SetClock(std::move(nowMicros)); }

// ---- sockets waiting to be deleted ----

void CQVChatClient::Retire(IQVSocket* socket)
{
    // Takes over the socket. Callers drop their table entry under the same room lock, because the
    // reaper may delete the object at any moment from here on.
    if (!socket)
        return;
    // No more events of it reach this client; it is deleted on the reaper thread, so never
    // inside one of its own callbacks and never under the room lock.
    socket->RegisterSocketHandler(nullptr);
    {
        std::lock_guard<std::mutex> lock(m_graveMutex);
        m_graveyard.push_back(socket);
    }
    m_graveChanged.notify_all();
}

void CQVChatClient::Reap()
{
    std::unique_lock<std::mutex> lock(m_graveMutex);
    for (;;)
    {
        // The condition is tested before each sleep and after each wake-up, so a socket added
        // while a batch was being deleted is not overlooked.
        m_graveChanged.wait(lock, [this] { return m_bReaperStop || !m_graveyard.empty(); });
        std::vector<IQVSocket*> dead;
        dead.swap(m_graveyard);
        // Deleting without the lock keeps Retire, which may run under the room lock, from waiting
        // for a socket's destructor.
        lock.unlock();
        for (IQVSocket* s : dead)
            delete s;
        lock.lock();
        // A stop request alone does not end the loop: sockets retired during the last batch get
        // another round first.
        if (m_bReaperStop && m_graveyard.empty())
            return;
    }
}

// ---- tables ----

IQVSocket* CQVChatClient::GetQVSocket(const long long& roomId)
{
    // Throws instead of returning null, and removes a null entry on the way. The caller should
    // hold the room lock for as long as it uses the pointer, since another thread could retire the
    // socket once the lock is free.
    Poco::Mutex::ScopedLock lock(m_roomMutex);
    auto it = m_mapSockets.find(roomId);
    if (it == m_mapSockets.end() || !it->second)
    {
        if (it != m_mapSockets.end())
            m_mapSockets.erase(it);
        throw QVChatClientInvalidSocketException("Requested socket doesn't exist.");
    }
    return it->second;
}

IQVChatClientHandler* CQVChatClient::GetQVChatClientHandler(const long long& roomId)
{
    Poco::Mutex::ScopedLock lock(m_roomMutex);
    auto it = m_mapHandlers.find(roomId);
    if (it == m_mapHandlers.end() || !it->second)
    {
        QV_LOG(IQVLogger::LOG_LEVEL_FATAL, "no chat handler for room %lld", roomId);
        throw QVChatClientInvalidChatClientHandlerException("Requested handler doesn't exist.");
    }
    return it->second;
}

void CQVChatClient::RegisterChatClientHandler(const long long& roomId, IQVChatClientHandler* handler)
{
    Poco::Mutex::ScopedLock lock(m_roomMutex);
    m_mapHandlers[roomId] = handler;
}

// Gives the room a new socket. The old one is retired first and thereby cut off from this client,
// so its late events are not taken for those of the new one.
void CQVChatClient::PrepareSocketAndHandlerPair(const long long& roomId, IQVChatClientHandler* handler)
{
    Poco::Mutex::ScopedLock lock(m_roomMutex);
    auto it = m_mapSockets.find(roomId);
    if (it != m_mapSockets.end())
    {
        Retire(it->second);
        m_mapSockets.erase(it);
    }
    IQVSocket* socket = m_socketFactory(roomId);
    // If the factory returns null, the room gets no entry and GetQVSocket throws for it. The
    // handler is registered even so, because FailRoom needs it to report the error.
    if (socket)
    {
        socket->RegisterSocketHandler(this);
        m_mapSockets[roomId] = socket;
    }
    RegisterChatClientHandler(roomId, handler);
}

// Forgets the room and returns its handler, or null, so that the caller can notify it after
// releasing the lock. Without a status entry, later socket events for the room are ignored.
IQVChatClientHandler* CQVChatClient::CleanRoomParams(const long long& roomId)
{
    Poco::Mutex::ScopedLock lock(m_roomMutex);
    IQVChatClientHandler* handler = nullptr;
    auto h = m_mapHandlers.find(roomId);
    if (h != m_mapHandlers.end())
    {
        handler = h->second;
        m_mapHandlers.erase(h);
    }
    auto s = m_mapSockets.find(roomId);
    if (s != m_mapSockets.end())
    {
        Retire(s->second);
        m_mapSockets.erase(s);
    }
    m_mapStatus.erase(roomId);
    m_mapRooms.erase(roomId);
    m_mapTxid.erase(roomId);
    // A room that is gone asks for nothing any more (and holds back no other room's fetches).
    m_dispatcher.EraseJobsOfRoom(roomId);
    return handler;
}

// Reports at most one failure per join: the status entry is found and removed under one lock, so
// if two threads fail the same room, the second finds no entry and just logs. The handler is
// called outside the lock.
void CQVChatClient::FailRoom(const long long& roomId, IQVChatClientHandler::EQVChatClientError error)
{
    IQVChatClientHandler* handler = nullptr;
    {
        Poco::Mutex::ScopedLock lock(m_roomMutex);
        auto st = m_mapStatus.find(roomId);
        if (st == m_mapStatus.end())
        {
            QV_LOG_DEBUG("CQVChatClient: room %lld is gone; error %d not reported", roomId, static_cast<int>(error));
            return;
        }
        st->second = eFailed;
        handler = CleanRoomParams(roomId);
    }
    QV_LOG_DEBUG("CQVChatClient: room %lld failed with %d", roomId, static_cast<int>(error));
    if (handler)
        handler->OnFailWithError(error, roomId);
    else
        QV_LOG_ERROR("CQVChatClient: room %lld has no handler for error %d", roomId, static_cast<int>(error));
}

// ---- operations ----

void CQVChatClient::JoinRoom(const ChatroomInfoParam& room, IQVChatClientHandler* handler)
{
    const long long roomId = room.roomId;
    bool noSocket = false;
    {
        // The tables are filled before the channel opens, because OnConnectDidOpen ignores a room
        // without a status. Joining an id already in use starts it afresh: delivery state, queued
        // fetches and socket are replaced, and the earlier handler gets no call.
        Poco::Mutex::ScopedLock lock(m_roomMutex);
        m_mapStatus[roomId] = eJoining;
        m_mapTxid[roomId] = TxidParam();
        m_mapRooms[roomId] = ChatroomInfoParamExt(room);
        m_dispatcher.EraseJobsOfRoom(roomId);
        PrepareSocketAndHandlerPair(roomId, handler);
        try
        {
            GetQVSocket(roomId)->OpenSocketChannel(room.toURI());
        }
        catch (const QVChatClientException& e)
        {
            QV_LOG_ERROR("CQVChatClient.cpp JoinRoom rid=%lld: %s", roomId, e.what());
            noSocket = true;
        }
    }
    QV_LOG_DEBUG("CQVChatClient::JoinRoom rid=%lld", roomId);
    // This failure reaches the handler on the calling thread, before JoinRoom returns.
    if (noSocket)
        FailRoom(roomId, IQVChatClientHandler::eNoSocket);
}

// Sends the text with the newest txid known for the room, or 0 if there is none. The socket is
// looked up and used under one lock, so it cannot be retired in between. For an unknown room,
// FailRoom just logs.
void CQVChatClient::Send(const std::string& message, const long long& roomId, const std::string& custom)
{
    bool noSocket = false;
    {
        Poco::Mutex::ScopedLock lock(m_roomMutex);
        try
        {
            IQVSocket* socket = GetQVSocket(roomId);
            auto d = m_mapTxid.find(roomId);
            socket->Send(CAPIManager::AssembleSend(message, d == m_mapTxid.end() ? 0 : d->second.latest, custom));
        }
        catch (const QVChatClientException& e)
        {
            QV_LOG_ERROR("CQVChatClient.cpp Send rid=%lld: %s", roomId, e.what());
            noSocket = true;
        }
    }
    if (noSocket)
        FailRoom(roomId, IQVChatClientHandler::eNoSocket);
}

// Takes no lock around the send; LeaveRoom holds it. Throws when the room has no socket.
void CQVChatClient::SendLeaveMessage(const long long& roomId, const std::string& custom)
{
    GetQVSocket(roomId)->Send(CAPIManager::AssembleLeave(custom));
}

// Asks to leave but keeps the room's entries. The logout is complete once the server has sent this
// user's leave event and the socket has then reported its end, which is when the handler gets
// OnLogoutComplete.
void CQVChatClient::LeaveRoom(const long long& roomId, const std::string& custom)
{
    bool noSocket = false;
    {
        Poco::Mutex::ScopedLock lock(m_roomMutex);
        auto st = m_mapStatus.find(roomId);
        if (st == m_mapStatus.end())
        {
            QV_LOG_ERROR("CQVChatClient.cpp LeaveRoom rid=%lld: no such room", roomId);
            return;
        }
        st->second = eLeaving;
        try
        {
            SendLeaveMessage(roomId, custom);
        }
        catch (const QVChatClientException& e)
        {
            QV_LOG_ERROR("CQVChatClient.cpp LeaveRoom rid=%lld: %s", roomId, e.what());
            noSocket = true;
        }
    }
    if (noSocket)
        FailRoom(roomId, IQVChatClientHandler::eNoSocket);
}

// The frame carries the newest txid seen, so after a reconnect it says how far this client had
// got. Throws when the room has no socket, which OnConnectDidOpen catches.
void CQVChatClient::SendJoinMessage(const long long& roomId)
{
    Poco::Mutex::ScopedLock lock(m_roomMutex);
    IQVSocket* socket = GetQVSocket(roomId);
    auto r = m_mapRooms.find(roomId);
    if (r == m_mapRooms.end())
        return;
    const ChatroomInfoParamExt& room = r->second;
    const long long latest = m_mapTxid[roomId].latest;
    QV_LOG_DEBUG("CQVChatClient::SendJoinMessage rid=%lld name=%s", roomId, room.room.name.c_str());
    socket->Send(CAPIManager::AssembleJoin(roomId, room.room.name, room.room.token, latest, room.uid, room.custom));
}

void CQVChatClient::SendGetHistoryMessage(const long long& roomId, const long long& txid)
{
    GetQVSocket(roomId)->Send(CAPIManager::AssembleGetHistory(txid));
}

// ---- socket events ----

void CQVChatClient::OnConnectDidOpen(const long long& roomId)
{
    // Runs for a reopened socket as well as for the first one, so the room is joined again after
    // each recovery.
    bool noSocket = false;
    {
        Poco::Mutex::ScopedLock lock(m_roomMutex);
        auto st = m_mapStatus.find(roomId);
        if (st == m_mapStatus.end())
            return;
        try
        {
            SendJoinMessage(roomId);
            st->second = eJoinSent;
        }
        catch (const QVChatClientException& e)
        {
            QV_LOG_ERROR("CQVChatClient.cpp OnConnectDidOpen rid=%lld: %s", roomId, e.what());
            noSocket = true;
        }
    }
    if (noSocket)
        FailRoom(roomId, IQVChatClientHandler::eNoSocket);
}

// With room uid 7 and event uid 8 the event is someone else's even if the names are equal; if
// either id is empty, the names are compared.
bool CQVChatClient::IsOwnEvent(const CAPIManager::HistoryParam& event, const ChatroomInfoParamExt& room) const
{
    // Display names are not unique: when both sides carry a user id, the id decides.
    if (!room.uid.empty() && !event.uid.empty())
        return event.uid == room.uid;
    return event.usr == room.room.name;
}

void CQVChatClient::OnReceiveMessage(const std::string& text, const long long& roomId)
{
    bool isError = false;
    int errorCode = 0;
    // An error reply is not an event. Its code is kept in the status, because the handler hears of
    // it only when the socket reports its end: 101 leads to eTokenRefused, 102 to eUserBlocked.
    // Other codes leave the status alone, and the close is then judged by the status the room
    // already had.
    if (CAPIManager::GetMessageResultAndErrorCode(text, isError, errorCode) && isError)
    {
        Poco::Mutex::ScopedLock lock(m_roomMutex);
        auto st = m_mapStatus.find(roomId);
        if (st == m_mapStatus.end())
            return;
        if (errorCode == 101)
            st->second = eRefusedToken;
        else if (errorCode == 102)
            st->second = eRefusedBlocked;
        QV_LOG_DEBUG("CQVChatClient: room %lld error reply %d", roomId, errorCode);
        auto s = m_mapSockets.find(roomId);
        if (s != m_mapSockets.end() && s->second)
            s->second->CloseSocketChannel();
        return;
    }

    std::vector<CAPIManager::HistoryParam*> items;
    ItemsGuard guard{items};
    // A valid frame can yield no record, and items.back() below needs at least one.
    if (!CAPIManager::DiassembleMessage(text, items) || items.empty())
        return;

    bool loggedIn = false;
    bool noSocket = false;
    std::vector<MessageParam> deliveries;
    IQVChatClientHandler* handler = nullptr;
    {
        Poco::Mutex::ScopedLock lock(m_roomMutex);
        auto st = m_mapStatus.find(roomId);
        auto r = m_mapRooms.find(roomId);
        if (st == m_mapStatus.end() || r == m_mapRooms.end())
            return;
        TxidParam& d = m_mapTxid[roomId];
        // This is the frame's own event if it could be read, otherwise the history entry with the
        // highest txid.
        const CAPIManager::HistoryParam& last = *items.back();
        if (last.txid > d.latest)
            d.latest = last.txid;

        if (IsOwnEvent(last, r->second))
        {
            // If a first login frame holds history 5 and 6 and the user's join 7, lastDelivered
            // becomes 4 and the loop below hands on 5, 6 and 7. After a reconnect with
            // lastDelivered at 7, it stays 7.
            if (last.type == IQVChatClientHandler::eDidJoinRoom)
            {
                st->second = eLoggedIn;
                loggedIn = true;
                // A first login starts with the oldest event of its frame; once events have been
                // delivered, nothing at or below the last one is handed on again.
                if (d.lastDelivered == 0 && items.front()->txid > 1)
                    d.lastDelivered = items.front()->txid - 1;
            }
            else if (last.type == IQVChatClientHandler::eDidLeaveRoom)
            {
                // Only the close is requested here; OnConnectDidClose or OnFailWithError finds
                // this status and completes the logout.
                st->second = eLeaveConfirmed;
                auto s = m_mapSockets.find(roomId);
                if (s == m_mapSockets.end() || !s->second)
                    noSocket = true;
                else
                    s->second->CloseSocketChannel();
            }
        }

        if (!noSocket)
        {
            for (const CAPIManager::HistoryParam* e : items)
            {
                // The event has arrived, so a fetch still queued for it is dropped, even if the
                // event was delivered before.
                m_dispatcher.EraseJobByTxId(roomId, e->txid);
                if (e->txid > d.lastDelivered)
                {
                    MessageParam m;
                    m.type = e->type;
                    m.user = e->usr;
                    m.time = e->time;
                    // GetChatMessage is not declared const, hence the cast; the call does not
                    // change the record.
                    m.message = const_cast<CAPIManager::HistoryParam*>(e)->GetChatMessage();
                    m.roomId = roomId;
                    m.uid = e->uid;
                    m.custom = e->custom;
                    // A txid that comes twice replaces its waiting entry, so it is still delivered
                    // once.
                    d.pending[e->txid] = m;
                }
            }

            // Walks from the last delivered txid to the newest one. Events are delivered up to the
            // first missing txid, and later ones wait in pending. With lastDelivered 7 and only 9
            // pending, 8 is fetched and 9 held back; once 8 arrives, the next pass delivers 8 and
            // 9.
            bool gap = false;
            int fetches = 0;
            // Written so that a txid at the top of the 64-bit range cannot overflow.
            for (long long t = d.lastDelivered; t < d.latest;)
            {
                ++t;
                auto p = d.pending.find(t);
                if (p != d.pending.end())
                {
                    if (!gap)
                    {
                        deliveries.push_back(p->second);
                        d.pending.erase(p);
                        d.lastDelivered = t;
                    }
                }
                else
                {
                    gap = true;
                    // A fetch already queued is not added again but still counts, so one pass
                    // meets at most kMaxFetchesPerPass missing txids. The next pass starts again
                    // at the first gap.
                    if (!m_dispatcher.IsQueued(roomId, t))
                        GetChatMessage(roomId, t);
                    if (++fetches >= kMaxFetchesPerPass)
                        break;
                }
            }
            // The pointer is used after the lock is released, so a handler must stay alive while
            // events for its room can still arrive.
            auto h = m_mapHandlers.find(roomId);
            handler = h == m_mapHandlers.end() ? nullptr : h->second;
        }
    }
    if (noSocket)
    {
        FailRoom(roomId, IQVChatClientHandler::eNoSocket);
        return;
    }
    if (!handler)
    {
        if (loggedIn || !deliveries.empty())
            QV_LOG_ERROR("CQVChatClient: room %lld has no handler", roomId);
        return;
    }
    // The login is announced before the messages that came in the same frame.
    if (loggedIn)
        handler->OnLoginComplete(roomId);
    for (MessageParam& m : deliveries)
        handler->OnReceiveMessage(m);
}

void CQVChatClient::OnReconnecting(const long long& roomId)
{
    IQVChatClientHandler* handler = nullptr;
    {
        Poco::Mutex::ScopedLock lock(m_roomMutex);
        auto st = m_mapStatus.find(roomId);
        if (st == m_mapStatus.end())
            return;
        // A close in this status leads to Recover; when the socket opens again, OnConnectDidOpen
        // moves the room on to eJoinSent.
        st->second = eReconnecting;
        auto h = m_mapHandlers.find(roomId);
        handler = h == m_mapHandlers.end() ? nullptr : h->second;
    }
    if (handler)
        handler->OnReconnecting(roomId);
}

// Reads the status under the lock and acts after releasing it, because Recover and FailRoom may
// call GetRoomInfo or the handler, which must not happen with the lock held.
void CQVChatClient::OnFailWithError(ESocketError error, const long long& roomId)
{
    int status;
    {
        Poco::Mutex::ScopedLock lock(m_roomMutex);
        auto st = m_mapStatus.find(roomId);
        if (st == m_mapStatus.end())
            return;
        status = st->second;
    }
    QV_LOG_DEBUG("CQVChatClient: room %lld socket error %d in status %d", roomId, static_cast<int>(error), status);
    switch (static_cast<int>(error))
    {
    case 1:
    case 3:
    case 4:
    case 5:
        // With true, a used-up lookup limit is reported as eReconnectExhausted.
        Recover(roomId, true);
        return;
    // The status decides what this error means: a remembered refusal or a confirmed leave gives
    // its own report, and in other statuses the room fails with eConnectionEnded and no lookup is
    // tried.
    case 2:
        if (status == eRefusedToken)
            FailRoom(roomId, IQVChatClientHandler::eTokenRefused);
        else if (status == eRefusedBlocked)
            FailRoom(roomId, IQVChatClientHandler::eUserBlocked);
        else if (status == eLeaveConfirmed)
        {
            IQVChatClientHandler* handler = nullptr;
            {
                Poco::Mutex::ScopedLock lock(m_roomMutex);
                m_mapStatus[roomId] = eLoggedOut;
                handler = CleanRoomParams(roomId);
            }
            if (handler)
                handler->OnLogoutComplete(roomId);
        }
        else
            FailRoom(roomId, IQVChatClientHandler::eConnectionEnded);
        return;
    default:
    {
        Poco::Mutex::ScopedLock lock(m_roomMutex);
        CleanRoomParams(roomId);
    }
    }
}

// Refusals and confirmed leaves can end here or in OnFailWithError. If the socket reports both,
// one after the other, the second finds no status entry and returns, so the handler is told once.
void CQVChatClient::OnConnectDidClose(const long long& roomId)
{
    int status;
    {
        Poco::Mutex::ScopedLock lock(m_roomMutex);
        auto st = m_mapStatus.find(roomId);
        if (st == m_mapStatus.end())
            return;
        status = st->second;
    }
    QV_LOG_DEBUG("CQVChatClient: room %lld closed in status %d", roomId, status);
    switch (status)
    {
    case eLeaveConfirmed:
    {
        IQVChatClientHandler* handler = nullptr;
        {
            Poco::Mutex::ScopedLock lock(m_roomMutex);
            m_mapStatus[roomId] = eLoggedOut;
            handler = CleanRoomParams(roomId);
        }
        if (handler)
            handler->OnLogoutComplete(roomId);
        return;
    }
    case eRefusedToken:
        FailRoom(roomId, IQVChatClientHandler::eTokenRefused);
        return;
    case eRefusedBlocked:
        FailRoom(roomId, IQVChatClientHandler::eUserBlocked);
        return;
    case eJoining:
    case eJoinSent:
    case eLeaving:
    case eReconnecting:
        // The connection closed before a join or leave was confirmed, so the room gets another
        // try. With false, a used-up limit is reported as eConnectionEnded.
        Recover(roomId, false);
        return;
    default:
    {
        Poco::Mutex::ScopedLock lock(m_roomMutex);
        CleanRoomParams(roomId);
    }
    }
}

// ---- history fetches ----

JobOutput CQVChatClient::GetChatMessage(const long long& roomId, const long long& txid)
{
    // Queues the request instead of sending it, which lets OnReceiveMessage call this under the
    // room lock. The returned JobOutput shares tracker and output with the job.
    JobTrackerPtr tracker(new JobTracker());
    JobParamPtr output(new CQVChatClientDispatcher::QVGetChatMessageOutParam());
    JobParamPtr input(new CQVChatClientDispatcher::QVGetChatMessageInParam(roomId, txid, m_dispatcher.Now()));
    JobParamSet set(tracker, output, input);
    CQVChatClientDispatcher::QueuedPtr job(
        new JobQueueParam<CQVChatClient>(this, &CQVChatClient::GetChatMessageImpl, set));
    m_dispatcher.AddJob(job);
    return JobOutput(tracker, output);
}

// Runs one queued fetch without waiting for the answer, which comes as an ordinary frame through
// OnReceiveMessage. The result flag says that the request was passed to the socket, not that the
// event arrived.
void CQVChatClient::GetChatMessageImpl(JobParamSet set)
{
    const CQVChatClientDispatcher::QVGetChatMessageInParam* in =
        dynamic_cast<const CQVChatClientDispatcher::QVGetChatMessageInParam*>(set.input().get());
    CQVChatClientDispatcher::QVGetChatMessageOutParam* out =
        dynamic_cast<CQVChatClientDispatcher::QVGetChatMessageOutParam*>(set.output().get());
    // A cancelled fetch asks for nothing.
    if (!in || set.tracker()->state().getState() == JobState::STATE_STOPPED)
        return;
    bool noSocket = false;
    {
        Poco::Mutex::ScopedLock lock(m_roomMutex);
        // The room may have gone while the job was waiting.
        if (!m_mapStatus.count(in->roomId))
            return;
        try
        {
            SendGetHistoryMessage(in->roomId, in->txid);
            if (out)
                out->result = true;
        }
        catch (const QVChatClientException& e)
        {
            QV_LOG_ERROR("CQVChatClient.cpp GetChatMessageImpl rid=%lld: %s", in->roomId, e.what());
            noSocket = true;
        }
    }
    if (noSocket)
        FailRoom(in->roomId, IQVChatClientHandler::eNoSocket);
}

// ---- recovery through the room lookup ----

void CQVChatClient::Recover(const long long& roomId, bool afterFailure)
{
    // Takes one lookup from the room's allowance and starts it. With a limit of 2 and lookups that
    // succeed, the first two breaks are repaired and the third ends the room.
    bool exhausted = false;
    bool lookupFailed = false;
    {
        Poco::Mutex::ScopedLock lock(m_roomMutex);
        auto r = m_mapRooms.find(roomId);
        if (r == m_mapRooms.end())
            return;
        if (r->second.lookupCount < r->second.lookupLimit)
            ++r->second.lookupCount; // the delivery state is kept: nothing is handed on twice
        else
            exhausted = true;
    }
    // Called after the lock above is released, as GetRoomInfo requires. A lookup that cannot be
    // sent ends the room at once.
    if (!exhausted)
        lookupFailed = !GetRoomInfo(roomId);
    if (lookupFailed)
        FailRoom(roomId, IQVChatClientHandler::eRoomLookupFailed);
    else if (exhausted)
        FailRoom(roomId, afterFailure ? IQVChatClientHandler::eReconnectExhausted
                                      : IQVChatClientHandler::eConnectionEnded);
}

// Never called with the room lock held: a completion holds its delegate's lock and then takes
// the room lock, and adding the delegate to the event takes the event's lock, which the
// destructor holds while it waits for the delegate. False when the lookup could not be sent.
bool CQVChatClient::GetRoomInfo(const long long& roomId)
{
    // Each lookup has an event of its own, so its completion can be detached separately. The
    // delegate is added before the room lock is taken, which keeps to the lock order described
    // above.
    IQVHttp::QVHttpEventPtr event(new IQVHttp::QVHttpEvent());
    *event += Poco::delegate(this, &CQVChatClient::OnGetRoomInfoResponse);
    Poco::Mutex::ScopedLock lock(m_roomMutex);
    if (!m_mapRooms.count(roomId))
        return true; // left, or the client is going: nothing to fail
    IQVHttp* http = m_pHttp ? m_pHttp : Singleton<QVUtility>::Instance()->GetQVHttp();
    if (!http)
    {
        QV_LOG_ERROR("CQVChatClient: no HTTP client for the room lookup of %lld", roomId);
        return false;
    }
    IQVHttp::QVFieldMap fields;
    fields["rid"] = std::to_string(roomId);
    IQVHttp::QVFieldMap headers;
    headers["User-Agent"] = FH_CHAT_USER_AGENT;
    IQVHttp::QVHttpReqConfig config(10, 3, false, "POST", headers, true, false);
    // The completion waits for the room lock, so the request id is recorded before it is read.
    JobOutput job = http->Send(m_strApiBaseUrl + m_strRoomInfoPath, fields, event, config,
                               IQVHttp::QVHttpProxySetting());
    // Without this output there is no request id to record, so the tables stay unchanged and the
    // caller has to fail the room.
    const IQVHttp::QVHttpOutputParam* out = dynamic_cast<const IQVHttp::QVHttpOutputParam*>(job.data());
    if (!out)
    {
        QV_LOG_ERROR("CQVChatClient: the room lookup of %lld was not sent", roomId);
        return false;
    }
    // The id leads the completion back to its room; the event is kept for the destructor to
    // detach.
    m_mapLookups[out->m_ui64RequestId] = roomId;
    m_mapLookupEvents[out->m_ui64RequestId] = event;
    return true;
}

void CQVChatClient::OnGetRoomInfoResponse(const void*, IQVHttp::QVHttpOutputParam& output)
{
    long long roomId = 0;
    bool noSocket = false;
    bool lookupFailed = false;
    bool again = false;
    {
        Poco::Mutex::ScopedLock lock(m_roomMutex);
        // A request that is not listed is dropped, as happens once the destructor has emptied the
        // table.
        auto l = m_mapLookups.find(output.m_ui64RequestId);
        if (l == m_mapLookups.end())
            return;
        roomId = l->second;
        m_mapLookups.erase(l);
        // The event stays listed until the client goes: the destructor must find this very
        // completion to wait for it.
        auto r = m_mapRooms.find(roomId);
        // The room may have been left while the lookup was under way.
        if (r == m_mapRooms.end() || !m_mapStatus.count(roomId))
            return;
        CAPIManager::RoomInfoParam info;
        // The reply repoints only the room that asked.
        const bool ok = output.m_bSuccess && output.m_iHttpStatus == 200 &&
                        CAPIManager::DiassembleGetRoomInfo(output.m_strBody, info) && info.rid == roomId;
        if (ok)
        {
            // Only the address changes. Name, token and delivery state stay as they were and go
            // into the join frame when the socket opens.
            r->second.room.host = info.host;
            r->second.room.port = info.port;
            try
            {
                GetQVSocket(roomId)->OpenSocketChannel(r->second.room.toURI());
            }
            catch (const QVChatClientException& e)
            {
                QV_LOG_ERROR("CQVChatClient.cpp OnGetRoomInfoResponse rid=%lld: %s", roomId, e.what());
                noSocket = true;
            }
        }
        else if (r->second.lookupCount < r->second.lookupLimit)
        {
            // Failed replies draw on the same count as Recover. With a limit of 3 and a count of 1
            // from Recover, the first two failures raise it to 3 and ask again; the third ends the
            // room with eRoomLookupFailed.
            ++r->second.lookupCount;
            again = true;
        }
        else
            lookupFailed = true;
    }
    if (again)
        lookupFailed = !GetRoomInfo(roomId);
    if (noSocket)
        FailRoom(roomId, IQVChatClientHandler::eNoSocket);
    else if (lookupFailed)
        FailRoom(roomId, IQVChatClientHandler::eRoomLookupFailed);
}

// ---- state ----

int CQVChatClient::GetStatus(const long long& roomId) const
{
    // 0 is the answer for a room that is not listed.
    Poco::Mutex::ScopedLock lock(m_roomMutex);
    auto st = m_mapStatus.find(roomId);
    return st == m_mapStatus.end() ? 0 : st->second;
}

bool CQVChatClient::HasRoom(const long long& roomId) const
{
    Poco::Mutex::ScopedLock lock(m_roomMutex);
    return m_mapStatus.count(roomId) > 0;
}

CQVChatClient::TxidParam CQVChatClient::GetDelivery(const long long& roomId) const
{
    // Returns a copy taken under the lock, so its fields belong to the same moment even while new
    // frames arrive; an unknown room gives a fresh TxidParam.
    Poco::Mutex::ScopedLock lock(m_roomMutex);
    auto d = m_mapTxid.find(roomId);
    return d == m_mapTxid.end() ? TxidParam() : d->second;
}

int CQVChatClient::GetLookupCount(const long long& roomId) const
{
    Poco::Mutex::ScopedLock lock(m_roomMutex);
    auto r = m_mapRooms.find(roomId);
    return r == m_mapRooms.end() ? 0 : r->second.lookupCount;
}

// One dispatcher serves all rooms, so this count is not for a single room.
size_t CQVChatClient::GetPendingFetchCount() const { return m_dispatcher.GetQueuedCount(); }

} // namespace QVFramework
