#pragma once
#include "QVTemplate/controller/CBaseController.h"
#include "QVTemplate/controller/IOnlineFriendViewHandler.h"

#include <json/json.h>

namespace QVTemplate
{
namespace controller
{

// The online friends screen's controller: the friends playing at a table now (operation 7,
// filtered) and the friend's table (operation 49), which a private table refuses; entering the
// table is the game's (GoToGame).
class COnlineFriendListControllerAbstract : public CBaseController
{
public:
    static constexpr int kOpFriendList = 7;
    static constexpr int kOpGetTable = 49;
    static const char* const kPrivateMessage;

    static Poco::AutoPtr<COnlineFriendListControllerAbstract> (*s_fpCreateOnlineFriendListController)();

    COnlineFriendListControllerAbstract();
    ~COnlineFriendListControllerAbstract() override;

    void OnServerCompleted(int code, int operation, Poco::AutoPtr<server::CQVServerCommunicator> communicator,
                           Poco::AutoPtr<server::CQVServerData> data) override;
    virtual void GetOnlineFriendList();
    virtual void JoinTable(int roomId, long long tableId, int gambleId, Json::Value room);
    virtual void SetOnlineFriendViewHandler(IOnlineFriendViewHandler* view) { m_pViewHandler = view; }
    virtual void GoToGame() {}
    virtual bool CheckPlayerCanJoinGameBYBuyIn(int roomId);

    const Json::Value& GetRoom() const { return m_room; }
    long long GetTableId() const { return m_llTableId; }
    int GetTableMode() const { return m_iTableMode; }
    int GetGambleId() const { return m_iGambleId; }
    int GetRoomId() const { return m_iRoomId; }

protected:
    Json::Value m_room;
    long long m_llTableId = 0;
    int m_iTableMode = 0;
    int m_iGambleId = 0;
    int m_iRoomId = 0;
    IOnlineFriendViewHandler* m_pViewHandler = nullptr; // not owned
};

Poco::AutoPtr<COnlineFriendListControllerAbstract> CreateOnlineFriendListController();

} // namespace controller
} // namespace QVTemplate
