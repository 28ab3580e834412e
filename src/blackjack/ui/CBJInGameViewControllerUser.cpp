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

// ---- Table events -------------------------------------------------------------------------

void CBJInGameViewController::UpdateCurrentPlayerInfo(const PlayerPtr& player)
{
    QV_LOG_DEBUG("CBJInGameViewController::UpdateCurrentPlayerInfo - Player: %s", Describe(player).c_str());
    PlayerPtr own = m_spGameInfo.isNull() ? PlayerPtr() : m_spGameInfo->GetCurrentPlayer();
    if (own.isNull() || player.isNull())
        return;
    own->SetChipStock(player->GetChipStock());
    if (m_pView)
        m_pView->RefreshPlayerInfo(own);
}

void CBJInGameViewController::NextPlayer(const PlayerPtr& player)
{
    if (player.isNull())
        QV_LOG_DEBUG("CBJInGameViewController::NextPlayer");
    else
        QV_LOG_DEBUG("CBJInGameViewController::NextPlayer - Player: %s", Describe(player).c_str());
    PushAction(CBJActionNextPlayer::Create(Self(), m_pView, m_spGameInfo, m_spActivePlayer, player));
}

void CBJInGameViewController::NextPlayerPreAction()
{
    QV_LOG_DEBUG("CBJInGameViewController::NextPlayerPreAction");
}

void CBJInGameViewController::Stand(const PlayerPtr& player, int hand)
{
    QV_LOG_DEBUG("CBJInGameViewController::Stand - Player: %s, iHandIndex %d", Describe(player).c_str(),
                 hand);
    if (player.isNull())
        return;
    Poco::AutoPtr<storage::CBJRoom> room = m_spGameInfo->GetRoom();
    PushAction(CBJActionStand::Create(m_pView, m_spGameInfo, player, hand,
                                      room.isNull() ? 10 : room->GetDecisionTimeout()));
}

void CBJInGameViewController::Hit(const PlayerPtr& player, const CardPtr& card, int hand)
{
    QV_LOG_DEBUG("CBJInGameViewController::Hit - Player: %s, Card = %d, iHandIndex %d",
                 Describe(player).c_str(), card.isNull() ? 0 : card->GetCardActualValue(), hand);
    if (player.isNull() || card.isNull())
        return;
    PushAction(CBJActionHit::Create(m_pView, m_spGameInfo, player, card, hand));
}

void CBJInGameViewController::Double(const PlayerPtr& player, const CardPtr& card, int hand)
{
    QV_LOG_DEBUG("CBJInGameViewController::Double - Player: %s, Card = %d, iHandIndex %d",
                 Describe(player).c_str(), card.isNull() ? 0 : card->GetCardActualValue(), hand);
    if (player.isNull() || card.isNull())
        return;
    PushAction(CBJActionDouble::Create(m_pView, m_spGameInfo, player, card, hand));
}

void CBJInGameViewController::Split(const PlayerPtr& player, const CardPtr& first, const CardPtr& second,
                                    int splitHand, int affectedHand)
{
    QV_LOG_DEBUG("CBJInGameViewController::Split - Player: %s, split %d, affected %d",
                 Describe(player).c_str(), splitHand, affectedHand);
    PushAction(CBJActionSplit::Create(m_pView, m_spGameInfo, player, first, second, splitHand, affectedHand));
}

void CBJInGameViewController::Bet(const PlayerPtr& player, const long long& amount)
{
    if (player.isNull())
    {
        QV_LOG_DEBUG("CBJInGameViewController::Bet");
        return;
    }
    QV_LOG_DEBUG("CBJInGameViewController::Bet - Player: %s, amount %lld", Describe(player).c_str(), amount);
    PushAction(TBJAnimationInvoke<VC, CBJInGameViewControllerPtr, PlayerPtr, long long>::Create(
        Self(), &VC::BetImpl, player->Clone(), amount));
}

void CBJInGameViewController::BuyInsurance(const PlayerPtr& player, const long long& amount)
{
    QV_LOG_DEBUG("CBJInGameViewController::BuyInsurance - Player: %s, amount %lld", Describe(player).c_str(),
                 amount);
    if (player.isNull())
        return;
    PushAction(TBJAnimationInvoke<VC, CBJInGameViewControllerPtr, PlayerPtr, long long>::Create(
        Self(), &VC::BuyInsuranceImpl, player->Clone(), amount));
}

