/*
 * Builds one trophy row, coloured by whether the trophy has been earned. InitWithData loads the
 * layout and hands over to RefreshItem, which runs the template's refresh and then sets the game's
 * own colours and pictures. The order matters, because pictures set before the template's refresh
 * could be overwritten by it.
 */
#include "blackjack/ui/profile/CBJPlayerProfileTrophyCellLayer.h"

#include "QVTemplate/ui/base/Autoreleased.h"
#include "QVTemplate/utils/CCommonUtil.h"
#include "blackjack/utils/CBJImageHelper.h"
#include "engine/ui/Label.h"

namespace blackjack
{
namespace ui
{

QVTemplate::ui::CPlayerProfileTrophyCellLayerAbstract*
CBJPlayerProfileTrophyCellLayer::MakeLayerWithData(Poco::SharedPtr<QVTemplate::storage::CTrophy> trophy, bool earned)
{
    CBJPlayerProfileTrophyCellLayer* cell = new CBJPlayerProfileTrophyCellLayer();
    return QVTemplate::ui::AutoreleasedIf(cell, cell->InitWithData(trophy, earned));
}

bool CBJPlayerProfileTrophyCellLayer::InitWithData(Poco::SharedPtr<QVTemplate::storage::CTrophy> trophy, bool earned)
{
    if (!CBaseLayer::Init() || !AddCCBNode(s_strCCBPath))
        return false;
    RefreshItem(trophy, earned);
    return true;
}

void CBJPlayerProfileTrophyCellLayer::RefreshItem(Poco::SharedPtr<QVTemplate::storage::CTrophy> trophy, bool earned)
{
    // The template's row, then the game's pictures over it.
    CPlayerProfileTrophyCellLayerAbstract::RefreshItem(trophy, earned);
    // Without a trophy there is no id to pick a picture by, so the row stays as the template left
    // it.
    if (trophy.isNull())
        return;
    // Unearned rows get grey text; for earned ones the colours are not touched here.
    if (!earned)
    {
        if (m_pTrophyNameLabel)
            m_pTrophyNameLabel->setColor(engine::Color3B(171, 171, 171));
        if (m_pTrophyDescLabel)
            m_pTrophyDescLabel->setColor(engine::Color3B(61, 61, 61));
        if (m_pChipsDescLabel)
            m_pChipsDescLabel->setColor(engine::Color3B(171, 171, 171));
    }
    // The image helper takes the opposite flag: an earned trophy passes false, an unearned one
    // true.
    QVTemplate::utils::CCommonUtil::SetSpriteTexture(
        m_pItemSprite, blackjack::utils::CBJImageHelper::GetTrophyImage(trophy->GetTid(), !earned), "");
    QVTemplate::utils::CCommonUtil::SetSpriteTexture(
        m_pChipSprite, m_strCommonFolder + (earned ? "/clip_icon.png" : "/clip_din.png"), "");
}

} // namespace ui
} // namespace blackjack
