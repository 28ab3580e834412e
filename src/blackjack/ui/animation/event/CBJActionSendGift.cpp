/*
 * Shows a gift going from one seat to others. Both ways of creating the step end in the one that
 * takes a list of player ids, and no seat is looked up until Run, which finds sender and receivers
 * in the table info held by the base step. The gift therefore flies between the seats held when
 * the step runs, not when it was queued.
 */
#include "blackjack/ui/animation/event/CBJActionSendGift.h"

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/ui/base/Autoreleased.h"
#include "blackjack/ui/CBJInGameView.h"

namespace blackjack
{
namespace ui
{

CBJActionSendGift::CBJActionSendGift(CBJInGameView* view, const storage::CBJGameInfoPtr& gameInfo,
                                     const PlayerPtr& sender, const std::vector<long long>& receivers,
                                     const long long& giftId, int seconds, int displayType)
    : CBJTableEventStep(view, gameInfo), m_spSender(sender), m_vecReceivers(receivers), m_llGiftId(giftId),
      m_iSeconds(seconds), m_iDisplayType(displayType)
{
}

CBJActionSendGift* CBJActionSendGift::Create(CBJInGameView* view, const storage::CBJGameInfoPtr& gameInfo,
                                             const PlayerPtr& sender, const std::vector<long long>& receivers,
                                             const long long& giftId, int seconds, int displayType)
{
    return QVTemplate::ui::Autoreleased(
        new CBJActionSendGift(view, gameInfo, sender, receivers, giftId, seconds, displayType));
}

CBJActionSendGift* CBJActionSendGift::Create(CBJInGameView* view, const storage::CBJGameInfoPtr& gameInfo,
                                             const PlayerPtr& sender, const PlayerPtr& receiver,
                                             const long long& giftId, int seconds, int displayType)
{
    // An empty receiver gives an empty list, so the view is still told of the gift, with no target
    // seats.
    std::vector<long long> receivers;
    if (!receiver.isNull())
        receivers.push_back(receiver->GetPlayerId());
    return Create(view, gameInfo, sender, receivers, giftId, seconds, displayType);
}

bool CBJActionSendGift::Run(CBJAnimationQueue* /*queue*/)
{
    // Only the id of the stored sender is used; the seat comes from the table's record of him.
    PlayerPtr sender = m_spSender.isNull() ? PlayerPtr() : m_spGameInfo->GetPlayer(m_spSender->GetPlayerId());
    if (sender.isNull())
    {
        QV_LOG_WARNING("CBJActionSendGift: the sender is not at the table");
        return true;
    }
    std::vector<int> seats;
    for (long long id : m_vecReceivers)
    {
        // A receiver with no record or marked as left is skipped: of ids 5, 7 and 9 with 7 gone,
        // two seats remain, in list order.
        PlayerPtr receiver = m_spGameInfo->GetPlayer(id);
        if (!receiver.isNull() && !receiver->GetIsLeft())
            seats.push_back(receiver->GetPosition());
    }
    m_pView->SendGift(sender->GetPosition(), seats, m_llGiftId, m_iSeconds, m_iDisplayType);
    if (Poco::AutoPtr<QVTemplate::manager::CCore> core = QVTemplate::manager::CCore::GetExisting())
        core->PlaySound(2006, false);
    return true;
}

} // namespace ui
} // namespace blackjack