void CBJInGameViewController::ShowInsuranceResult(const PlayerPtr& player, bool won)
{
    QV_LOG_DEBUG("CBJInGameViewController::ShowInsuranceResult - Player: %s, won %d",
                 Describe(player).c_str(), won ? 1 : 0);
    if (player.isNull())
        return;
    if (m_bFirstInsuranceResult)
    {
        m_bFirstInsuranceResult = false;
        PushAction(CBJActionDelayTime::Create(2.0f));
    }
    PushAction(TBJAnimationInvoke<VC, CBJInGameViewControllerPtr, PlayerPtr, bool>::Create(
        Self(), &VC::ShowInsuranceResultImpl, player->Clone(), won));
}

void CBJInGameViewController::ShowInsurancePopup()
{
    QV_LOG_DEBUG("CBJInGameViewController::ShowInsurancePopup");
    if (m_pView)
        PushAction(TBJAnimationInvoke<CBJInGameView, ViewHold>::Create(ViewHold(m_pView),
                                                                       &CBJInGameView::ShowInsurancePopup));
}

void CBJInGameViewController::ShowActionPanel(int buttonBits, int hand, bool checkBoxForm)
{
    QV_LOG_DEBUG("CBJInGameViewController::ShowActionPanel - bits %d, hand %d, check box %d", buttonBits,
                 hand, checkBoxForm ? 1 : 0);
    PushAction(TBJAnimationInvoke<VC, CBJInGameViewControllerPtr, int, int, bool>::Create(
        Self(), &VC::ShowActionPanelImpl, buttonBits, hand, checkBoxForm));
}

void CBJInGameViewController::ShowSetBetPanel()
{
    QV_LOG_DEBUG("CBJInGameViewController::ShowSetBetPanel");
}

void CBJInGameViewController::EnablePanelMask(bool enable)
{
    QV_LOG_DEBUG("CBJInGameViewController::EnablePanelMask - %d", enable ? 1 : 0);
    if (m_pView)
        m_pView->EnablePanelMask(enable);
}

void CBJInGameViewController::StopTimer(const PlayerPtr& player)
{
    QV_LOG_DEBUG("CBJInGameViewController::StopTimer - Player: %s", Describe(player).c_str());
    if (m_pView && !player.isNull())
        PushAction(TBJAnimationInvoke<CBJInGameView, ViewHold, int>::Create(
            ViewHold(m_pView), &CBJInGameView::StopTimer, Seat(player)));
}

void CBJInGameViewController::StartTimer(const PlayerPtr& player, int seconds)
{
    QV_LOG_DEBUG("CBJInGameViewController::StartTimer - Player: %s, %d s", Describe(player).c_str(), seconds);
    if (m_pView && !player.isNull())
        PushAction(TBJAnimationInvoke<CBJInGameView, ViewHold, int, int>::Create(
            ViewHold(m_pView), &CBJInGameView::StartTimer, Seat(player), seconds));
}

void CBJInGameViewController::SetPlayerActive(const PlayerPtr& player)
{
    QV_LOG_DEBUG("CBJInGameViewController::SetPlayerActive - Player: %s", Describe(player).c_str());
    if (m_pView && !player.isNull())
        PushAction(TBJAnimationInvoke<CBJInGameView, ViewHold, int>::Create(
            ViewHold(m_pView), &CBJInGameView::SetPlayerActive, Seat(player)));
}

void CBJInGameViewController::ShowDealerFaceDownCard(const CardPtr& card)
{
    QV_LOG_DEBUG("CBJInGameViewController::ShowDealerFaceDownCard - Card = %d",
                 card.isNull() ? 0 : card->GetCardActualValue());
    PushAction(CBJActionShowDealerFaceDownCard::Create(m_pView, m_spGameInfo, card));
}

void CBJInGameViewController::DealerHit(const DealerPtr& dealer, const CardPtr& card)
{
    QV_LOG_DEBUG("CBJInGameViewController::DealerHit - Card = %d",
                 card.isNull() ? 0 : card->GetCardActualValue());
    PushAction(TBJAnimationInvoke<VC, CBJInGameViewControllerPtr, DealerPtr, CardPtr>::Create(
        Self(), &VC::DealerHitImpl, dealer.isNull() ? dealer : dealer->Clone(), card));
}

void CBJInGameViewController::DealToDealer(const DealerPtr& dealer, const CardPtr& card)
{
    QV_LOG_DEBUG("CBJInGameViewController::DealToDealer");
    PushAction(TBJAnimationInvoke<VC, CBJInGameViewControllerPtr, DealerPtr, CardPtr>::Create(
        Self(), &VC::DealToDealerImpl, dealer.isNull() ? dealer : dealer->Clone(), card));
}

