/*
 * Builds one row for a received gift: sender picture, gift picture, sender name and gift name.
 * MakeLayerWithData creates the cell and InitWithData loads the layout before RefreshItem writes
 * into its nodes. RefreshItem can also be called later to show another gift in the same cell.
 */
#include "blackjack/ui/profile/CBJPlayerProfileGiftsCellLayer.h"

#include "QVTemplate/storage/model/user/CUserGift.h"
#include "QVTemplate/storage/model/shop/CItem.h"
#include "QVTemplate/ui/base/Autoreleased.h"
#include "QVTemplate/ui/base/picture/CProfilePicSprite.h"
#include "QVTemplate/utils/CCommonUtil.h"
#include "blackjack/utils/CBJImageHelper.h"
#include "engine/ui/Label.h"

namespace blackjack
{
namespace ui
{

QVTemplate::ui::CPlayerProfileGiftsCellLayerAbstract*
CBJPlayerProfileGiftsCellLayer::MakeLayerWithData(Poco::SharedPtr<QVTemplate::storage::CUserGift> gift,
                                                  Poco::SharedPtr<QVTemplate::storage::CItem> item)
{
    CBJPlayerProfileGiftsCellLayer* cell = new CBJPlayerProfileGiftsCellLayer();
    return QVTemplate::ui::AutoreleasedIf(cell, cell->InitWithData(gift, item));
}

bool CBJPlayerProfileGiftsCellLayer::InitWithData(Poco::SharedPtr<QVTemplate::storage::CUserGift> gift,
                                                  Poco::SharedPtr<QVTemplate::storage::CItem> item)
{
    // Layout loading comes before the refresh because the sprites and labels to be filled come
    // from it; a failure at either step skips the refresh.
    if (!CBaseLayer::Init() || !AddCCBNode(s_strCCBPath))
        return false;
    RefreshItem(gift, item);
    return true;
}

void CBJPlayerProfileGiftsCellLayer::RefreshItem(Poco::SharedPtr<QVTemplate::storage::CUserGift> gift,
                                                 Poco::SharedPtr<QVTemplate::storage::CItem> item)
{
    if (gift.isNull())
        return;
    if (m_pProfilePicSprite)
        m_pProfilePicSprite->LoadFbPicImage(gift->GetFrmPicFbid());
    // The picture is chosen by the gift's own item id, so it is set even when no item was passed.
    QVTemplate::utils::CCommonUtil::SetSpriteTexture(
        m_pGiftPicSprite, blackjack::utils::CBJImageHelper::GetGiftImage(gift->GetIid()), "");
    if (m_pSenderNameLabel)
        m_pSenderNameLabel->setString(gift->GetFrmName());
    // Without an item the label keeps the text it had.
    if (m_pGiftsNameLabel && !item.isNull())
        m_pGiftsNameLabel->setString(item->GetName());
}

} // namespace ui
} // namespace blackjack
