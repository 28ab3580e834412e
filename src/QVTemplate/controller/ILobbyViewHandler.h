#pragma once
#include "QVTemplate/storage/getinfo/game/CGetInfoBaseDailyBonusList.h"
#include "QVTemplate/storage/model/shop/CPromoInfo.h"
#include "QVTemplate/storage/model/user/CUserMhourBonus.h"

#include <Poco/SharedPtr.h>

#include <vector>

namespace QVTemplate
{
namespace ui
{
class CCommonMenuLayerAbstract;
}
} // namespace QVTemplate

namespace QVTemplate
{
namespace controller
{

// What the lobby controller needs of its screen (the main menu scene).
class ILobbyViewHandler
{
public:
    typedef Poco::SharedPtr<std::vector<Poco::SharedPtr<storage::CPromoInfo>>> CPromoInfoListPtr;

    virtual ~ILobbyViewHandler() {}
    virtual void OnUpdated() = 0;
    virtual void ChangeToMainMenuLayer() = 0;
    virtual void ChangeToLobbyLayer(int gameMode) = 0;
    virtual void ChangeToRewardCenterScene() = 0;
    virtual ui::CCommonMenuLayerAbstract* GetCommonMenuLayer() = 0;
    // serverTime: the server's unix time of the lobby reply, in seconds.
    virtual void RefreshMhourTimer(Poco::SharedPtr<storage::CUserMhourBonus> bonus, long serverTime) = 0;
    // clientTsDelay: server time minus device time, in seconds.
    virtual void RefreshShopPromotion(CPromoInfoListPtr promotions, long clientTsDelay) = 0;
    virtual void RefreshUserFriendCnt() = 0;
    virtual void RefreshRoomList() = 0;
};

} // namespace controller
} // namespace QVTemplate