void CBJInGameViewController::DealToPlayer(const PlayerPtr& player, const CardPtr& first,
                                           const CardPtr& second)
{
    QV_LOG_DEBUG("CBJInGameViewController::DealToPlayer - Player: %s", Describe(player).c_str());
    PushAction(TBJAnimationInvoke<VC, CBJInGameViewControllerPtr, PlayerPtr, CardPtr, CardPtr>::Create(
        Self(), &VC::DealToPlayerImpl, player.isNull() ? player : player->Clone(),
        first.isNull() ? first : first->Clone(), second.isNull() ? second : second->Clone()));
}

void CBJInGameViewController::ShowPlayerResult(const PlayerPtr& player, const long long& delta, int hand,
                                               bool won)
{
    QV_LOG_DEBUG("CBJInGameViewController::ShowPlayerResult - Player: %s, delta %lld, hand %d, win %d",
                 Describe(player).c_str(), delta, hand, won ? 1 : 0);
    PushAction(CBJActionShowPlayerResult::Create(m_pView, m_spGameInfo, player, delta, hand, won));
}

void CBJInGameViewController::JoinGame(const PlayerPtr& player)
{
    QV_LOG_DEBUG("CBJInGameViewController::JoinGame - Player: %s", Describe(player).c_str());
    if (player.isNull())
        return;
    if (!m_spChatroom.isNull())
        m_spChatroom->AddMessage(player->GetName(), "joined the table", player->GetPlayerId());
    PushAction(TBJAnimationInvoke<VC, CBJInGameViewControllerPtr, PlayerPtr>::Create(
        Self(), &VC::JoinGameImpl, player->Clone()));
}

void CBJInGameViewController::LeaveGame(const PlayerPtr& player)
{
    QV_LOG_DEBUG("CBJInGameViewController::LeaveGame - Player: %s", Describe(player).c_str());
    if (player.isNull())
        return;
    if (!m_spChatroom.isNull())
        m_spChatroom->AddMessage(player->GetName(), "left the table", player->GetPlayerId());
    PushAction(TBJAnimationInvoke<VC, CBJInGameViewControllerPtr, PlayerPtr>::Create(
        Self(), &VC::LeaveGameImpl, player->Clone()));
}

void CBJInGameViewController::UseGift(const PlayerPtr& player, const long long& itemId, int seconds,
                                      int animationMode)
{
    QV_LOG_DEBUG("CBJInGameViewController::UseGift - Player: %s, item %lld", Describe(player).c_str(),
                 itemId);
    PushAction(
        CBJActionSendGift::Create(m_pView, m_spGameInfo, player, player, itemId, seconds, animationMode));
}

void CBJInGameViewController::SendGifts(const PlayerPtr& sender, const std::vector<long long>& receivers,
                                        const long long& itemId, int seconds, int animationMode)
{
    QV_LOG_DEBUG("CBJInGameViewController::SendGifts - Player: %s, item %lld, receivers %d",
                 Describe(sender).c_str(), itemId, static_cast<int>(receivers.size()));
    if (!sender.isNull() && !m_spChatroom.isNull())
    {
        std::string itemName;
        Poco::AutoPtr<QVTemplate::manager::CCore> core = Core();
        if (!core.isNull() && !core->GetGameInfoManager().isNull())
        {
            Poco::SharedPtr<QVTemplate::storage::CItem> item =
                core->GetGameInfoManager()->GetItemByItemId(static_cast<int>(itemId));
            if (!item.isNull())
                itemName = item->GetName();
        }
        std::string text;
        if (receivers.size() == 1)
        {
            PlayerPtr receiver = m_spGameInfo->GetPlayer(receivers.front());
            if (!receiver.isNull())
                text = "bought a " + itemName + " to " + receiver->GetName();
        }
        else
            text = "bought a " + itemName + " for the table";
        m_spChatroom->AddMessage(sender->GetName(), text, sender->GetPlayerId());
    }
    PushAction(
        CBJActionSendGift::Create(m_pView, m_spGameInfo, sender, receivers, itemId, seconds, animationMode));
}

void CBJInGameViewController::RemoveGift(const PlayerPtr& player)
{
    QV_LOG_DEBUG("CBJInGameViewController::RemoveGift - Player: %s", Describe(player).c_str());
    if (m_pView && !player.isNull())
        PushAction(TBJAnimationInvoke<CBJInGameView, ViewHold, int>::Create(
            ViewHold(m_pView), &CBJInGameView::RemoveGift, Seat(player)));
}

void CBJInGameViewController::ShowSnapshot(const storage::CBJGameInfoPtr& gameInfo)
{
    QV_LOG_DEBUG("CBJInGameViewController::ShowSnapshot");
    PushAction(CBJActionShowSnapshot::Create(Self(), m_pView, gameInfo));
}

