/*
 * Runs one chat room: it asks the server for the room's address, opens a chat client there, keeps
 * the lines newest first and shows them in a layer on the running scene. Create calls Init, which
 * sends the request through GetRoom; the reply reaches OnServerCompleted, which builds the client
 * and joins. The client reports through m_spProxy to the callbacks here, which update m_messages,
 * m_bJoined and the status label. ShowChatroom may be called before the address is known:
 * m_bShowWhenReady then makes the reply open the layer. HideChatroom leaves the room and gives the
 * layer up.
 */
#include "QVTemplate/controller/CChatroomControllerAbstract.h"

#include "QVFramework/chat/CQVChatClient.h"
#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVFramework/userdefault/IQVUserDefault.h"
#include "QVTemplate/controller/CGenericPopupController.h"
#include "QVTemplate/controller/CPopupQueueController.h"
#include "QVTemplate/manager/CAccountManager.h"
#include "QVTemplate/manager/CChatroomManager.h"
#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/server/CChatClientHandlerProxy.h"
#include "QVTemplate/server/CQVServerData.h"
#include "QVTemplate/storage/getinfo/catalog/CGetInfoChatroomInfo.h"
#include "QVTemplate/storage/model/popup/CGenericPopupInfo.h"
#include "QVTemplate/storage/model/user/CUser.h"
#include "QVTemplate/task/CAbstractTask.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/chat/CChatMessageCellAbstract.h"
#include "QVTemplate/ui/chat/CChatroomLayerAbstract.h"
#include "app/Config.h"
#include "engine/base/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/TableView.h"

#include <Poco/Exception.h>
#include <Poco/NumberParser.h>

