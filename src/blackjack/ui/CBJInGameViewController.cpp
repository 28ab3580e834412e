#include "blackjack/ui/CBJInGameViewController.h"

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

#include <iostream>

namespace blackjack
{
namespace ui
{

namespace
{
typedef CBJInGameViewController VC;
typedef TBJRefCountPtr<CBJInGameView> ViewHold;

Poco::AutoPtr<QVTemplate::manager::CCore> Core()
{
    return QVTemplate::manager::CCore::GetExisting();
}

Poco::SharedPtr<QVTemplate::manager::CMessageManager> Messages()
{
    Poco::AutoPtr<QVTemplate::manager::CCore> core = Core();
    return core.isNull() ? Poco::SharedPtr<QVTemplate::manager::CMessageManager>()
                         : core->GetMessageManager();
}

std::string Describe(const Poco::SharedPtr<storage::CBJPlayer>& p)
{
    if (p.isNull())
        return "nobody";
    return p->GetName() + "[" + std::to_string(p->GetPlayerId()) + "]";
}

int Seat(const Poco::SharedPtr<storage::CBJPlayer>& p)
{
    return p.isNull() ? -1 : p->GetPosition();
}
} // namespace

CBJInGameViewController::CBJInGameViewController() : CBJInGameViewController(ControllerPtr()) {}

CBJInGameViewController::CBJInGameViewController(const ControllerPtr& controller)
    : m_counter(1), m_pView(nullptr), m_pAnimationQueue(nullptr), m_pPendingScene(nullptr),
      m_bFirstInsuranceResult(true), m_bShutdown(false)
{
    m_pAnimationQueue = CBJAnimationQueue::Create();
    m_pAnimationQueue->retain();
    m_spController = controller;
    if (!m_spController.isNull())
    {
        m_spController->SetViewController(Self());
        storage::CBJGameInfoPtr live = m_spController->GetGameInfo();
        if (!live.isNull())
            m_spGameInfo = live->Clone();
    }
    if (m_spGameInfo.isNull())
        m_spGameInfo = new storage::CBJGameInfo();
    Register();
}

void CBJInGameViewController::Register()
{
    if (auto messages = Messages())
    {
        messages->RegServerHandler(this);
        messages->RegTaskHandler(this);
    }
}

CBJInGameViewController::~CBJInGameViewController()
{
    if (!m_spChatroom.isNull())
        m_spChatroom->SetChatroomListener(nullptr);
    if (auto messages = Messages())
    {
        messages->UnRegServerHandler(this);
        messages->UnRegTaskHandler(this);
    }
    if (m_pAnimationQueue)
    {
        m_pAnimationQueue->Shutdown();
        if (m_pAnimationQueue->getParent())
            m_pAnimationQueue->removeFromParent();
        m_pAnimationQueue->release();
        m_pAnimationQueue = nullptr;
    }
    if (m_pPendingScene)
        m_pPendingScene->release();
    m_spActivePlayer = nullptr;
    m_pView = nullptr;
    m_spGameInfo = nullptr;
    m_spController = nullptr;
}

void CBJInGameViewController::duplicate()
{
    ++m_counter;
}

void CBJInGameViewController::release()
{
    if (--m_counter == 0)
        delete this;
}

CBJInGameViewControllerPtr CBJInGameViewController::Self()
{
    return CBJInGameViewControllerPtr(this, true);
}

void CBJInGameViewController::SetParentName(const char* name)
{
    m_strParentName = name ? name : "";
}

void CBJInGameViewController::SetGameInfo(const storage::CBJGameInfoPtr& gameInfo)
{
    m_spGameInfo = gameInfo;
}

storage::CBJGameInfoPtr CBJInGameViewController::GetGameInfo() const
{
    return m_spGameInfo;
}

storage::CBJGameInfoPtr CBJInGameViewController::GetGameInfo()
{
    return m_spGameInfo;
}

void CBJInGameViewController::SetActivePlayer(const PlayerPtr& player)
{
    m_spActivePlayer = player;
}

CBJAnimationQueue* CBJInGameViewController::GetAnimationQueue() const
{
    return m_pAnimationQueue;
}

CBJAnimationQueue* CBJInGameViewController::GetAnimationQueue()
{
    return m_pAnimationQueue;
}

void CBJInGameViewController::SetInGameView(CBJInGameView* view)
{
    m_pView = view;
    if (m_pView && m_pAnimationQueue && !m_pAnimationQueue->getParent())
        m_pView->addChild(m_pAnimationQueue);
}

CBJInGameView* CBJInGameViewController::GetInGameView()
{
    return m_pView;
}

void CBJInGameViewController::PushAction(CBJAnimation* step)
{
    if (CBJAnimationQueue* queue = GetAnimationQueue())
        queue->Push(step);
}

void CBJInGameViewController::PushAnimation(CBJAnimation* step)
{
    if (m_pAnimationQueue)
        m_pAnimationQueue->Push(step);
}

void CBJInGameViewController::PushAction(const std::function<void()>& call)
{
    struct Call : CBJAnimation
    {
        std::function<void()> f;
        bool Run(CBJAnimationQueue*) override
        {
            if (f)
                f();
            return false;
        }
    };
    auto* step = new Call();
    step->f = call;
    step->autorelease();
    PushAction(step);
}

void CBJInGameViewController::FlushAllAnimation()
{
    if (m_pAnimationQueue)
        m_pAnimationQueue->FlushAll();
}

void CBJInGameViewController::Shutdown()
{
    if (m_bShutdown)
        return;
    if (m_pAnimationQueue)
        m_pAnimationQueue->Shutdown();
    m_spController = nullptr;
    m_bShutdown = true;
}

} // namespace ui
} // namespace blackjack