void CBJInGameViewController::StartNewGame(const storage::CBJGameInfoPtr& gameInfo)
{
    QV_LOG_DEBUG("CBJInGameViewController::StartNewGame");
    m_bFirstInsuranceResult = true;
    PushAction(
        CBJActionStartNewGame::Create(Self(), m_pView, gameInfo.isNull() ? gameInfo : gameInfo->Clone()));
}

void CBJInGameViewController::EndGame(transaction::CBJTransactionManager* manager,
                                      const long long& nextGameId)
{
    QV_LOG_DEBUG("CBJInGameViewController::EndGame - next game %lld", nextGameId);
    Poco::AutoPtr<transaction::CBJTransactionManager> held(manager, true);
    PushAction(
        TBJAnimationInvoke<VC, CBJInGameViewControllerPtr, Poco::AutoPtr<transaction::CBJTransactionManager>,
                           long long>::Create(Self(), &VC::EndGameImpl, held, nextGameId));
}

void CBJInGameViewController::ShowConnectionProblemPopup()
{
    QV_LOG_DEBUG("CBJInGameViewController::ShowConnectionProblemPopup");
    if (m_pView)
        PushAction(TBJAnimationInvoke<CBJInGameView, ViewHold, ControllerPtr>::Create(
            ViewHold(m_pView), &CBJInGameView::ShowConnectionProblemPopup, m_spController));
}

void CBJInGameViewController::RejoinGame()
{
    QV_LOG_DEBUG("CBJInGameViewController::RejoinGame");
    if (m_pView)
        PushAction(TBJAnimationInvoke<CBJInGameView, ViewHold, ControllerPtr>::Create(
            ViewHold(m_pView), &CBJInGameView::RejoinGame, m_spController));
}

void CBJInGameViewController::PreOnEnter(const Poco::AutoPtr<storage::CBJRoom>& room,
                                         const Poco::SharedPtr<storage::CBJTable>& table)
{
    QV_LOG_DEBUG("CBJInGameViewController::PreOnEnter");
    if (!room.isNull())
        m_spGameInfo->SetRoom(room->Clone());
    if (!table.isNull())
        m_spGameInfo->SetTable(table->Clone());
    if (!m_spChatroom.isNull())
        m_spChatroom->SetChatroomListener(nullptr);
    m_spChatroom = QVTemplate::controller::CChatroomControllerAbstract::Create(m_spGameInfo->GetTableId());
    if (!m_spChatroom.isNull())
        m_spChatroom->SetChatroomListener(this);
    if (Poco::AutoPtr<QVTemplate::manager::CCore> core = Core())
        core->PauseBgMusic();
}

void CBJInGameViewController::OnUseGift(Poco::AutoPtr<QVTemplate::storage::CWSGameActionUseGift> useGift,
                                        long long playerId,
                                        Poco::SharedPtr<QVTemplate::storage::CInGameIdentity> identity)
{
    if (!m_spController.isNull())
        m_spController->UseGift(useGift, playerId, identity);
}

// ---- Deferred halves ----------------------------------------------------------------------

void CBJInGameViewController::BetImpl(PlayerPtr player, long long amount)
{
    PlayerPtr record = player.isNull() ? PlayerPtr() : m_spGameInfo->GetPlayer(player->GetPlayerId());
    if (record.isNull() || !m_pView)
        return;
    record->Sync(*player);
    m_pView->Bet(record->GetPosition(), amount);
    m_pView->RefreshPlayerInfo(record);
}

void CBJInGameViewController::BuyInsuranceImpl(PlayerPtr player, long long amount)
{
    PlayerPtr record = player.isNull() ? PlayerPtr() : m_spGameInfo->GetPlayer(player->GetPlayerId());
    if (record.isNull() || !m_pView)
        return;
    record->Sync(*player);
    m_pView->BuyInsurance(record->GetPosition(), amount);
    m_pView->RefreshPlayerInfo(record);
}

void CBJInGameViewController::ShowInsuranceResultImpl(PlayerPtr player, bool won)
{
    PlayerPtr record = player.isNull() ? PlayerPtr() : m_spGameInfo->GetPlayer(player->GetPlayerId());
    if (record.isNull() || !m_pView)
        return;
    record->Sync(*player);
    m_pView->ShowInsuranceResult(record->GetPosition(), won);
    m_pView->RefreshPlayerInfo(record);
}

void CBJInGameViewController::JoinGameImpl(PlayerPtr player)
{
    if (player.isNull())
        return;
    m_spGameInfo->AddPlayer(player);
    if (m_pView)
        m_pView->RefreshPlayerInfo(player);
}