namespace QVTemplate
{
namespace controller
{

storage::CChatMessageInfo::SColor CChatroomControllerAbstract::s_ccSelfNameColor = {250, 212, 98};
storage::CChatMessageInfo::SColor CChatroomControllerAbstract::s_ccSelfMessageColor = {255, 255, 255};
storage::CChatMessageInfo::SColor CChatroomControllerAbstract::s_ccOthersNameColor = {95, 176, 241};
storage::CChatMessageInfo::SColor CChatroomControllerAbstract::s_ccOthersMessageColor = {255, 255, 255};
CChatroomControllerAbstract::CreateChatroomLayerFn CChatroomControllerAbstract::s_fpCreateChatroomLayer =
    &ui::CreateChatroomLayer;
const char* const CChatroomControllerAbstract::kMsgUnavailableTitle = "Chat Unavailable";
const char* const CChatroomControllerAbstract::kMsgUnavailable =
    "The chat could not be reached. Please try again later.";

namespace
{
// Null when there is no core or it has no store; callers test the result before writing.
Poco::SharedPtr<QVFramework::IQVUserDefault> UserDefault()
{
    Poco::AutoPtr<manager::CCore> core = manager::CCore::GetInstance();
    return core ? core->GetUserDefault() : Poco::SharedPtr<QVFramework::IQVUserDefault>();
}

void PlayButtonSound()
{
    Poco::AutoPtr<manager::CCore> core = manager::CCore::GetInstance();
    if (core)
        core->PlaySound(2, false);
}
} // namespace

Poco::AutoPtr<CChatroomControllerAbstract> CreateChatroomController()
{
    // Key -1 is not positive, so GetRoom asks for a public room, in the lobby mode set by the
    // constructor.
    return CChatroomControllerAbstract::Create(-1);
}

// Only sets the starting state; the server is first asked in Init. With m_bServerInitCall true and
// m_bShowWhenReady false, the first reply joins the room quietly without opening the popup.
CChatroomControllerAbstract::CChatroomControllerAbstract()
    : m_pChatroomLayer(nullptr),
      m_pChatClient(nullptr),
      m_llRoomKey(-1),
      m_llOwnPid(0),
      m_bJoined(false),
      m_bRejoinPending(false),
      m_pListener(nullptr),
      m_eMode(storage::eCHATROOMMODE_LOBBY),
      m_bDisconnectedByRequest(false),
      m_bServerInitCall(true),
      m_bRoomAsked(false),
      m_bShowWhenReady(false)
{
}

CChatroomControllerAbstract::~CChatroomControllerAbstract()
{
    QV_LOG_DEBUG("Begin");
    if (m_pChatroomLayer)
    {
        // The scene holds its own reference, so the layer may outlive this controller; without
        // clearing the listener it would call a deleted object. The release balances the retain in
        // ShowChatroom.
        m_pChatroomLayer->SetStardardViewEventListener(nullptr);
        m_pChatroomLayer->release();
        m_pChatroomLayer = nullptr;
    }
    DropClient();
    // Done after DropClient: the old client is destroyed on a later tick and may still call the
    // proxy until then, but a detached proxy no longer leads to this object.
    if (m_spProxy)
        m_spProxy->DetachHandler();
    QV_LOG_DEBUG("End");
}

// The client may be in the middle of a callback or waiting to post one: it goes on a later
// tick, together with the proxy its threads may still call.
void CChatroomControllerAbstract::DropClient()
{
    if (!m_pChatClient)
        return;
    server::CChatClientHandlerProxy::DestroyClientLater(m_pChatClient, m_spProxy);
    m_pChatClient = nullptr;
    // A new client has not logged in; were the flag left set, JoinRoom would return without
    // joining.
    m_bJoined = false;
}

Poco::AutoPtr<CChatroomControllerAbstract> CChatroomControllerAbstract::Create(long long roomKey)
{
    // The AutoPtr holds the controller before Init runs, so a refused Init frees it on return and
    // the caller gets null.
    Poco::AutoPtr<CChatroomControllerAbstract> room(new CChatroomControllerAbstract());
    if (!room->Init(roomKey))
        return Poco::AutoPtr<CChatroomControllerAbstract>();
    return room;
}

bool CChatroomControllerAbstract::Init(long long roomKey)
{
    m_llRoomKey = roomKey;
    // The request goes out before the user and the proxy are set up. This relies on the reply
    // being delivered later, on the render thread, since OnServerCompleted uses both.
    GetRoom(roomKey, m_eMode);
    Poco::AutoPtr<manager::CCore> core = manager::CCore::GetInstance();
    if (core && core->GetAccountManager())
    {
        storage::CUserPtr user = core->GetAccountManager()->GetCurrentUserCopy();
        if (user)
        {
            // Name and id are taken once and used for joining and for telling own lines from
            // others'. Without a current user the id stays 0 and the name empty.
            m_strUserName = user->GetName();
            m_llOwnPid = user->GetPid();
        }
    }
    m_spProxy = server::CChatClientHandlerProxy::MakeClientProxy(this);
    return true;
}

// A positive key, such as 42, asks for that private room and forces table mode, whatever mode was
// passed. Zero or a negative key, such as -1, asks for the public room of the given mode. The mode
// is kept in m_eMode so that later requests can repeat it.
void CChatroomControllerAbstract::GetRoom(long long roomKey, storage::EChatroomMode mode)
{
    QV_LOG_DEBUG("GetRoom");
    Poco::AutoPtr<manager::CCore> core = manager::CCore::GetInstance();
    if (!core || !core->GetChatroomManager())
        return;
    // Set only once a manager is there to take the request; an early return leaves it false, so
    // ShowChatroom can ask again.
    m_bRoomAsked = true;
    if (roomKey > 0)
    {
        m_eMode = storage::eCHATROOMMODE_TABLE;
        core->GetChatroomManager()->GetPrivateRoomInfo(task::CAbstractTask::GenerateTaskId(), this,
                                                       static_cast<unsigned long long>(roomKey),
                                                       storage::eCHATROOMMODE_TABLE);
    }
    else
    {
        m_eMode = mode;
        core->GetChatroomManager()->GetPublicRoomInfo(task::CAbstractTask::GenerateTaskId(), this, mode);
    }
}

// Port 8080 appends ":8080"; a port of 0 or below is left out, so that the scheme's default
// applies.
std::string CChatroomControllerAbstract::ChatBaseAddress(const std::string& host, int port)
{
    std::string address = Config::s_strChatScheme + "://" + host;
    if (port > 0)
        address += ":" + std::to_string(port);
    return address;
}

void CChatroomControllerAbstract::OnServerCompleted(int code, int operation,
                                                    Poco::AutoPtr<server::CQVServerCommunicator> /*communicator*/,
                                                    Poco::AutoPtr<server::CQVServerData> data)
{
    if (operation != kRoomInfoOperation)
        return;
    // Cleared before the reply is judged, so that after any outcome, failure included, a later
    // touch may send a new request.
    m_bRoomAsked = false;
    // Without the room's address the chat button has nothing to open: a user who touched it is
    // told, and his next touch asks again.
    auto unavailable = [this](const char* why) {
        QV_LOG_INFO("chat room %lld: %s", m_llRoomKey, why);
        // A failed request that nobody is waiting for, such as the first one from Init, is only
        // logged and does not interrupt the player with a popup.
        if (m_bShowWhenReady || !m_bServerInitCall)
            ShowUnavailable();
    };
    if (code != 0 || data.isNull())
    {
        unavailable("the room's address was refused");
        return;
    }
    try
    {
        auto& queries = data->GetGetInfoMap();
        auto found = queries.find(storage::CGetInfoChatroomInfo::NAME);
        // A missing entry and an entry of another type both end as null and are reported the same
        // way.
        auto* info = found == queries.end() ? nullptr
                                            : dynamic_cast<storage::CGetInfoChatroomInfo*>(found->second.get());
        if (!info)
        {
            unavailable("no room in the answer");
            return;
        }
        // m_joinRequest is filled afresh from each reply, so a rejoin after a refused token uses
        // the new token and, if it changed, the new host.
        m_joinRequest.host = info->GetHost();
        m_joinRequest.port = info->GetPort();
        m_joinRequest.token = info->GetToken();
        m_joinRequest.roomId = info->GetRoomId();
        m_joinRequest.name = m_strUserName;
        m_joinRequest.uid = std::to_string(m_llOwnPid);
        if (m_joinRequest.host.empty())
        {
            QV_LOG_DEBUG("%s", "CChatroomControllerAbstract::OnServerCompleted - Missing Host");
            unavailable("the answer names no host");
            return;
        }
        // The sockets take the lookup's security: wss behind an https lookup.
        m_joinRequest.secure = Config::s_strChatScheme == "https";
        const std::string address = ChatBaseAddress(m_joinRequest.host, m_joinRequest.port);
        QV_LOG_DEBUG("CChatroomControllerAbstract::OnServerCompleted - Connecting Host %s", address.c_str());
        // After a refused token a client still exists; it must be handed off before the pointer is
        // overwritten, or it would leak with its callbacks still live.
        DropClient();
        m_pChatClient = new QVFramework::CQVChatClient(address);
        // Cleared before ShowChatroom can run below. That method joins again after a requested
        // disconnect, and m_bJoined stays false until the login completes, so a stale flag would
        // start a second join.
        m_bDisconnectedByRequest = false;
        // A rejoin calls the client directly instead of JoinRoom and so skips its clearing of
        // m_messages: lines gathered while the popup was hidden survive a token refresh. When the
        // popup was shown, OnFailWithError has already emptied the list.
        if (m_bRejoinPending)
        {
            QV_LOG_DEBUG("%s", "Reconnecting JoinRoom");
            m_pChatClient->JoinRoom(m_joinRequest, m_spProxy.get());
            SetStatus("Joining Room...");
            m_bRejoinPending = false;
        }
        else
        {
            QV_LOG_DEBUG("%s", "normal JoinRoom");
            JoinRoom();
        }
        // The client exists by now, so ShowChatroom goes on to the layer instead of asking for the
        // room once more.
        if (!m_bServerInitCall || m_bShowWhenReady)
            ShowChatroom();
    }
    catch (const Poco::Exception& e)
    {
        QV_LOG_ERROR("CChatroomControllerAbstract::OnServerCompleted - Poco::Exception caught: %s",
                     e.displayText().c_str());
    }
}

void CChatroomControllerAbstract::JoinRoom()
{
    // Does nothing without a client or when already logged in, so callers need no check. Otherwise
    // the join starts with an empty list of lines.
    if (!m_pChatClient || m_bJoined)
        return;
    m_messages.clear();
    m_pChatClient->JoinRoom(m_joinRequest, m_spProxy.get());
    SetStatus("Joining Room...");
}

void CChatroomControllerAbstract::Disconnect()
{
    QV_LOG_DEBUG("Disconnect");
    if (!m_pChatClient)
        return;
    // Remembers that the player's side ended the session, which is what lets the next ShowChatroom
    // join again. The client object is kept, and m_bJoined falls only when OnLogoutComplete
    // arrives.
    m_bDisconnectedByRequest = true;
    m_pChatClient->LeaveRoom(m_joinRequest.roomId, "");
}

void CChatroomControllerAbstract::SetStatus(const std::string& status)
{
    // Without a layer the text is dropped, so the client's callbacks may report their status while
    // the popup is hidden.
    if (m_pChatroomLayer && m_pChatroomLayer->GetStatusLabel())
        m_pChatroomLayer->GetStatusLabel()->setString(status);
}

// ---- lines ----

void CChatroomControllerAbstract::PushMessage(const Poco::SharedPtr<storage::CChatMessageInfo>& line)
{
    // Index 0 is the newest line; ListCellAtIndex relies on this order when it groups lines by
    // player. Unlike OnReceiveMessage, this path tells the listener even while the popup is shown.
    m_messages.push_front(line);
    if (m_pListener)
        m_pListener->OnReceiveChatMessage(line);
    RefreshTableViewList();
}

void CChatroomControllerAbstract::AddMessage(const std::string& name, const std::string& text, long long playerId)
{
    Poco::SharedPtr<storage::CChatMessageInfo> line(new storage::CChatMessageInfo());
    line->SetMessage(text);
    line->SetName(name);
    line->SetPlayerId(static_cast<unsigned long long>(playerId));
    // For the player's own id the name passed in is replaced by the one read in Init; other ids
    // keep the given name and get the others' colours.
    if (playerId == m_llOwnPid)
    {
        line->SetName(m_strUserName);
        line->SetNameColor(s_ccSelfNameColor);
        line->SetMessageColor(s_ccSelfMessageColor);
    }
    else
    {
        line->SetNameColor(s_ccOthersNameColor);
        line->SetMessageColor(s_ccOthersMessageColor);
    }
    PushMessage(line);
}

void CChatroomControllerAbstract::AddMessage(const Poco::SharedPtr<storage::CChatMessageInfo>& message)
{
    // The line is used as it comes, so its name and colours must already be set by the caller. A
    // null line is ignored.
    if (message)
        PushMessage(message);
}

// ---- the chat client's callbacks ----

void CChatroomControllerAbstract::OnReceiveMessage(MessageParam& message)
{
    QV_LOG_DEBUG("OnReceiveMessage: %s", message.message.c_str());
    // Join and leave notices make no line. Of the remaining types only eDidReceiveMessage brings
    // its text along; the others are listed with an empty text.
    if (message.type == eDidJoinRoom || message.type == eDidLeaveRoom)
        return;
    const std::string text = message.type == eDidReceiveMessage ? message.message + "\n" : std::string();
    // Lines for another room are dropped before anything is stored or marked as received.
    if (message.roomId != m_joinRequest.roomId)
        return;
    long long pid = 0;
    // An empty uid counts as player 0, "123" becomes 123, and one that is not a whole number, such
    // as "12a", drops the message.
    if (!message.uid.empty())
    {
        Poco::Int64 parsed = 0;
        if (!Poco::NumberParser::tryParse64(message.uid, parsed))
            return;
        pid = parsed;
    }
    Poco::SharedPtr<storage::CChatMessageInfo> line(new storage::CChatMessageInfo());
    line->SetPlayerId(static_cast<unsigned long long>(pid));
    line->SetName(message.user);
    line->SetMessage(text);
    line->SetCustomData(message.custom);
    const bool own = pid == m_llOwnPid;
    line->SetNameColor(own ? s_ccSelfNameColor : s_ccOthersNameColor);
    line->SetMessageColor(own ? s_ccSelfMessageColor : s_ccOthersMessageColor);

    // Inserted directly rather than through PushMessage, because here the listener is told only
    // while the popup is hidden.
    m_messages.push_front(line);
    Poco::SharedPtr<QVFramework::IQVUserDefault> store = UserDefault();
    if (store)
    {
        // The received mark moves with each line, the read mark only while the popup is shown;
        // lines that come in while it is hidden therefore leave the read mark behind.
        store->SetInt64(QVFramework::eUSERDEFAULT_CHAT_LAST_RECEIVED, message.time);
        if (IsShown())
            store->SetInt64(QVFramework::eUSERDEFAULT_CHAT_LAST_READ, message.time);
    }
    if (!IsShown() && m_pListener)
        m_pListener->OnReceiveChatMessage(line);
    RefreshTableViewList();
}

void CChatroomControllerAbstract::OnFailWithError(EQVChatClientError error, const long long& /*roomId*/)
{
    QV_LOG_DEBUG("Socket Connect Fail");
    QV_LOG_DEBUG("iErrorCode: %d", static_cast<int>(error));
    if (IsShown())
    {
        // Stands as the general text for errors without a case of their own; the cases below
        // overwrite it.
        SetStatus("Connect Fail...");
        switch (error)
        {
        case eTokenRefused:
            SetStatus("Invalid Token. Plz try again.");
            // Set before the new request so that its reply takes the rejoin path in
            // OnServerCompleted. GetRoom repeats the same key and mode to fetch a fresh token.
            m_bRejoinPending = true;
            m_messages.clear();
            GetRoom(m_llRoomKey, m_eMode);
            break;
        case eUserBlocked:
            SetStatus("User blocked");
            break;
        case eConnectionEnded:
            SetStatus("Unexepcted Logout");
            break;
        case eReconnectExhausted:
            SetStatus("Disconnected");
            break;
        default:
            QV_LOG_DEBUG("Unknow Error");
            break;
        }
        return;
    }
    // While hidden, only a refused token is acted on: the room is asked for again in the
    // background and the lines are kept. Other errors are just logged.
    if (error == eTokenRefused)
    {
        QV_LOG_DEBUG("Public: Invalid Token. Plz try again.");
        m_bRejoinPending = true;
        GetRoom(m_llRoomKey, m_eMode);
    }
    else
    {
        QV_LOG_DEBUG("Error");
    }
}

void CChatroomControllerAbstract::OnLoginComplete(const long long& /*roomId*/)
{
    QV_LOG_DEBUG("Login Complete");
    SetStatus("Login Complete...");
    // From here on JoinRoom does nothing, until a logout or a change of client clears the flag.
    m_bJoined = true;
}

void CChatroomControllerAbstract::OnLogoutComplete(const long long& /*roomId*/)
{
    QV_LOG_DEBUG("Logout Complete");
    SetStatus("Logout Complete...");
    m_bJoined = false;
}

void CChatroomControllerAbstract::OnReconnecting(const long long& /*roomId*/)
{
    QV_LOG_DEBUG("Reconnecting.....");
    // Only the label changes; m_bJoined keeps its value, so a reconnect by the client does not
    // open the way for a second join.
    SetStatus("Reconnecting...");
}

// ---- the popup ----

ui::CChatroomLayerAbstract* CChatroomControllerAbstract::CreateChatroomLayer()
{
    // The function pointer is static and can be set to another factory for the layer; when it is
    // null there is no layer and ShowChatroom returns without opening.
    return s_fpCreateChatroomLayer ? s_fpCreateChatroomLayer() : nullptr;
}

void CChatroomControllerAbstract::ShowUnavailable()
{
    // The wait is over, so a later reply must not open the popup by itself; a new touch sets the
    // flag again through ShowChatroom.
    m_bShowWhenReady = false;
    m_bServerInitCall = true; // the next touch asks again
    Poco::AutoPtr<storage::CGenericPopupInfo> info = new storage::CGenericPopupInfo();
    info->SetType(storage::CGenericPopupInfo::ePOPUPTYPE_MESSAGE);
    info->SetButtonType(storage::CGenericPopupInfo::eBUTTONTYPE_OK);
    info->SetWithCloseButton(false);
    info->SetTitle(kMsgUnavailableTitle);
    info->SetMessage(kMsgUnavailable);
    CPopupQueueController::GetInstance()->PopNow(new CGenericPopupController(), info.cast<storage::CBaseInfo>());
}

void CChatroomControllerAbstract::ShowChatroom()
{
    PlayButtonSound();
    if (!m_pChatClient)
    {
        // The room is not known yet (its address refused, or still on its way): the popup opens
        // when it comes.
        m_bShowWhenReady = true;
        // Repeated touches while a request is under way send no second one; they only leave
        // m_bShowWhenReady set.
        if (!m_bRoomAsked)
            GetRoom(m_llRoomKey, m_eMode);
        return;
    }
    // The request to show is being served now; left set, it would make the reply to a later token
    // refresh open the popup again after the player had closed it.
    m_bShowWhenReady = false;
    if (!m_pChatroomLayer)
    {
        ui::CChatroomLayerAbstract* layer = CreateChatroomLayer();
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        // Without a layer or a running scene nothing is kept, so the next call tries again from
        // the start.
        if (!layer || !scene)
            return;
        layer->SetStardardViewEventListener(this);
        scene->addChild(layer, kChatroomZOrder);
        // The controller's own reference beside the scene's; it keeps m_pChatroomLayer valid even
        // if the scene drops the layer. HideChatroom or the destructor gives it back.
        layer->retain();
        m_pChatroomLayer = layer;
    }
    else
    {
        m_pChatroomLayer->SetEditBoxEnable(true);
        m_pChatroomLayer->setVisible(true);
    }
    if (m_pChatroomLayer->GetNameLabel())
    {
        Poco::AutoPtr<manager::CCore> core = manager::CCore::GetInstance();
        storage::CUserPtr user =
            core && core->GetAccountManager() ? core->GetAccountManager()->GetCurrentUserCopy() : storage::CUserPtr();
        // The label takes the current name at each opening, so a changed name shows; the name read
        // in Init is the fallback when there is no current user.
        m_pChatroomLayer->GetNameLabel()->setString(user ? user->GetName() : m_strUserName);
    }
    // Joins again only after a disconnect that was asked for; a connection lost in another way is
    // not restarted here.
    if (m_bDisconnectedByRequest && m_bServerInitCall)
        JoinRoom();
    RefreshTableViewList();
    m_pChatroomLayer->ShowPopup(ui::ePOPUP_EFFECT_NONE);
}

void CChatroomControllerAbstract::HideChatroom()
{
    if (!m_pChatroomLayer)
        return;
    // Must come while the layer is still held, as SetStatus does nothing without one.
    SetStatus("Leaving Room...");
    m_pChatroomLayer->SetEditBoxEnable(false);
    m_pChatroomLayer->setVisible(false);
    LeaveRoom();
    m_pChatroomLayer->HidePopup();
    // The listener is cleared and the reference released last, after the final call on the layer.
    // The null pointer then makes SetStatus and RefreshTableViewList skip the view and the next
    // ShowChatroom build a new one.
    m_pChatroomLayer->SetStardardViewEventListener(nullptr);
    m_pChatroomLayer->release();
    m_pChatroomLayer = nullptr;
}

void CChatroomControllerAbstract::OnButtonPressed(engine::Object* sender, unsigned int /*tag*/)
{
    auto* node = dynamic_cast<engine::Node*>(sender);
    // The button is recognised by the sender's own tag, not by the tag argument; a sender that is
    // no node, or another button, is ignored without a sound.
    if (!node || node->getTag() != kCloseButtonTag)
        return;
    QV_LOG_DEBUG("CChatroomControllerAbstract::OnButtonPressed");
    PlayButtonSound();
    HideChatroom();
}

void CChatroomControllerAbstract::RefreshTableViewList()
{
    // Messages may arrive while no layer exists; they stay in m_messages and are drawn when
    // ShowChatroom calls this again.
    if (!m_pChatroomLayer || m_messages.empty())
        return;
    engine::TableView* list = m_pChatroomLayer->GetTableView();
    if (!list)
        return;
    m_pChatroomLayer->SetTableViewDataSource(engine::Size(kCellWidth, kCellHeight),
                                             static_cast<int>(m_messages.size()));
    // Reloaded before scrolling, since the offset is worked out from the container's size. With a
    // view 300 high and a container 500 high it is 300 - 500 = -200.
    list->reloadData();
    // The newest lines are at the top of the container.
    list->setContentOffset(engine::Point(0, list->getViewSize().height - list->getContainerSize().height), true);
}

// Builds the cell for one line, reusing an old cell when the list offers one of the right type.
// For players 7, 7, 9 at indexes 0 to 2, cell 0 shows the name without a separator, cell 1 hides
// the name but keeps the separator, and cell 2 shows both.
engine::TableViewCell* CChatroomControllerAbstract::ListCellAtIndex(engine::TableView* list, unsigned int index)
{
    if (index >= m_messages.size())
        return nullptr;
    ui::CChatMessageCellAbstract* cell = list ? dynamic_cast<ui::CChatMessageCellAbstract*>(list->dequeueCell()) : nullptr;
    // A reused cell may still have its name or separator hidden from an earlier line, so it is
    // reset before it is filled.
    if (cell)
        cell->Reset();
    else
        cell = ui::CChatMessageCellAbstract::MakeCell();
    if (!cell)
        return nullptr;
    const Poco::SharedPtr<storage::CChatMessageInfo>& line = m_messages[index];
    cell->SetChatMessageInfo(line);
    // A run of lines from one player: its name once, on the newest line, one separator below.
    if (index > 0 && m_messages[index - 1]->GetPlayerId() == line->GetPlayerId())
        cell->HideNameLabel();
    if (index + 1 < m_messages.size() && m_messages[index + 1]->GetPlayerId() == line->GetPlayerId())
        cell->HideSeparator();
    return cell;
}

void CChatroomControllerAbstract::OnEditBoxReturn(engine::EditBox* box)
{
    // An empty entry is not sent. The text is not added to m_messages here; OnReceiveMessage is
    // where the client's lines enter the list, with own ones told by their uid.
    if (!box || box->getText().empty())
        return;
    if (m_pChatClient)
        m_pChatClient->Send(box->getText(), m_joinRequest.roomId, "");
    box->setText("");
}

} // namespace controller
} // namespace QVTemplate
