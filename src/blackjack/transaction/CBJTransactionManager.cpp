/*
 * Owns the table socket and the transaction streams: one for the game, one for the own player, one
 * for the table and one for each followed player. Socket messages arrive in OnReceiveMessage, are
 * mapped by type and added to the matching stream, whose scheduler then delivers to the listener.
 * The schedulers get one shared mutex, which also guards the connection events fired here.
 * StartListeningTransaction must open the socket before InitializeWS can send the token, though
 * the table identity is stored either way.
 */
#include "blackjack/transaction/CBJTransactionManager.h"

#include "blackjack/server/CBJTransactionHandlerProxy.h"
#include "blackjack/transaction/CBJConflictResolver.h"
#include "blackjack/transaction/message/CBJGameActionMsg.h"
#include "blackjack/transaction/message/CBJGameTransactionMsg.h"
#include "blackjack/transaction/message/CBJPlayerActionMsg.h"
#include "blackjack/transaction/message/CBJTransactionMsg.h"
#include "blackjack/transaction/IBJTransactionListener.h"
#include "blackjack/transaction/model/CBJGameAction.h"
#include "QVFramework/socket/CQVSocket.h"
#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/manager/CCore.h"
#include "blackjack/transaction/CBJInGameTransQuery.h"

#include <Poco/Exception.h>

#include <algorithm>
#include <exception>