void CBJInGameViewController::LeaveGameImpl(PlayerPtr player)
{
    PlayerPtr record = player.isNull() ? PlayerPtr() : m_spGameInfo->GetPlayer(player->GetPlayerId());
    if (record.isNull())
    {
        QV_LOG_WARNING("Unable to find player to leave room: %lld",
                       player.isNull() ? 0LL : player->GetPlayerId());
        return;
    }
    RemoveGift(record);
    if (m_pView)
    {
        const int seat = record->GetPosition();
        m_pView->ClearTableInfo(record);
        m_pView->ClearPlayerInfo(record);
        m_pView->StopTimer(seat);
        m_pView->SetPlayerInActive(seat);
    }
    m_spGameInfo->RemovePlayer(record->GetPlayerId());
}

void CBJInGameViewController::DealToPlayerImpl(PlayerPtr player, CardPtr /*first*/, CardPtr /*second*/)
{
    PlayerPtr record = player.isNull() ? PlayerPtr() : m_spGameInfo->GetPlayer(player->GetPlayerId());
    if (record.isNull())
    {
        std::cout << "Player not found: DealToPlayerImpl" << std::endl;
        return;
    }
    record->Sync(*player);
    storage::CBJPerson::CardsList hands = record->GetCardsList();
    if (hands.empty())
    {
        std::cout << "Player has no deck: DealToPlayerImpl" << std::endl;
        return;
    }
    Poco::SharedPtr<storage::CBJCards> first = hands.front();
    if (m_pView && !first.isNull() && first->GetSizeOfDeck() > 0)
        m_pView->DistributeCardToPlayer(record->GetPosition(), first->GetCard(0), first->GetCard(1));
}

void CBJInGameViewController::DealToDealerImpl(DealerPtr dealer, CardPtr /*card*/)
{
    DealerPtr own = m_spGameInfo->GetDealer();
    if (own.isNull())
        return;
    if (!dealer.isNull())
        own->Sync(*dealer);
    storage::CBJPerson::CardsList hands = own->GetCardsList();
    if (hands.empty() || hands.front().isNull())
    {
        std::cout << "Dealer has no deck: DealToDealerImpl" << std::endl;
        return;
    }
    if (m_pView)
        m_pView->DistributeCardToDealer(hands.front()->GetLastCard());
}

void CBJInGameViewController::DealerHitImpl(DealerPtr /*dealer*/, CardPtr card)
{
    DealerPtr own = m_spGameInfo->GetDealer();
    if (own.isNull())
        return;
    own->AddCard(card, 0);
    if (m_pView)
        m_pView->DealerHit(own, card);
}

void CBJInGameViewController::EndGameImpl(Poco::AutoPtr<transaction::CBJTransactionManager> manager,
                                          long long nextGameId)
{
    if (!manager.isNull())
        manager->StartNextGame(nextGameId);
}

void CBJInGameViewController::ShowActionPanelImpl(int buttonBits, int hand, bool checkBoxForm)
{
    if (!m_pView)
        return;
    m_pView->ShowActionPanel(buttonBits, hand, checkBoxForm);
    if (checkBoxForm)
        return;
    PlayerPtr own = m_spGameInfo->GetCurrentPlayer();
    if (own.isNull())
        return;
    m_pView->SetPlayerActive(own->GetPosition());
    m_pView->SetCardValueActive(own->GetPosition(), hand, true);
}

// ---- The user's side ----------------------------------------------------------------------

void CBJInGameViewController::OnAction(storage::EBJDecisionType decision, int hand)
{
    if (m_spController.isNull())
        return;
    PlayerPtr own = m_spGameInfo->GetCurrentPlayer();
    switch (static_cast<int>(decision))
    {
    case 0:
    case 1:
    case 2:
    case 3:
        if (decision == 0)
            m_spController->Stand(hand, false);
        else if (decision == 1)
            m_spController->Split(hand, false);
        else if (decision == 2)
            m_spController->Hit(hand, false);
        else
            m_spController->Double(hand, false);
        if (m_pView)
            m_pView->HideActionPanel(true);
        StopTimer(own);
        ResetIdleStandCnt();
        break;
    case 4:
        m_spController->Insurance(true, false);
        ResetIdleStandCnt();
        break;
    case 5:
        m_spController->Insurance(false, false);
        break;
    default:
        break;
    }
}

void CBJInGameViewController::OnBetAction(long long amount)
{
    if (m_pView && m_pView->GetBottomLayer())
        m_pView->GetBottomLayer()->HideBetPanel();
    if (m_spController.isNull())
        return;
    m_spController->SetBet(amount, false);
    ResetIdleStandCnt();
}

void CBJInGameViewController::OnLeaveGame(bool leaveNow)
{
    if (!m_spController.isNull())
        m_spController->LeaveGame(leaveNow, false);
}

