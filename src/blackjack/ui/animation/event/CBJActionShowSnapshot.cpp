/*
 * Rebuilds the table in one step from a clone of the table info. Run switches the queue's
 * animations off, hands the clone to the controller and clears the view, then draws each player
 * and starts again the gifts with time left. The dealer follows, and animations are switched back
 * on. Clearing has to come before the drawing, or it would wipe what was just drawn.
 */
#include "blackjack/ui/animation/event/CBJActionShowSnapshot.h"

#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/manager/CCoreExt.h"
#include "QVTemplate/storage/action/game/CWSGameActionUseGift.h"
#include "QVTemplate/storage/model/game/CInGameIdentity.h"
#include "QVTemplate/ui/base/Autoreleased.h"
#include "blackjack/ui/CBJInGameView.h"
#include "blackjack/ui/CBJInGameViewController.h"
#include "blackjack/ui/animation/CBJAnimationQueue.h"

#include <Poco/DateTime.h>

namespace blackjack
{
namespace ui
{

// The clone fixes the state at creation, so later changes to the caller's table info are not
// drawn.
CBJActionShowSnapshot::CBJActionShowSnapshot(const CBJInGameViewControllerPtr& controller,
                                             CBJInGameView* view, const storage::CBJGameInfoPtr& gameInfo)
    : CBJTableEventStep(view, gameInfo.isNull() ? gameInfo : gameInfo->Clone()), m_spController(controller)
{
    m_spController.SetParentName("CBJActionShowSnapshot");
}

CBJActionShowSnapshot* CBJActionShowSnapshot::Create(const CBJInGameViewControllerPtr& controller,
                                                     CBJInGameView* view,
                                                     const storage::CBJGameInfoPtr& gameInfo)
{
    return QVTemplate::ui::Autoreleased(new CBJActionShowSnapshot(controller, view, gameInfo));
}

bool CBJActionShowSnapshot::Run(CBJAnimationQueue* /*queue*/)
{
    // This exit comes before the animations are switched off, so it cannot leave them disabled.
    if (m_spController.isNull() || m_spGameInfo.isNull())
        return true;
    // The queue comes from the controller, not from the argument of Run, and may be null.
    CBJAnimationQueue* queue = m_spController->GetAnimationQueue();
    if (queue)
        queue->SetIsEnableAnimation(false);
    m_spController->SetGameInfo(m_spGameInfo);
    m_pView->ClearAll();

    Poco::AutoPtr<QVTemplate::manager::CCoreExt> core =
        QVTemplate::manager::CCore::GetExisting().cast<QVTemplate::manager::CCoreExt>();
    for (const auto& entry : m_spGameInfo->GetPlayerList())
    {
        const PlayerPtr& player = entry.second;
        if (player.isNull())
            continue;
        const int seat = player->GetPosition();
        m_pView->RefreshPlayerInfo(player);
        m_pView->UpdateBetValue(seat, player->GetTotalBetAmount());
        m_pView->ShowCardsLayerSnapshot(m_spGameInfo, seat);
        // The seat is already drawn here; only the gift is passed over when there is none or no
        // core to give the server time.
        if (player->GetGiftId() <= 0 || core.isNull())
            continue;
        // Whole seconds left, truncated toward zero.
        const Poco::Timespan left = player->GetGiftEffectEndTime() - core->GetServerTime();
        const long long seconds = left.totalMicroseconds() / Poco::Timespan::SECONDS;
        // A gift that has ended gives zero or less and one with 0.9 seconds left gives 0, so both
        // are skipped; 2.9 seconds left runs as 2.
        if (seconds <= 0)
            continue;
        // The gift goes through the controller's own handler, with the seconds left as its
        // duration.
        Poco::AutoPtr<QVTemplate::storage::CWSGameActionUseGift> use(
            new QVTemplate::storage::CWSGameActionUseGift());
        use->SetDuration(static_cast<int>(seconds));
        use->SetItemId(player->GetGiftId());
        Poco::SharedPtr<QVTemplate::storage::CInGameIdentity> identity(
            new QVTemplate::storage::CInGameIdentity(
                static_cast<int>(m_spGameInfo->GetGamebleId()), static_cast<int>(m_spGameInfo->GetRoomId()),
                m_spGameInfo->GetTableId(), m_spGameInfo->GetGameId(), m_spGameInfo->GetCurrentPlayer()));
        m_spController->OnUseGift(use, player->GetPlayerId(), identity);
    }
    m_pView->ShowDealerLayerSnapshot(m_spGameInfo);
    // Comes after the last drawing call, so that the whole rebuild runs with animations off.
    if (queue)
        queue->SetIsEnableAnimation(true);
    return true;
}

} // namespace ui
} // namespace blackjack
