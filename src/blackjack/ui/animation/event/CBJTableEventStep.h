#pragma once
#include "blackjack/storage/CBJGameInfo.h"
#include "blackjack/storage/CBJPlayer.h"
#include "blackjack/ui/animation/CBJAnimation.h"

#include <Poco/SharedPtr.h>

namespace blackjack
{
namespace ui
{

class CBJInGameView;

// What the table's event steps share: the view they drive and the view's copy of the table,
// which they bring up to date from their snapshots when their turn comes. They take one
// dispatcher cycle each (true with no duration) so their children play first.
class CBJTableEventStep : public CBJAnimation
{
protected:
    typedef Poco::SharedPtr<storage::CBJPlayer> PlayerPtr;

    CBJTableEventStep(CBJInGameView* view, const storage::CBJGameInfoPtr& gameInfo);

    // The copy's record of the snapshot's player, synced from it; empty when the copy lacks it.
    PlayerPtr Synced(const PlayerPtr& snapshot) const;
    // The room's seconds for a decision (10 without a room).
    int DecisionTimeout() const;
    // The number of hands of a player.
    static int Hands(const PlayerPtr& player);

    CBJInGameView* m_pView;
    storage::CBJGameInfoPtr m_spGameInfo;
};

} // namespace ui
} // namespace blackjack