void CBJInGameViewController::ResetIdleStandCnt()
{
    if (!m_spController.isNull())
        m_spController->ResetIdleStandCnt();
}

void CBJInGameViewController::ShowChatroom()
{
    if (!m_spChatroom.isNull())
        m_spChatroom->ShowChatroom();
}

void CBJInGameViewController::OnReceiveChatMessage(
    const Poco::SharedPtr<QVTemplate::storage::CChatMessageInfo>& message)
{
    if (m_pView && m_pView->isRunning())
        m_pView->UpdateChatroomMessage(message);
}

Poco::SharedPtr<QVTemplate::storage::CInGameIdentity>
CBJInGameViewController::TableIdentity(bool withOwnPlayer) const
{
    return new QVTemplate::storage::CInGameIdentity(
        static_cast<int>(m_spGameInfo->GetGamebleId()), static_cast<int>(m_spGameInfo->GetRoomId()),
        m_spGameInfo->GetTableId(), m_spGameInfo->GetGameId(),
        withOwnPlayer ? Poco::SharedPtr<QVTemplate::storage::CInGamePlayer>(m_spGameInfo->GetCurrentPlayer())
                      : Poco::SharedPtr<QVTemplate::storage::CInGamePlayer>());
}

void CBJInGameViewController::ShowGiftPopup()
{
    Poco::AutoPtr<QVTemplate::manager::CCore> core = Core();
    if (core.isNull())
        return;
    Poco::SharedPtr<QVTemplate::storage::CShopItemInfo> category;
    if (!core->GetGiftManager().isNull())
        category = core->GetGiftManager()->GetShopItemInfoByType(200);
    QVTemplate::controller::CGiftShopPopupControllerAbstract::ReceiverList receivers(
        new std::vector<Poco::SharedPtr<QVTemplate::storage::CPlayer>>());
    if (!core->GetAccountManager().isNull())
    {
        QVTemplate::storage::CUserPtr user = core->GetAccountManager()->GetCurrentUserCopy();
        if (!user.isNull())
            receivers->push_back(user);
    }
    PlayerPtr own = m_spGameInfo->GetCurrentPlayer();
    for (const auto& entry : m_spGameInfo->GetPlayerList())
    {
        const PlayerPtr& p = entry.second;
        if (p.isNull() || p->GetIsLeft() || (!own.isNull() && p->GetPlayerId() == own->GetPlayerId()))
            continue;
        Poco::SharedPtr<QVTemplate::storage::CPlayer> receiver(new QVTemplate::storage::CPlayer());
        receiver->SetName(p->GetName());
        receiver->SetPid(p->GetPlayerId());
        receiver->SetChip(p->GetChipStock());
        receiver->SetFbid(p->GetFacebookId());
        receivers->push_back(receiver);
    }
    Poco::AutoPtr<QVTemplate::controller::CBasePopupController> popup(
        new QVTemplate::controller::CGiftShopPopupControllerAbstract(200, category, receivers, 2,
                                                                     TableIdentity(true)));
    QVTemplate::controller::CPopupQueueController::GetInstance()->PopNow(
        popup, Poco::AutoPtr<QVTemplate::storage::CBaseInfo>(new QVTemplate::storage::CBaseInfo()));
}

void CBJInGameViewController::ShowProfilePopup(const long long& pid)
{
    Poco::AutoPtr<QVTemplate::manager::CCore> core = Core();
    if (core.isNull())
        return;
    QVTemplate::storage::CUserPtr user =
        core->GetAccountManager().isNull() ? nullptr : core->GetAccountManager()->GetCurrentUserCopy();
    if (!user.isNull() && user->GetPid() == pid)
    {
        Poco::AutoPtr<QVTemplate::controller::CBasePopupController> popup(
            QVTemplate::controller::CProfilePopupControllerAbstract::MakeController(
                user, true, QVTemplate::storage::CGetInfoUserFriendStatus::eFRIENDSTATUS_UNKNOWN,
                TableIdentity(true), true));
        QVTemplate::controller::CPopupQueueController::GetInstance()->AddPopup(
            popup, Poco::AutoPtr<QVTemplate::storage::CBaseInfo>(new QVTemplate::storage::CBaseInfo()), true);
        return;
    }
    if (!core->GetPlayerManager().isNull())
        core->GetPlayerManager()->GetPlayerByPid(QVTemplate::task::CAbstractTask::GenerateTaskId(), this,
                                                 pid);
}

