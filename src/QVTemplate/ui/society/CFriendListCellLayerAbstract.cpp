/*
 * Builds one row of the ranked friend list from a player and a position. MakeLayer passes both to
 * Init, which loads the layout, shows the player's figures and then marks the rank with a star
 * picture or a number.
 */
#include "QVTemplate/ui/society/CFriendListCellLayerAbstract.h"

#include "QVTemplate/ui/popup/ListCells.h"
#include "QVTemplate/utils/CCommonUtil.h"
#include "QVTemplate/utils/CStringUtil.h"
#include "app/Config.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Label.h"

namespace QVTemplate
{
namespace ui
{

const std::string CFriendListCellLayerAbstract::s_strCCBPath = "ccb/FriendListCell.ccbi";

CFriendListCellLayerAbstract* CreateFriendListCellLayer(storage::CPlayer player, int index)
{
    return CFriendListCellLayerAbstract::MakeLayer(player, index);
}

CFriendListCellLayerAbstract* CFriendListCellLayerAbstract::MakeLayer(storage::CPlayer player, int index)
{
    return MakeRow<CFriendListCellLayerAbstract>(player, index);
}

std::string CFriendListCellLayerAbstract::StarImagePath(int rank)
{
    return "media/" + Config::s_strCommonImgFolderName + "/7_FriendsList/star_" + std::to_string(rank) +
           ".png";
}

bool CFriendListCellLayerAbstract::Init(storage::CPlayer player, int index)
{
    if (!CBaseLayer::Init() || !AddCCBNode(s_strCCBPath))
        return false;
    // Clears the layout's own text, since ranks 1 to 3 never write this label.
    if (m_pLabelUserRank)
        m_pLabelUserRank->setString("");
    ShowFriend(player);
    // The index counts from 0: index 0 is rank 1 and shows star_1.png, while index 3 is rank 4 and
    // shows the text 4.
    const int rank = index + 1;
    if (rank > 3)
    {
        if (m_pLabelUserRank)
            m_pLabelUserRank->setString(utils::CStringUtil::IntToString(rank));
    }
    else
    {
        utils::CCommonUtil::SetSpriteTexture(m_pUserRankBg, StarImagePath(rank), std::string());
    }
    return true;
}

void CFriendListCellLayerAbstract::ShowFriend(const storage::CPlayer& player)
{
    ShowPlayerFigures(player);
    // Set both ways: tier 1 hides the badge and tier 2 shows it.
    if (m_pVIPStatus)
        m_pVIPStatus->setVisible(player.GetVip() > 1);
    if (m_pLabelUserLv)
        m_pLabelUserLv->setString(utils::CStringUtil::IntToString(player.GetLvl()));
}

} // namespace ui
} // namespace QVTemplate