namespace blackjack {
namespace transaction {

namespace {

// The login token never reaches the log.
Json::Value Redacted(const Json::Value& root)
{
    // Works on a copy, because the caller goes on to read the message itself. Only a token at the
    // top level is replaced.
    Json::Value copy = root;
    if (copy.isObject() && copy.isMember("token"))
        copy["token"] = "<redacted>";
    return copy;
}

// The host and port come from the server's reply; anything but a plain host name or address and a
// real port would let the reply reshape the address the login token is sent to.
bool IsSocketAddress(const std::string& host, int port)
{
    // 253 is the longest a DNS name can be. The allowed characters leave out ':' and '/', so
    // "host:80/x" is refused, and so is a literal IPv6 address.
    if (host.empty() || host.size() > 253 || port < 1 || port > 65535)
        return false;
    for (char c : host)
    {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                        c == '-';
        if (!ok)
            return false;
    }
    return host.front() != '-' && host.front() != '.';
}

} // namespace

CBJTransactionManager::CBJTransactionManager(const long long& ownPlayerId, const Options& options)
    : m_llOwnPlayerId(ownPlayerId),
      m_llOtherPlayerId(0),
      m_pListener(nullptr),
      m_pSocket(nullptr),
      m_spSharedMutex(new Poco::Mutex()),
      m_options(options),
      m_bListening(false),
      m_iGambleId(0),
      m_iRoomId(0),
      m_llTableId(0)
{
    // Gaps in the options are filled in the member copy, so the caller's object stays as it was.
    // What the caller did supply is kept, which lets a test run with its own clock, query and
    // message manager.
    if (m_options.clock.isNull())
        m_options.clock = CBJTransactionClock::System();
    // The app's defaults come from the core.
    if (m_options.messageManager.isNull() || m_options.query.isNull())
    {
        Poco::AutoPtr<QVTemplate::manager::CCore> core = QVTemplate::manager::CCore::GetInstance();
        if (!core.isNull())
        {
            if (m_options.messageManager.isNull())
                m_options.messageManager = core->GetMessageManager();
            if (m_options.query.isNull())
                m_options.query = new CBJInGameTransQuery(core->GetInGameManager());
        }
    }
    // One mutex for all the streams means that their events reach the listener one at a time, even
    // though each stream has its own scheduler.
    m_spGameScheduler = new GameScheduler(this, m_spSharedMutex, m_options.query, m_options.clock);
    m_spOwnPlayerScheduler = new PlayerScheduler(this, m_spSharedMutex, m_options.query, m_options.clock);
    m_spTableScheduler = new TableScheduler(this, m_spSharedMutex, m_options.query, m_options.clock);
}

CBJTransactionManager::~CBJTransactionManager()
{
    // No loop outlives its owner: every stream stops and its loop is joined.
    ForEachScheduler([](auto& s) { s->StopListeningGameTranQueue(); });
    // Joined only after every stream has been told to stop, so that no join waits while another
    // stream has yet to hear of it.
    ForEachScheduler([](auto& s) { s->JoinLoops(); });
    if (m_pSocket)
    {
        m_pSocket->CloseSocketChannel();
        delete m_pSocket;
        m_pSocket = nullptr;
    }
    SetTransactionListener(nullptr);
    // Schedulers are reference counted and can live on elsewhere, for example in a resolver that
    // got the game scheduler from AssignScheduler. Clearing the back pointer keeps them from using
    // this object after it is gone.
    ForEachScheduler([](auto& s) { s->SetTranManager(nullptr); });
}

// The callable must be generic, as the schedulers have different types. It reaches only the
// followed players present at the time of the call. A setting applied here must therefore also be
// given to new streams in FollowPlayer, or players followed later will miss it.
template <class F> void CBJTransactionManager::ForEachScheduler(F f)
{
    f(m_spGameScheduler);
    f(m_spOwnPlayerScheduler);
    for (auto& entry : m_mapOtherPlayerSchedulers)
        f(entry.second);
    f(m_spTableScheduler);
}

void CBJTransactionManager::SetTransactionListener(IBJTransactionListener* listener)
{
    // Fire reads the listener under the same mutex, so this waits for a connection event in
    // progress on another thread, and later ones see the new pointer.
    Poco::Mutex::ScopedLock lock(*m_spSharedMutex);
    m_pListener = listener;
    ForEachScheduler([listener](auto& s) { s->SetListener(listener); });
}

void CBJTransactionManager::AssignScheduler(Poco::SharedPtr<CBJConflictResolver> resolver)
{
    if (resolver.isNull())
        throw Poco::NullPointerException("CBJTransactionManager::AssignScheduler");
    resolver->SetGameTranScheduler(m_spGameScheduler);
}

void CBJTransactionManager::StartListeningTransaction(const std::string& host, int port)
{
    // The address matters only when a socket has to be made. While one exists, a further call
    // ignores host and port and just starts the streams again.
    if (!m_pSocket && !IsSocketAddress(host, port))
    {
        QV_LOG_ERROR("CBJTransactionManager refuses table socket address (host of %d bytes, port %d)",
                     static_cast<int>(host.size()), port);
        // The refusal is reported through the event used for a lost connection, so the listener
        // hears of it without a separate path.
        FireTransactionConnectionFailedEvent(static_cast<int>(QVFramework::IQVSocketHandler::eRetryExhausted));
        return;
    }
    if (!m_pSocket)
    {
        const std::string url = "ws://" + host + ":" + std::to_string(port);
        // The socket from the factory belongs to this object, which deletes it in
        // StopListeningTransaction or in the destructor.
        m_pSocket = m_options.socketFactory ? m_options.socketFactory() : new QVFramework::CQVSocket(1, false);
        m_spProxy = server::CBJTransactionHandlerProxy::MakeClientProxy(this, m_options.messageManager);
        // Registered before the channel opens, so that no early event is missed. The socket
        // receives only a raw pointer, so m_spProxy has to keep the handler alive.
        m_pSocket->RegisterSocketHandler(m_spProxy.get());
        m_pSocket->OpenSocketChannel(url);
    }
    ForEachScheduler([](auto& s) { s->StartListeningGameTranQueue(); });
    // Listening only when the loops really run: a stream whose loop did not start is dead.
    m_bListening = m_spGameScheduler->GetIsListeningGameTranQueue();
}

void CBJTransactionManager::InitializeWS(const std::string& token, int gambleId, int roomId, const long long& tableId)
{
    m_iGambleId = gambleId;
    m_iRoomId = roomId;
    m_llTableId = tableId;
    // Done before the socket check, so the streams know their table even when nothing can be sent
    // yet. The member copies set above serve the streams that FollowPlayer creates later.
    ForEachScheduler([&](auto& s) { s->SetInGameIdentity(gambleId, roomId, tableId); });
    if (!m_pSocket)
        return;
    // Written with the JSON string rules: the same bytes for ordinary tokens, and a token with
    // quotes cannot change the message.
    m_pSocket->Send(CBJTransactionMsg::BuildInitMessage(token, tableId));
}

// The socket goes first, which cuts off new messages before the streams stop. Setting the pointer
// to null lets the next StartListeningTransaction open a new connection.
void CBJTransactionManager::StopListeningTransaction()
{
    if (m_pSocket)
    {
        m_pSocket->CloseSocketChannel();
        delete m_pSocket;
        m_pSocket = nullptr;
    }
    StopListeningGameTranQueue();
}

// Stops the streams but leaves the socket open, unlike StopListeningTransaction. Clearing the flag
// first also tells FollowPlayer that listening is no longer wanted.
void CBJTransactionManager::StopListeningGameTranQueue()
{
    m_bListening = false;
    ForEachScheduler([](auto& s) { s->StopListeningGameTranQueue(); });
}

bool CBJTransactionManager::IsListeningGameTransaction() const
{
    return m_spGameScheduler->GetIsListeningGameTranQueue();
}

void CBJTransactionManager::PauseFiringTransactionEvent()
{
    ForEachScheduler([](auto& s) { s->PauseFiringTransactionEvent(); });
}

void CBJTransactionManager::ResumeFiringTransactionEvent()
{
    ForEachScheduler([](auto& s) { s->ResumeFiringTransactionEvent(); });
}

void CBJTransactionManager::Reset()
{
    ForEachScheduler([](auto& s) { s->Reset(); });
}

void CBJTransactionManager::StartNextGame(const long long& gameId)
{
    QV_LOG_DEBUG("CBJTransactionManager::StartNextGame %lld", gameId);
    // The pause brackets the reset and the change of game, so that nothing should be fired while
    // the stream is emptied but still lacks its new game id. Only the game stream is touched;
    // player and table streams carry on.
    m_spGameScheduler->PauseFiringTransactionEvent();
    m_spGameScheduler->Reset();
    m_spGameScheduler->SetCurrentTranCatId(gameId);
    m_spGameScheduler->ResumeFiringTransactionEvent();
}

// Asks for the game and the own player only: followed players have their queries switched off in
// FollowPlayer, and table streams have no query. The second call is made whatever the first one
// returns.
void CBJTransactionManager::QueryMissedWhileDown()
{
    const bool game = m_spGameScheduler->QueryMissedWhileDown();
    const bool own = m_spOwnPlayerScheduler->QueryMissedWhileDown();
    QV_LOG_DEBUG("CBJTransactionManager asked for what came while the socket was down: game %d player %d", game ? 1 : 0,
                 own ? 1 : 0);
}

void CBJTransactionManager::ExpectGameTransaction(const long long& gameId, const long long& transactionId)
{
    m_spGameScheduler->ExpectTransaction(gameId, transactionId);
}

void CBJTransactionManager::GameShownFromStatus(const long long& gameId)
{
    m_spGameScheduler->SetShownFromStatus(gameId);
}

// Names the id right after the last one released: with 41 released, the stream is told to expect
// 42.
void CBJTransactionManager::ExpectNextGameTransaction(const long long& gameId)
{
    m_spGameScheduler->ExpectTransaction(gameId, m_spGameScheduler->GetLastReleasedId() + 1);
}

// Notices that a later game has begun while the end of the current one is still outstanding. With
// current game 7, last released id 41 and a frame of game 8, the stream is told to expect 42 of
// game 7, unless an end transaction is already held. The comparison relies on game ids that grow
// from game to game.
void CBJTransactionManager::NoteGameOfFrame(const long long& gameId)
{
    const long long current = m_spGameScheduler->GetCurrentTranCatId();
    // Zero means that no game is set yet. A frame of the current or an older game says nothing
    // about a missing end.
    if (current == 0 || gameId <= current)
        return;
    const long long released = m_spGameScheduler->GetLastReleasedId();
    CBJTransactionQueue::TranList held;
    m_spGameScheduler->GetTranQueue(current)->GetTransactionListWithLargerId(held, 0);
    for (const CBJTransactionBasePtr& t : held)
    {
        // An entry without an action, or with one of another class, gives a null pointer and is
        // passed over.
        const CBJGameAction* action = t.isNull() ? nullptr : dynamic_cast<const CBJGameAction*>(t->GetAction().get());
        if (action && action->GetTranType() == EBJTransactionType_End)
            return;
    }
    QV_LOG_DEBUG("CBJTransactionManager game %lld has begun before the end of game %lld came", gameId, current);
    m_spGameScheduler->ExpectTransaction(current, released + 1);
}

// Counterpart of the scheduler helper's Guarded for connection events. The listener is read after
// the lock is taken, so the pointer cannot change during the call, except by the listener itself,
// since the mutex is recursive. Exceptions are logged by event name and stop here, so they do not
// unwind into the socket code that raised the event.
template <class F> void CBJTransactionManager::Fire(const char* name, F call)
{
    Poco::Mutex::ScopedLock lock(*m_spSharedMutex);
    if (!m_pListener)
        return;
    try
    {
        call(m_pListener);
    }
    catch (Poco::Exception&)
    {
        QV_LOG_ERROR("%s Poco::Exception caught", name);
    }
    catch (std::exception&)
    {
        QV_LOG_ERROR("%s std::exception caught", name);
    }
    catch (...)
    {
        QV_LOG_ERROR("%s unknow exception caught", name);
    }
}

void CBJTransactionManager::FireTransactionRetryFailedEvent()
{
    Fire("CBJTransactionManager::FireTransactionRetryFailedEvent",
         [this](IBJTransactionListener* l) { l->OnTransactionRetryFailed(this); });
}

void CBJTransactionManager::FireTransactionConnectionEstablishedEvent()
{
    Fire("CBJTransactionManager::FireTransactionConnectionEstablishedEvent",
         [this](IBJTransactionListener* l) { l->OnTransactionConnectionEstablised(this); });
}

void CBJTransactionManager::FireTransactionConnectionFailedEvent(int error)
{
    Fire("CBJTransactionManager::FireTransactionConnectionFailedEvent",
         [this, error](IBJTransactionListener* l) { l->OnTransactionConnectionFailed(this, error); });
}

void CBJTransactionManager::FireTransactionConnectionInitializedEvent()
{
    Fire("CBJTransactionManager::FireTransactionConnectionInitializedEvent",
         [this](IBJTransactionListener* l) { l->OnTransactionConnectionInitialized(this); });
}

void CBJTransactionManager::OnFailWithError(QVFramework::IQVSocketHandler::ESocketError error, const long long&)
{
    FireTransactionConnectionFailedEvent(static_cast<int>(error));
}

void CBJTransactionManager::OnConnectDidOpen(const long long&)
{
    FireTransactionConnectionEstablishedEvent();
}

// A close on its own fires no event, whereas OnFailWithError does.
void CBJTransactionManager::OnCloseWithCode(int, const long long&) {}

void CBJTransactionManager::OnReceiveInvalidMessage(const std::string& text)
{
    QV_LOG_DEBUG("CBJTransactionManager::OnReceiveInvalidMessage%s", text.c_str());
}

void CBJTransactionManager::OnReceiveMessage(Json::Value& root)
{
    QV_LOG_DEBUG("WS Message: %s", Redacted(root).toStyledString().c_str());
    // The type must be present and a string before it is read, and a message of unknown type falls
    // through the branches below without effect. isMember may only be asked of an object, hence
    // the order of the tests.
    if (!root.isObject() || !root.isMember("msg_type") || root["msg_type"].isNull() || !root["msg_type"].isString())
        return;
    const std::string kind = root["msg_type"].asString();
    if (kind == "send_game_action")
    {
        // Held while the frame is mapped, added and checked, so that two game frames are handled
        // one after the other as wholes. Player messages do not take this lock.
        Poco::Mutex::ScopedLock lock(m_messageMutex);
        Poco::AutoPtr<CBJGameActionMsg> msg(new CBJGameActionMsg());
        DIDoruduzorOru::common::CResult result = msg->Map(root);
        // A negative code means that mapping failed; the whole message is then dropped and nothing
        // of it reaches the stream.
        if (result.GetFinalReturnCode() < 0)
        {
            QV_LOG_ERROR("CBJTransactionManager Error parsing game action: %s", result.ToString().c_str());
            return;
        }
        m_spGameScheduler->AddTransaction(msg->GetGameId(), msg->GetTranList());
        // Only a live action switches normal mode on; the transaction list handled below leaves
        // the mode as it is.
        m_spGameScheduler->SetNormalMode(true);
        NoteGameOfFrame(msg->GetGameId());
    }
    else if (kind == "send_game_txn")
    {
        Poco::Mutex::ScopedLock lock(m_messageMutex);
        Poco::AutoPtr<CBJGameTransactionMsg> msg(new CBJGameTransactionMsg());
        DIDoruduzorOru::common::CResult result = msg->Map(root);
        if (result.GetFinalReturnCode() < 0)
        {
            QV_LOG_ERROR("CBJTransactionManager Error parsing game transaction list: %s", result.ToString().c_str());
            return;
        }
        m_spGameScheduler->AddTransaction(msg->GetGameId(), msg->GetTranList());
        NoteGameOfFrame(msg->GetGameId());
    }
    else if (kind == "send_player_action")
    {
        Poco::AutoPtr<CBJPlayerActionMsg> msg(new CBJPlayerActionMsg());
        DIDoruduzorOru::common::CResult result = msg->Map(root);
        if (result.GetFinalReturnCode() < 0)
        {
            QV_LOG_ERROR("CBJTransactionManager Error parsing player action: %s", result.ToString().c_str());
            return;
        }
        const CBJPlayerActionMsg::TranList list = msg->GetPlayerTransList();
        // An empty list must stop here, because RoutePlayerTransactions reads the first entry
        // without checking.
        if (list.empty())
        {
            QV_LOG_DEBUG("CBJTransactionManager Player action message contains 0 transaction, discarded.");
            return;
        }
        RoutePlayerTransactions(list);
    }
    else if (kind == "init_ws")
        FireTransactionConnectionInitializedEvent();
}

// The list must not be empty, and its first entry decides the player for all of it. Player streams
// are not split by game, so they are always added under category 0.
void CBJTransactionManager::RoutePlayerTransactions(const std::vector<Poco::AutoPtr<CBJPlayerTransaction>>& list)
{
    const long long pid = list.front()->GetPlayerId();
    if (pid == m_llOwnPlayerId)
    {
        m_spOwnPlayerScheduler->AddTransaction(0, list);
        return;
    }
    // Each followed player keeps a stream of its own, so a message of another player never
    // throws away where the first one was.
    m_llOtherPlayerId = pid;
    FollowPlayer(pid)->AddTransaction(0, list);
}

// Returns the player's stream, creating it on first sight. When the limit is reached, the player
// followed first gives way, however recently he sent something, because a lookup does not change
// the order. With a limit of three and players 11, 12 and 13 followed, a message of 14 removes 11.
Poco::AutoPtr<CBJTransactionManager::PlayerScheduler> CBJTransactionManager::FollowPlayer(const long long& pid)
{
    auto it = m_mapOtherPlayerSchedulers.find(pid);
    if (it != m_mapOtherPlayerSchedulers.end())
        return it->second;
    if (m_mapOtherPlayerSchedulers.size() >= kMaxFollowedPlayers && !m_vFollowOrder.empty())
    {
        const long long oldest = m_vFollowOrder.front();
        m_vFollowOrder.erase(m_vFollowOrder.begin());
        auto gone = m_mapOtherPlayerSchedulers.find(oldest);
        if (gone != m_mapOtherPlayerSchedulers.end())
        {
            // Stopped and cut off from the listener before removal, since a caller of
            // GetOtherPlayerScheduler may still hold a reference that keeps it alive.
            gone->second->StopListeningGameTranQueue();
            gone->second->SetListener(nullptr);
            m_mapOtherPlayerSchedulers.erase(gone);
        }
    }
    Poco::AutoPtr<PlayerScheduler> s(new PlayerScheduler(this, m_spSharedMutex, m_options.query, m_options.clock));
    // The server has no query for another player's stream.
    s->SetQueriesMissing(false);
    s->SetInGameIdentity(m_iGambleId, m_iRoomId, m_llTableId);
    s->SetListener(m_pListener);
    // Paused as deep as the other player streams: the app may be in the background.
    s->SetPauseState(m_spOwnPlayerScheduler->GetPauseCount(), m_spOwnPlayerScheduler->GetIsDeliveryOn());
    if (m_bListening || m_spGameScheduler->GetIsListeningGameTranQueue())
        s->StartListeningGameTranQueue();
    // Stored only once it is fully set up. The map and the order list must change together,
    // because eviction takes the oldest id from the list and looks it up in the map.
    m_mapOtherPlayerSchedulers[pid] = s;
    m_vFollowOrder.push_back(pid);
    return s;
}

// Only looks up: a player who is not followed, or no longer, gives a null pointer, and no stream
// is created.
Poco::AutoPtr<CBJTransactionManager::PlayerScheduler> CBJTransactionManager::GetOtherPlayerScheduler(const long long& pid) const
{
    auto it = m_mapOtherPlayerSchedulers.find(pid);
    return it == m_mapOtherPlayerSchedulers.end() ? Poco::AutoPtr<PlayerScheduler>() : it->second;
}

} // namespace transaction
} // namespace blackjack