void CBJInGameViewController::OnServerCompleted(
    int code, int operation, Poco::AutoPtr<QVTemplate::server::CQVServerCommunicator> /*communicator*/,
    Poco::AutoPtr<QVTemplate::server::CQVServerData> data)
{
    if (operation != kProfileOperation || code < 0 || data.isNull())
        return;
    auto& getInfo = data->GetGetInfoMap();
    auto info = getInfo.find("user_info");
    if (info == getInfo.end())
        return;
    auto* playerInfo = dynamic_cast<QVTemplate::storage::CGetInfoPlayerInfo*>(info->second.get());
    if (!playerInfo)
        return;
    bool liked = true;
    auto like = getInfo.find("user_like_status");
    if (like != getInfo.end())
        if (auto* l = dynamic_cast<QVTemplate::storage::CGetInfoUserLikeStatus*>(like->second.get()))
            liked = l->GetIsLiked();
    auto friendStatus = getInfo.find("user_friend_status");
    if (friendStatus == getInfo.end())
        return;
    auto* status = dynamic_cast<QVTemplate::storage::CGetInfoUserFriendStatus*>(friendStatus->second.get());
    if (!status)
        return;
    Poco::AutoPtr<QVTemplate::controller::CBasePopupController> popup(
        QVTemplate::controller::CProfilePopupControllerAbstract::MakeController(
            playerInfo->GetPlayer(), liked, status->GetStatus(), TableIdentity(true), false));
    QVTemplate::controller::CPopupQueueController::GetInstance()->AddPopup(
        popup, Poco::AutoPtr<QVTemplate::storage::CBaseInfo>(new QVTemplate::storage::CBaseInfo()), true);
}

void CBJInGameViewController::OnProgressTimerEnds(PlayerPtr player)
{
    if (m_pView)
        m_pView->HideActionPanel(true);
    if (!m_spController.isNull())
        m_spController->PlayerActionTimeout(player);
    QV_LOG_DEBUG("CBJInGameViewController::OnProgressTimerEnds - game id: %lld , player id: %lld",
                 m_spGameInfo->GetGameId(), player.isNull() ? 0LL : player->GetPlayerId());
}

void CBJInGameViewController::RemoveRetryClaimRewardRecord()
{
    RemoveRetryClaimRewardRecord(m_spGameInfo->GetGamebleId(), m_spGameInfo->GetRoomId(),
                                 m_spGameInfo->GetTableId(), m_spGameInfo->GetGameId());
}

void CBJInGameViewController::RemoveRetryClaimRewardRecord(const long long& gambleId, const long long& roomId,
                                                           const long long& tableId, const long long& gameId)
{
    Poco::AutoPtr<QVTemplate::manager::CCore> core = Core();
    if (core.isNull() || core->GetRetryClaimRewardManager().isNull())
        return;
    Poco::SharedPtr<QVTemplate::storage::CInGameIdentity> identity(new QVTemplate::storage::CInGameIdentity(
        static_cast<int>(gambleId), static_cast<int>(roomId), tableId, gameId,
        Poco::SharedPtr<QVTemplate::storage::CInGamePlayer>()));
    core->GetRetryClaimRewardManager()->RemoveClaimRewardQueue(identity);
}

engine::Point CBJInGameViewController::GetCardsLayerDefaultPosition(int seat)
{
    static const engine::Point kSeats[] = {{330, 145}, {270, 303}, {263, 447}, {269, 619}, {337, 720}};
    return seat >= 0 && seat < 5 ? kSeats[seat] : engine::Point(0, 0);
}

void CBJInGameViewController::PopScene()
{
    QV_LOG_DEBUG("CBJInGameViewController::PopScene");
    engine::Director::getInstance()->popScene();
}

void CBJInGameViewController::OnTaskCompleted(int /*code*/, int operation,
                                              QVTemplate::task::CAbstractTaskPtr /*task*/)
{
    if (operation != kRejoinGetTableFailed && operation != kRejoinJoinFailed)
        return;
    if (m_pPendingScene)
    {
        m_pPendingScene->release();
        m_pPendingScene = nullptr;
    }
}

CBJInGameViewController::ControllerPtr CBJInGameViewController::GetController() const
{
    return m_spController;
}

void CBJInGameViewController::ShowRejoinFailure(int code, const std::string& message)
{
    Poco::AutoPtr<QVTemplate::storage::CGenericPopupInfo> info(new QVTemplate::storage::CGenericPopupInfo());
    info->SetType(QVTemplate::storage::CGenericPopupInfo::ePOPUPTYPE_MESSAGE);
    info->SetButtonType(QVTemplate::storage::CGenericPopupInfo::eBUTTONTYPE_OK);
    info->SetWithCloseButton(true);
    if (code == -1)
    {
        info->SetTitle("Error");
        info->SetMessage(message);
    }
    else
    {
        info->SetTitle(Config::s_strMsgPopupInternetErrTitle);
        info->SetMessage(Config::s_strMsgPopupInternetErrContent);
    }
    QVTemplate::controller::CPopupQueueController::GetInstance()->PopNow(
        Poco::AutoPtr<QVTemplate::controller::CBasePopupController>(
            new QVTemplate::controller::CGenericPopupController()),
        info);
    if (auto* scene =
            dynamic_cast<QVTemplate::ui::CBaseScene*>(engine::Director::getInstance()->getRunningScene()))
        scene->RemoveLoading();
}

