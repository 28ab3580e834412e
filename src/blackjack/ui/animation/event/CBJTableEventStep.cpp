/*
 * Gives event steps their common access to the table info, with a fallback where a player, table
 * or room is missing.
 */
#include "blackjack/ui/animation/event/CBJTableEventStep.h"

#include "blackjack/storage/CBJRoom.h"

namespace blackjack
{
namespace ui
{

CBJTableEventStep::CBJTableEventStep(CBJInGameView* view, const storage::CBJGameInfoPtr& gameInfo)
    : m_pView(view), m_spGameInfo(gameInfo)
{
}

CBJTableEventStep::PlayerPtr CBJTableEventStep::Synced(const PlayerPtr& snapshot) const
{
    if (snapshot.isNull() || m_spGameInfo.isNull())
        return PlayerPtr();
    PlayerPtr record = m_spGameInfo->GetPlayer(snapshot->GetPlayerId());
    // The table's own record is updated in place, so callers get that object back and not the
    // snapshot they passed in.
    if (!record.isNull())
        record->Sync(*snapshot);
    return record;
}

int CBJTableEventStep::DecisionTimeout() const
{
    Poco::AutoPtr<storage::CBJRoom> room =
        m_spGameInfo.isNull() ? Poco::AutoPtr<storage::CBJRoom>() : m_spGameInfo->GetRoom();
    return room.isNull() ? 10 : room->GetDecisionTimeout();
}

int CBJTableEventStep::Hands(const PlayerPtr& player)
{
    return player.isNull() ? 0 : static_cast<int>(player->GetCardsList().size());
}

} // namespace ui
} // namespace blackjack
