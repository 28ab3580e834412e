/*
 * Builds the requests used around start-up and the lobby by chaining query and action objects onto
 * a CServerAPIRequest. The finished chain is converted to a communicator pointer on return.
 * Methods with handler parameters start from QV_API_HANDLER_REQUEST, which brings the caller's
 * handler in; the others start from the operation number alone. No state is kept between calls, so
 * the methods can be called in whatever order the caller needs.
 */
#include "QVTemplate/server/api/CGeneralAPI.h"
#include "QVTemplate/storage/action/CActionCrossSellRedeem.h"
#include "QVTemplate/storage/action/game/CActionGameInviteFriendTojoinGame.h"
#include "QVTemplate/storage/action/CActionPromoteActRedeem.h"
#include "QVTemplate/storage/action/CActionTrackInstall.h"
#include "QVTemplate/storage/action/CActionTrackLaunch.h"
#include "QVTemplate/storage/getinfo/game/CGetInfoBaseMhourBonusList.h"
#include "QVTemplate/storage/getinfo/catalog/CGetInfoClientInfo.h"
#include "QVTemplate/storage/getinfo/catalog/CGetInfoIAPUpsellList.h"
#include "QVTemplate/storage/getinfo/catalog/CGetInfoItemList.h"
#include "QVTemplate/storage/getinfo/game/CGetInfoLvlList.h"
#include "QVTemplate/storage/getinfo/game/CGetInfoMiniGame1Info.h"
#include "QVTemplate/storage/getinfo/game/CGetInfoMiniGame2Info.h"
#include "QVTemplate/storage/getinfo/game/CGetInfoMiniGame3Info.h"
#include "QVTemplate/storage/getinfo/catalog/CGetInfoNewsList.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoPlayerDailyBonus.h"
#include "QVTemplate/storage/getinfo/catalog/CGetInfoPromoInfo.h"
#include "QVTemplate/storage/getinfo/game/CGetInfoRoomList.h"
#include "QVTemplate/storage/getinfo/catalog/CGetInfoShopItemList.h"
#include "QVTemplate/storage/getinfo/catalog/CGetInfoSuggestGiftList.h"
#include "QVTemplate/storage/getinfo/game/CGetInfoTrophyList.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoUserFriendCnt.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoUserFriendRequestCnt.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoUserMhourBonus.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoUserPendTrophyList.h"
#include "QVTemplate/storage/getinfo/game/CGetInfoVipList.h"

namespace QVTemplate { namespace server {

using namespace storage;

namespace {
// Upsell offers and promotions of the lobby.
const int kLobbyUpsellType = 2;
} // namespace

// The two flags work independently: gameData adds seven queries and itemData three, so both
// together give ten. With both false the request is returned without a query.
CQVServerCommunicatorPtr CGeneralAPI::GetStaticData(int operation, bool gameData, bool itemData, const std::vector<int>& gambleIds)
{
    CServerAPIRequest request(operation);
    // The gamble ids go to the room and trophy lists; the other game queries take no filter, and
    // gambleIds has no effect when gameData is false.
    if (gameData)
        request.Query(new CGetInfoRoomList(gambleIds))
            .Query(new CGetInfoTrophyList(gambleIds))
            .Query(new CGetInfoMiniGame1Info)
            .Query(new CGetInfoMiniGame2Info)
            .Query(new CGetInfoMiniGame3Info)
            .Query(new CGetInfoLvlList)
            .Query(new CGetInfoVipList);
    if (itemData)
        request.Query(new CGetInfoShopItemList).Query(new CGetInfoItemList).Query(new CGetInfoSuggestGiftList);
    return request;
}

// The version string goes into the query unchanged; its format is not checked here.
CQVServerCommunicatorPtr CGeneralAPI::GetClientInfo(int operation, const std::string& version)
{
    return CServerAPIRequest(operation).Query(new CGetInfoClientInfo(version));
}

// One action carries the whole list of player ids, so inviting three friends still makes one
// request. An empty list is not filtered out here.
CQVServerCommunicatorPtr CGeneralAPI::SetInviteFriendToJoinGame(int operation, const std::vector<long long>& pids, int roomId,
                                                                long long tableId, int gambleId, QV_API_HANDLER_PARAMS)
{
    return QV_API_HANDLER_REQUEST(operation).Action(new CActionGameInviteFriendTojoinGame(pids, roomId, tableId, gambleId));
}

// Gathers ten queries and the user info into a single request, so the caller gets one communicator
// to follow for the whole lobby instead of eleven. Content for another popup belongs in this
// chain. The upsell and promo queries take a lobby type, so reusing them for another screen needs
// a different argument.
CQVServerCommunicatorPtr CGeneralAPI::GetLobbyPopupDetails(int operation)
{
    return CServerAPIRequest(operation)
        .Query(new CGetInfoNewsList)
        .Query(new CGetInfoPlayerDailyBonus)
        .Query(new CGetInfoBaseDailyBonusList)
        .Query(new CGetInfoIAPUpsellList(kLobbyUpsellType))
        .Query(new CGetInfoUserPendTrophyList)
        .UserInfo()
        .Query(new CGetInfoPromoInfo(CGetInfoPromoInfo::eTYPE_LOBBY))
        .Query(new CGetInfoUserMhourBonus)
        .Query(new CGetInfoUserFriendRequestCnt)
        .Query(new CGetInfoUserFriendCnt)
        .Query(new CGetInfoBaseMhourBonusList);
}

// Both strings are passed on in the order given. They have the same type, so the compiler would
// not notice if a caller swapped them.
CQVServerCommunicatorPtr CGeneralAPI::CrossSellRedeem(int operation, const std::string& refId, const std::string& refCode)
{
    return CServerAPIRequest(operation).Action(new CActionCrossSellRedeem(refId, refCode));
}

// Differs from TrackLaunch in the action class alone. Nothing here remembers that an install was
// already tracked, so a second call builds a second request.
CQVServerCommunicatorPtr CGeneralAPI::TrackInstall(int operation, const std::string& openUdid)
{
    return CServerAPIRequest(operation).Action(new CActionTrackInstall(openUdid));
}

CQVServerCommunicatorPtr CGeneralAPI::TrackLaunch(int operation, const std::string& openUdid)
{
    return CServerAPIRequest(operation).Action(new CActionTrackLaunch(openUdid));
}

// Chains UserInfo() after the redeem action, so the request that claims the reward also asks for
// the user's data and the caller needs no second one.
CQVServerCommunicatorPtr CGeneralAPI::DailyNotificaitonClaimReward(int operation, int code, QV_API_HANDLER_PARAMS)
{
    return QV_API_HANDLER_REQUEST(operation).Action(new CActionPromoteActRedeem(code)).UserInfo();
}

}} // namespace QVTemplate::server