void CBJInGameViewController::OnGetTable(int code, const QVTemplate::storage::CActionGameGetTable* action)
{
    if (code >= 0 && action && action->GetErrMsg().empty())
        return; // the join follows
    ShowRejoinFailure(code, "No available table.");
    if (auto messages = Messages())
        messages->OnTaskCompleted(this, code, kRejoinGetTableFailed, QVTemplate::task::CAbstractTaskPtr());
}

void CBJInGameViewController::OnJoinGame(int code, const QVTemplate::storage::CActionGameJoin* action)
{
    if (code >= 0 && action && action->GetErrMsg().empty())
    {
        if (auto* scene =
                dynamic_cast<QVTemplate::ui::CBaseScene*>(engine::Director::getInstance()->getRunningScene()))
            scene->RemoveLoading();
        if (auto* pending = dynamic_cast<engine::Scene*>(m_pPendingScene))
            engine::Director::getInstance()->replaceScene(pending);
        if (m_pPendingScene)
        {
            m_pPendingScene->release();
            m_pPendingScene = nullptr;
        }
        return;
    }
    ShowRejoinFailure(code, "Unable to enter room.");
    if (auto messages = Messages())
        messages->OnTaskCompleted(this, code, kRejoinJoinFailed, QVTemplate::task::CAbstractTaskPtr());
}

void CBJInGameViewController::OnPopupEvent(std::string popupTag, int button)
{
    if (popupTag != "RejoinTable")
        return;
    if (button == QVTemplate::controller::CGenericPopupController::kYes)
    {
        QV_LOG_DEBUG("Rejoin");
        Poco::AutoPtr<QVTemplate::manager::CCore> core = Core();
        QVTemplate::storage::CUserPtr user;
        if (!core.isNull() && !core->GetAccountManager().isNull())
            user = core->GetAccountManager()->GetCurrentUserCopy();
        Poco::AutoPtr<storage::CBJRoom> room = m_spGameInfo->GetRoom();
        const long long minBet = room.isNull() ? 0 : room->GetMinBet();
        if (!user.isNull() && user->GetChip() < minBet)
        {
            QV_LOG_DEBUG("Rejoin Fail - Out Of Chips - Player Chips: %lldMin Bet: %lld", user->GetChip(),
                         minBet);
            LeaveRoom(true, false);
            return;
        }
        if (auto* scene =
                dynamic_cast<QVTemplate::ui::CBaseScene*>(engine::Director::getInstance()->getRunningScene()))
            scene->ShowLoading(QVTemplate::eLOADING_TYPE_NORMAL, QVTemplate::eLOADING_NEXT_BTN_TO_NONE);
        CBJInGameScene* next = CBJInGameScene::scene();
        if (!next)
            return;
        if (m_pPendingScene)
            m_pPendingScene->release();
        next->retain();
        m_pPendingScene = next;
        next->EnterGame(room, m_spGameInfo->GetTableMode(), this, 0);
    }
    else if (button == QVTemplate::controller::CGenericPopupController::kNo)
    {
        QV_LOG_DEBUG("Leave Now");
        if (engine::Scene* lobby = QVTemplate::ui::CMainMenuSceneAbstract::scene())
            engine::Director::getInstance()->replaceScene(lobby);
    }
}

void CBJInGameViewController::LeaveRoom(bool outOfChips, bool leaveNow)
{
    QV_LOG_DEBUG("CBJInGameViewController::LeaveRoom - out of chips %d, now %d", outOfChips ? 1 : 0,
                 leaveNow ? 1 : 0);
    if (!leaveNow)
    {
        PushAction(CBJActionLeaveRoom::Create(outOfChips));
        return;
    }
    // Leaving at once: nothing queued plays any more, and the step runs without the queue.
    if (m_pAnimationQueue)
        m_pAnimationQueue->Shutdown();
    TBJRefCountPtr<CBJAnimation> step(CBJActionLeaveRoom::Create(outOfChips));
    step->Run(nullptr);
}

Poco::AutoPtr<QVTemplate::controller::CChatroomControllerAbstract>
CBJInGameViewController::GetChatroom() const
{
    return m_spChatroom;
}

} // namespace ui
} // namespace blackjack
