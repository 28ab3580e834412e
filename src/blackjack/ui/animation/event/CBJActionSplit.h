/*
 * Shows a split by giving the view the last cards of two of a player's hands, named by index, and
 * starting the seat's timer.
 */
#pragma once
#include "blackjack/ui/animation/event/CBJTableEventStep.h"

namespace blackjack
{
namespace ui
{

// A split: the pair becomes two hands, each shown with its new last card.
class CBJActionSplit : public CBJTableEventStep
{
public:
    static CBJActionSplit* Create(CBJInGameView* view, const storage::CBJGameInfoPtr& gameInfo,
                                  const PlayerPtr& player, const Poco::SharedPtr<storage::CBJCard>& first,
                                  const Poco::SharedPtr<storage::CBJCard>& second, int splitHand,
                                  int affectedHand);
    bool Run(CBJAnimationQueue* queue) override;

private:
    CBJActionSplit(CBJInGameView* view, const storage::CBJGameInfoPtr& gameInfo, const PlayerPtr& player,
                   const Poco::SharedPtr<storage::CBJCard>& first,
                   const Poco::SharedPtr<storage::CBJCard>& second, int splitHand, int affectedHand);
    // A clone taken at construction; the table's record is synced from it when the step runs.
    PlayerPtr m_spPlayer;
    Poco::SharedPtr<storage::CBJCard> m_spFirst;
    Poco::SharedPtr<storage::CBJCard> m_spSecond;
    // Must be below the player's number of hands when the step runs, or nothing is shown.
    int m_iSplitHand;
    // Index of the hand whose value is marked active after the split.
    int m_iAffectedHand;
};

} // namespace ui
} // namespace blackjack
