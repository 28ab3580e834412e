#pragma once
#include "blackjack/ui/animation/event/CBJTableEventStep.h"

#include <vector>

namespace blackjack
{
namespace ui
{

// A gift flying from its sender to the receivers still at the table, with the gift sound.
class CBJActionSendGift : public CBJTableEventStep
{
public:
    static CBJActionSendGift* Create(CBJInGameView* view, const storage::CBJGameInfoPtr& gameInfo,
                                     const PlayerPtr& sender, const std::vector<long long>& receivers,
                                     const long long& giftId, int seconds, int displayType);
    // One receiver (none when it is empty).
    static CBJActionSendGift* Create(CBJInGameView* view, const storage::CBJGameInfoPtr& gameInfo,
                                     const PlayerPtr& sender, const PlayerPtr& receiver,
                                     const long long& giftId, int seconds, int displayType);
    bool Run(CBJAnimationQueue* queue) override;

private:
    CBJActionSendGift(CBJInGameView* view, const storage::CBJGameInfoPtr& gameInfo, const PlayerPtr& sender,
                      const std::vector<long long>& receivers, const long long& giftId, int seconds,
                      int displayType);
    PlayerPtr m_spSender;
    std::vector<long long> m_vecReceivers;
    long long m_llGiftId;
    int m_iSeconds;
    int m_iDisplayType;
};

} // namespace ui
} // namespace blackjack
