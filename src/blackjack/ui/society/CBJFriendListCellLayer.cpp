/*
 * Builds a numbered row of the friends list. The free function passes through MakeLayer, and Init
 * loads the layout before it writes the friend's data and the rank.
 */
#include "blackjack/ui/society/CBJFriendListCellLayer.h"

#include "QVTemplate/ui/popup/ListCells.h"
#include "engine/ui/Label.h"

#include <string>

namespace blackjack
{
namespace ui
{

QVTemplate::ui::CFriendListCellLayerAbstract* CBJFriendListCellLayer::MakeLayer(QVTemplate::storage::CPlayer player,
                                                                               int index)
{
    return QVTemplate::ui::MakeRow<CBJFriendListCellLayer>(player, index);
}

QVTemplate::ui::CFriendListCellLayerAbstract* CreateFriendListCellLayer(QVTemplate::storage::CPlayer player, int index)
{
    return CBJFriendListCellLayer::MakeLayer(player, index);
}

bool CBJFriendListCellLayer::Init(QVTemplate::storage::CPlayer player, int index)
{
    if (!CBaseLayer::Init() || !AddCCBNode(s_strCCBPath))
        return false;
    ShowFriend(player);
    // The index counts from 0 and the shown rank from 1, so index 0 is written as "1".
    if (m_pLabelUserRank)
        m_pLabelUserRank->setString(std::to_string(index + 1));
    return true;
}

} // namespace ui
} // namespace blackjack
