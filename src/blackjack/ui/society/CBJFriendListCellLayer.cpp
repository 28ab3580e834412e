#include "blackjack/ui/society/CBJFriendListCellLayer.h"

#include "QVTemplate/ui/base/picture/CProfilePicSprite.h"
#include "QVTemplate/utils/CStringUtil.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Label.h"

#include <string>

namespace blackjack
{
namespace ui
{

QVTemplate::ui::CFriendListCellLayerAbstract* CBJFriendListCellLayer::MakeLayer(QVTemplate::storage::CPlayer player,
                                                                               int index)
{
    CBJFriendListCellLayer* cell = new CBJFriendListCellLayer();
    if (!cell->Init(player, index))
    {
        cell->release();
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

QVTemplate::ui::CFriendListCellLayerAbstract* CreateFriendListCellLayer(QVTemplate::storage::CPlayer player, int index)
{
    return CBJFriendListCellLayer::MakeLayer(player, index);
}

bool CBJFriendListCellLayer::Init(QVTemplate::storage::CPlayer player, int index)
{
    using QVTemplate::utils::CStringUtil;
    if (!CBaseLayer::Init() || !AddCCBNode(s_strCCBPath))
        return false;
    if (m_pProfilePic)
        m_pProfilePic->LoadFbPicImage(player.GetPicFbid());
    if (m_pVIPStatus)
        m_pVIPStatus->setVisible(player.GetVip() > 1);
    if (m_pLabelPlayerName)
        m_pLabelPlayerName->setString(player.GetName());
    if (m_pLabelUserRank)
        m_pLabelUserRank->setString(std::to_string(index + 1));
    if (m_pLabelUserLv)
        m_pLabelUserLv->setString(std::to_string(player.GetLvl()));
    if (m_pLabelUserChip)
        m_pLabelUserChip->setString(
            CStringUtil::FormatNumber(player.GetChip(), QVTemplate::utils::eFORMAT_NUMBER_ABBREVIATED, 1, 10, 1000));
    if (m_pLabelUserGold)
        m_pLabelUserGold->setString(
            CStringUtil::FormatNumber(player.GetGold(), QVTemplate::utils::eFORMAT_NUMBER_FULL, 1, 10, 1000));
    return true;
}

} // namespace ui
} // namespace blackjack
