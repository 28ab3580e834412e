// What the table controller's files share: the includes, the limits and server codes
// more than one section needs, and the small helpers. Only CBJBlackJackController*.cpp include it.
#pragma once

#include "blackjack/ui/CBJInGameView.h"

#include "blackjack/controller/CBJIdlePlayerActionController.h"
#include "blackjack/controller/CBJLevelUpPopupController.h"
#include "blackjack/controller/CBJVirtualPlayerActionController.h"
#include "blackjack/manager/CBJBlackJackManager.h"
#include "blackjack/manager/EBJGameOperation.h"
#include "blackjack/server/CBJGameActionServerData.h"
#include "blackjack/transaction/CBJConflictResolver.h"
#include "blackjack/transaction/model/CBJGameAction.h"
#include "blackjack/transaction/model/CBJGameStatus.h"
#include "blackjack/virtualPlayer/CBJVirtualPlayer.h"
#include "blackjack/virtualPlayer/CBJVirtualPlayerDecision.h"
#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVFramework/userdefault/IQVUserDefault.h"
#include "QVTemplate/manager/CAccountManager.h"
#include "QVTemplate/controller/CPopupQueueController.h"
#include "QVTemplate/manager/CGameInfoManager.h"
#include "QVTemplate/manager/CGiftManager.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoUserInfo.h"
#include "QVTemplate/storage/model/user/CLevel.h"
#include "QVTemplate/storage/model/user/CUser.h"
#include "QVTemplate/manager/CPlayerManager.h"
#include "QVTemplate/manager/CCoreExt.h"
#include "QVTemplate/manager/CMessageManager.h"
#include "QVTemplate/server/CQVServerCommunicator.h"
#include "QVTemplate/server/CQVServerData.h"
#include "QVTemplate/storage/action/game/CActionGameClaimReward.h"
#include "QVTemplate/storage/action/game/CActionGameGetTable.h"
#include "QVTemplate/storage/action/game/CActionGameJoin.h"
#include "QVTemplate/storage/action/game/CActionGameLeave.h"
#include "QVTemplate/storage/action/game/CWSGameActionSendGift.h"
#include "QVTemplate/storage/model/game/CTable.h"
#include "QVTemplate/storage/store/CCoreManagerGroup.h"
#include "QVTemplate/manager/CRetryClaimRewardManager.h"
#include "QVTemplate/storage/model/game/CInGameIdentity.h"
#include "QVTemplate/task/CAbstractTask.h"
#include "app/CAppHost.h"
#include "app/Config.h"
#include "QVTemplate/manager/CFbManager.h"
#include "blackjack/storage/CBJDealer.h"

#include <Poco/NumberParser.h>

#include <cstdio>
#include <exception>

namespace blackjack
{
namespace controller
{

namespace
{

// Length of the countdown that GiveBackFailedBet, OnRefusedBetStatus and AskForBetAgain start
// while the user holds no stake; SetBet stops it before a new bet goes out.
const int kNoBetLeaveSeconds = 60;
// HandFinished compares the hand's size with this by equality: five cards leave a hand open, the
// sixth ends it even without a bust.
const int kMaxCardsInHand = 6;

// Server error codes of the table's requests.
const int kErrIgnorable = 10002;
// OnServerError drops this one just like kErrIgnorable, but only kErrIgnorable counts as a refused
// bet or makes a refused idle stand look for a missing move on the stream.
const int kErrIgnorableToo = 20001;
// A player who never becomes idle (he keeps acting, or the server's clock runs late) is asked
// about for 30 s at most.
const int kMaxNotIdleResends = 10;

typedef Poco::AutoPtr<QVTemplate::manager::CCore> CorePtr;

// Prefers the core's own store and falls back to the shared one of CQVServerData, so a caller
// without a core can still read settings.
inline Poco::SharedPtr<QVFramework::IQVUserDefault> UserDefault(const CorePtr& core)
{
    if (!core.isNull() && !core->GetUserDefault().isNull())
        return core->GetUserDefault();
    return QVTemplate::server::CQVServerData::GetUserDefaultStore();
}

// Gives an empty pointer when the transaction or its action is missing. The cast is a dynamic one,
// so an action of another type comes back empty as well: test the result before use.
inline Poco::AutoPtr<transaction::CBJGameAction> GameActionOf(
    const Poco::AutoPtr<transaction::CBJTransactionBase>& tran)
{
    if (tran.isNull() || tran->GetAction().isNull())
        return Poco::AutoPtr<transaction::CBJGameAction>();
    return tran->GetAction().cast<transaction::CBJGameAction>();
}

// An empty pointer is returned without a core or an account manager, so callers have to check it
// before reading the user.
inline QVTemplate::storage::CUserPtr SignedInUser(const CorePtr& core)
{
    if (core.isNull() || core->GetAccountManager().isNull())
        return QVTemplate::storage::CUserPtr();
    return core->GetAccountManager()->GetCurrentUserCopy();
}

// A missing hand counts as finished. The callers in ApplyOwnMoveReply then send a stand for it and
// do not ask for a move on cards that are not there.
inline bool HandFinished(const Poco::SharedPtr<storage::CBJCards>& hand)
{
    return hand.isNull() || hand->IsBlackJack() || hand->IsBust() || hand->GetSizeOfDeck() == kMaxCardsInHand;
}

} // namespace

} // namespace controller
} // namespace blackjack
