#pragma once
#include "QVFramework/chat/IQVChatClient.h"
#include "QVFramework/chat/IQVChatClientHandler.h"
#include "QVTemplate/controller/CBaseController.h"
#include "QVTemplate/controller/IChatroomListener.h"
#include "QVTemplate/controller/IStandardViewEvent.h"
#include "QVTemplate/storage/model/game/CChatMessageInfo.h"
#include "QVTemplate/storage/model/game/EChatroomMode.h"

#include <Poco/AutoPtr.h>
#include <Poco/SharedPtr.h>

#include <deque>
#include <string>

namespace QVFramework { class CQVChatClient; }
namespace QVTemplate { namespace server { class CChatClientHandlerProxy; } }
namespace QVTemplate { namespace ui { class CChatroomLayerAbstract; } }

namespace QVTemplate
{
namespace controller
{

// One chat room: asks the game server where the room lives (operation 24), joins it with the
// chat client, keeps its lines newest first, drives the chat popup while it is shown and tells
// one listener about new lines. Render thread only: the chat client's callbacks come through
// the handler proxy.
class CChatroomControllerAbstract : public CBaseController,
                                    public IStandardViewEvent,
                                    public QVFramework::IQVChatClientHandler
{
public:
    typedef std::deque<Poco::SharedPtr<storage::CChatMessageInfo>> MessageList;
    typedef ui::CChatroomLayerAbstract* (*CreateChatroomLayerFn)();

    static constexpr int kRoomInfoOperation = 24;
    static constexpr int kCloseButtonTag = 1001;
    static constexpr int kChatroomZOrder = 500;
    static constexpr float kCellWidth = 640;
    static constexpr float kCellHeight = 60;
    static const char* const kMsgUnavailableTitle;
    static const char* const kMsgUnavailable;

    static storage::CChatMessageInfo::SColor s_ccSelfNameColor;
    static storage::CChatMessageInfo::SColor s_ccSelfMessageColor;
    static storage::CChatMessageInfo::SColor s_ccOthersNameColor;
    static storage::CChatMessageInfo::SColor s_ccOthersMessageColor;
    static CreateChatroomLayerFn s_fpCreateChatroomLayer;

    // Room key -1 is the public room, any other a table id; null when the room cannot be set up.
    static Poco::AutoPtr<CChatroomControllerAbstract> Create(long long roomKey);

    virtual bool Init(long long roomKey);
    virtual void ShowChatroom();
    virtual void HideChatroom();
    virtual const MessageList& GetChatMessageList() const { return m_messages; }
    virtual const MessageList& GetChatMessageList() { return m_messages; }

    // The chat popup's events.
    void OnButtonPressed(engine::Object* sender, unsigned int tag) override;
    void RefreshTableViewList() override;
    engine::TableViewCell* ListCellAtIndex(engine::TableView* list, unsigned int index) override;
    void OnEditBoxReturn(engine::EditBox* box) override;

    // The chat client's callbacks (render thread, through the proxy).
    void OnReceiveMessage(MessageParam& message) override;
    void OnFailWithError(EQVChatClientError error, const long long& roomId) override;
    void OnLoginComplete(const long long& roomId) override;
    void OnLogoutComplete(const long long& roomId) override;
    void OnReconnecting(const long long& roomId) override;

    virtual void SetChatroomListener(IChatroomListener* listener) { m_pListener = listener; }
    virtual void Disconnect();
    // False: the room address arriving also opens the popup. True: the room is joined in the
    // background and the popup opens only on ShowChatroom.
    virtual void SetServerInitCall(bool serverInitCall) { m_bServerInitCall = serverInitCall; }
    virtual bool GetServerInitCall() const { return m_bServerInitCall; }
    virtual bool GetServerInitCall() { return m_bServerInitCall; }
    virtual ui::CChatroomLayerAbstract* CreateChatroomLayer();
    virtual void GetRoom(long long roomKey, storage::EChatroomMode mode);
    virtual void JoinRoom();
    // Hiding the popup keeps the connection; a subclass may leave here.
    virtual void LeaveRoom() {}

    // A local line (a join, a leave, a purchase), shown as from that player.
    virtual void AddMessage(const std::string& name, const std::string& text, long long playerId);
    virtual void AddMessage(const Poco::SharedPtr<storage::CChatMessageInfo>& message);

    void OnServerCompleted(int code, int operation, Poco::AutoPtr<server::CQVServerCommunicator> communicator,
                           Poco::AutoPtr<server::CQVServerData> data) override;

    long long GetRoomKey() const { return m_llRoomKey; }
    bool IsShown() const { return m_pChatroomLayer != nullptr; }
    bool IsJoined() const { return m_bJoined; }
    bool HasClient() const { return m_pChatClient != nullptr; }
    // The room's address is on its way.
    bool IsLookingUp() const { return m_bRoomAsked; }
    ui::CChatroomLayerAbstract* GetChatroomLayer() const { return m_pChatroomLayer; }
    storage::EChatroomMode GetMode() const { return m_eMode; }
    // The base address the client looks rooms up at: the chat scheme of the build, the host and
    // the port when it is above 0.
    static std::string ChatBaseAddress(const std::string& host, int port);

protected:
    CChatroomControllerAbstract();
    ~CChatroomControllerAbstract() override;

    void SetStatus(const std::string& status);
    // The user asked for a room whose address was refused.
    void ShowUnavailable();
    void PushMessage(const Poco::SharedPtr<storage::CChatMessageInfo>& line);
    void DropClient();

    ui::CChatroomLayerAbstract* m_pChatroomLayer; // retained while shown
    MessageList m_messages;
    QVFramework::CQVChatClient* m_pChatClient; // owned
    long long m_llRoomKey;
    std::string m_strUserName;
    long long m_llOwnPid;
    bool m_bJoined;
    bool m_bRejoinPending;
    QVFramework::IQVChatClient::ChatroomInfoParam m_joinRequest; // holds the chat token: never logged
    IChatroomListener* m_pListener; // not owned
    Poco::SharedPtr<server::CChatClientHandlerProxy> m_spProxy;
    storage::EChatroomMode m_eMode;
    bool m_bDisconnectedByRequest;
    bool m_bServerInitCall;
    bool m_bRoomAsked;      // the room's address is on its way
    bool m_bShowWhenReady;  // the user asked for the popup before the room was known
};

// The lobby's public room (key -1).
Poco::AutoPtr<CChatroomControllerAbstract> CreateChatroomController();

} // namespace controller
} // namespace QVTemplate
