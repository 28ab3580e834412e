#pragma once
#include "QVTemplate/controller/CBasePopupController.h"
#include "QVTemplate/controller/IStandardViewEvent.h"
#include "QVTemplate/controller/TShownPopup.h"
#include "QVTemplate/ui/invite/CGameInvitationPopupAbstract.h"

#include <json/value.h>

#include <Poco/AutoPtr.h>

#include <string>

namespace QVTemplate { namespace controller {

// An invitation to another player's table, from a push message: shows who invites and where,
// asks for the inviter's profile (operation 21). Decline closes; accepting is the game's.
class CGameInvitationPopupControllerAbstract : public CBasePopupController, public IStandardViewEvent
{
public:
    static constexpr int kProfileOperation = 21;
    static constexpr int kTagAccept = 1000;
    static constexpr int kTagDecline = 1001;

    // The table id stays 64-bit.
    CGameInvitationPopupControllerAbstract(int gambleId, int roomId, long long tableId, long long inviterPid,
                                           int tableMode);
    ~CGameInvitationPopupControllerAbstract() override;

    bool Run(long long popupId, engine::Scene* scene, const Poco::AutoPtr<storage::CBaseInfo>& info) override;
    void OnServerCompleted(int code, int operation, Poco::AutoPtr<server::CQVServerCommunicator> communicator,
                           Poco::AutoPtr<server::CQVServerData> data) override;
    void OnButtonPressed(engine::Object* sender, unsigned int tag) override;
    // The template does nothing; the game takes the player to the table.
    virtual void AccpetAndJoinGame() {}
    virtual int GetRoomId() const { return m_iRoomId; }
    virtual int GetRoomId() { return m_iRoomId; }
    // The invitation's room in the room list: its name and minimum bet, unchanged when absent.
    virtual void GetRoomInfo(std::string& name, long long& minimumRequirement);

    int GetGambleId() const { return m_iGambleId; }
    long long GetTableId() const { return m_llTableId; }
    long long GetInviterPid() const { return m_llInviterPid; }
    int GetTableMode() const { return m_iTableMode; }
    ui::CGameInvitationPopupAbstract* GetPopup() const { return m_popup.Get(); }

protected:
    int m_iGambleId;
    int m_iRoomId;
    long long m_llTableId;
    long long m_llInviterPid;
    int m_iTableMode;
    Json::Value m_room;
    std::string m_strRoomName;
    long long m_llMinimumRequirement;
    TShownPopup<ui::CGameInvitationPopupAbstract, &ui::CGameInvitationPopupAbstract::SetStardardViewEventListener>
        m_popup;
};

// The default of the push processing's invitation hook.
Poco::AutoPtr<CGameInvitationPopupControllerAbstract>
CreateGameInvitationPopupController(int gambleId, int roomId, long long tableId, long long inviterPid, int tableMode);

}} // namespace QVTemplate::controller
