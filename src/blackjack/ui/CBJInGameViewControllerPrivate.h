// What the table's view controller files share: the includes and the way to the core
// and its messages. Only CBJInGameViewController*.cpp include it.
#pragma once

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/controller/CChatroomControllerAbstract.h"
#include "QVTemplate/controller/CGenericPopupController.h"
#include "QVTemplate/controller/gift/CGiftShopPopupControllerAbstract.h"
#include "QVTemplate/controller/CPopupQueueController.h"
#include "QVTemplate/controller/CProfilePopupControllerAbstract.h"
#include "QVTemplate/manager/CAccountManager.h"
#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/manager/CGameInfoManager.h"
#include "QVTemplate/manager/CGiftManager.h"
#include "QVTemplate/manager/CMessageManager.h"
#include "QVTemplate/manager/CPlayerManager.h"
#include "QVTemplate/manager/CRetryClaimRewardManager.h"
#include "QVTemplate/server/CQVServerData.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoPlayerInfo.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoUserFriendStatus.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoUserLikeStatus.h"
#include "QVTemplate/storage/model/CBaseInfo.h"
#include "QVTemplate/storage/model/game/CInGameIdentity.h"
#include "QVTemplate/storage/model/popup/CGenericPopupInfo.h"
#include "QVTemplate/ui/base/layer/CBaseScene.h"
#include "app/Config.h"
#include "QVTemplate/storage/action/game/CActionGameGetTable.h"
#include "QVTemplate/storage/action/game/CActionGameJoin.h"
#include "QVTemplate/storage/model/shop/CItem.h"
#include "QVTemplate/task/CAbstractTask.h"
#include "blackjack/controller/CBJBlackJackController.h"
#include "blackjack/transaction/CBJTransactionManager.h"
#include "blackjack/ui/CBJInGameScene.h"
#include "blackjack/ui/CBJInGameView.h"
#include "QVTemplate/ui/CMainMenuSceneAbstract.h"
#include "blackjack/ui/animation/CBJAnimationQueue.h"
#include "blackjack/ui/animation/TBJAnimationInvoke.h"
#include "blackjack/ui/animation/event/CBJActionDelayTime.h"
#include "blackjack/ui/animation/event/CBJActionDouble.h"
#include "blackjack/ui/animation/event/CBJActionHit.h"
#include "blackjack/ui/animation/event/CBJActionLeaveRoom.h"
#include "blackjack/ui/animation/event/CBJActionNextPlayer.h"
#include "blackjack/ui/animation/event/CBJActionSendGift.h"
#include "blackjack/ui/animation/event/CBJActionShowDealerFaceDownCard.h"
#include "blackjack/ui/animation/event/CBJActionShowPlayerResult.h"
#include "blackjack/ui/animation/event/CBJActionShowSnapshot.h"
#include "blackjack/ui/animation/event/CBJActionSplit.h"
#include "blackjack/ui/animation/event/CBJActionStand.h"
#include "blackjack/ui/animation/event/CBJActionStartNewGame.h"
#include "engine/base/Director.h"

namespace blackjack
{
namespace ui
{

namespace
{
// Gives the application core, or null when there is none, so callers have to test the result
// before using it. The unnamed namespace gives each .cpp that includes this header its own
// internal copy of both helpers, so they don't clash at link time; a static variable added here
// would likewise exist once per .cpp and would not be shared.
inline Poco::AutoPtr<QVTemplate::manager::CCore> Core()
{
    return QVTemplate::manager::CCore::GetExisting();
}

// Fetches the message registry through the core on each call and keeps nothing between calls. An
// empty result means there is no core or the core has no registry. The view controller's
// constructor and destructor both test for this: without a registry the first joins nothing and
// the second has nothing to leave.
inline Poco::SharedPtr<QVTemplate::manager::CMessageManager> Messages()
{
    // The local pointer keeps the core alive until GetMessageManager has returned, and it means
    // the null test and the call look at the same core.
    Poco::AutoPtr<QVTemplate::manager::CCore> core = Core();
    // The empty SharedPtr is spelled out so both arms of the conditional have the same type.
    return core.isNull() ? Poco::SharedPtr<QVTemplate::manager::CMessageManager>()
                         : core->GetMessageManager();
}
} // namespace

} // namespace ui
} // namespace blackjack
