#pragma once
#include "QVTemplate/controller/CBasePopupController.h"
#include "QVTemplate/controller/IStandardViewEvent.h"
#include "QVTemplate/controller/TShownPopup.h"
#include "QVTemplate/storage/model/game/CPlayer.h"
#include "QVTemplate/ui/invite/CInviteFriendToJoinGamePopupAbstract.h"
#include "engine/ui/ScrollViewDelegate.h"

#include <Poco/SharedPtr.h>

#include <map>
#include <string>
#include <vector>

namespace engine { class Layer; }

namespace QVTemplate { namespace controller {

// Invites friends to the table on screen: lists the friends who do not sit there (online ones
// first, each group under its header), ticks them one by one, all online or all, and sends one
// invitation request (operation 40) for the ticked ones.
class CInviteFriendToJoinGamePopupControllerAbstract : public CBasePopupController,
                                                       public IStandardViewEvent,
                                                       public engine::ScrollViewDelegate
{
public:
    enum EButtonTag
    {
        eBUTTONTAG_SELECT_ONLINE = -1001,
        eBUTTONTAG_SELECT_ALL = -1002,
        eBUTTONTAG_SEND_INVITE = -1003,
    };
    static constexpr int kFriendListOperation = 7;
    static constexpr int kInviteOperation = 40;
    static constexpr float kRowHeightDivisor = 2.5f;

    CInviteFriendToJoinGamePopupControllerAbstract(int gambleId, int roomId, long long tableId);
    ~CInviteFriendToJoinGamePopupControllerAbstract() override;

    bool Run(long long popupId, engine::Scene* scene, const Poco::AutoPtr<storage::CBaseInfo>& info) override;
    void OnServerCompleted(int code, int operation, Poco::AutoPtr<server::CQVServerCommunicator> communicator,
                           Poco::AutoPtr<server::CQVServerData> data) override;
    virtual void GetFriendList();
    // Builds the rows from the stored friend list (the argument is not read).
    virtual void RefreshFriendList(Poco::SharedPtr<std::vector<storage::CPlayer>> list);
    virtual void SendInviteToFriend(std::vector<long long> pids);
    void OnButtonPressed(engine::Object* sender, unsigned int tag) override;
    void scrollViewDidScroll(engine::ScrollView*) override {}
    void scrollViewDidZoom(engine::ScrollView*) override {}

    const std::map<long long, bool>& GetSelection() const { return m_selection; }
    engine::Layer* GetContentLayer() const { return m_pContentLayer; }
    ui::CInviteFriendToJoinGamePopupAbstract* GetPopup() const { return m_popup.Get(); }
    const std::string& GetOnlineHeaderImage() const { return m_strOnlineHeader; }
    const std::string& GetOfflineHeaderImage() const { return m_strOfflineHeader; }

protected:
    // Every row, by walking the list from its end (k from 0), with its friend.
    template <class F> void ForEachRow(F f);
    void UpdateSendButton();

    int m_iGambleId;
    int m_iRoomId;
    long long m_llTableId;
    std::string m_strOnlineHeader;
    std::string m_strOfflineHeader;
    TShownPopup<ui::CInviteFriendToJoinGamePopupAbstract,
                &ui::CInviteFriendToJoinGamePopupAbstract::SetStardardViewEventListener>
        m_popup;
    engine::ScrollView* m_pScrollView; // the popup's
    engine::Layer* m_pContentLayer;    // retained
    Poco::SharedPtr<std::vector<storage::CPlayer>> m_spFriendList;
    std::map<long long, bool> m_selection;
    // Held from the invitation request to its reply: the popup closes at once, and the queue
    // would otherwise drop the controller with the reply still to come and the overlay up.
    Poco::AutoPtr<CInviteFriendToJoinGamePopupControllerAbstract> m_spAwaitingReply;
};

}} // namespace QVTemplate::controller
