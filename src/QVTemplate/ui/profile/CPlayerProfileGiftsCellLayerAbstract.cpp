/*
 * Builds and fills one row of the gift grid: the sender's name and picture beside the gift's name
 * and image. The creating function passes through MakeLayerWithData to InitWithData, which loads
 * the layout and then hands the data to RefreshItem. Loading must come first, because RefreshItem
 * writes into nodes that onAssignMember binds by name from the layout. A gift without a matching
 * item can still show its image, since the image path is built from the gift's own item id.
 */
#include "QVTemplate/ui/profile/CPlayerProfileGiftsCellLayerAbstract.h"

#include "QVTemplate/ui/base/Autoreleased.h"
#include "QVTemplate/ui/base/picture/CProfilePicSprite.h"
#include "QVTemplate/utils/CCommonUtil.h"
#include "app/Config.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Label.h"

#include <cstdio>

namespace QVTemplate
{
namespace ui
{

const std::string CPlayerProfileGiftsCellLayerAbstract::s_strCCBPath = "ccb/PlayerProfileGiftsCell.ccbi";

// Has the signature that the gift grid expects of its row factory, and is that factory's default.
CPlayerProfileGiftsCellLayerAbstract*
CreatePlayerProfileGiftsCellLayer(Poco::SharedPtr<storage::CUserGift> gift,
                                  Poco::SharedPtr<storage::CItem> item)
{
    return CPlayerProfileGiftsCellLayerAbstract::MakeLayerWithData(gift, item);
}

CPlayerProfileGiftsCellLayerAbstract* CPlayerProfileGiftsCellLayerAbstract::MakeLayer()
{
    return CBaseLayer::MakeLayer<CPlayerProfileGiftsCellLayerAbstract>();
}

CPlayerProfileGiftsCellLayerAbstract*
CPlayerProfileGiftsCellLayerAbstract::MakeLayerWithData(Poco::SharedPtr<storage::CUserGift> gift,
                                                        Poco::SharedPtr<storage::CItem> item)
{
    // InitWithData runs while the arguments are evaluated, so AutoreleasedIf receives a layer that
    // has already been set up, together with the result of that set-up.
    auto* layer = new CPlayerProfileGiftsCellLayerAbstract();
    return AutoreleasedIf(layer, layer->InitWithData(gift, item));
}

// The folder is read from Config once per cell, so a later change of the configured name reaches
// only cells made after it.
CPlayerProfileGiftsCellLayerAbstract::CPlayerProfileGiftsCellLayerAbstract()
    : m_strGiftImageFolder("media/" + Config::s_strCommonImgFolderName + "/common/gift")
{
}

CPlayerProfileGiftsCellLayerAbstract::~CPlayerProfileGiftsCellLayerAbstract()
{
    QV_RELEASE_MEMBER(m_pSenderNameLabel);
    QV_RELEASE_MEMBER(m_pGiftsNameLabel);
    QV_RELEASE_MEMBER(m_pGiftPicSprite);
    QV_RELEASE_MEMBER(m_pProfilePicSprite);
}

bool CPlayerProfileGiftsCellLayerAbstract::Init()
{
    return CBaseLayer::Init() && AddCCBNode(s_strCCBPath);
}

// Repeats the steps of Init instead of calling it, so an override of Init is not run on this path.
// Use one or the other on a layer, as both add the layout.
bool CPlayerProfileGiftsCellLayerAbstract::InitWithData(Poco::SharedPtr<storage::CUserGift> gift,
                                                        Poco::SharedPtr<storage::CItem> item)
{
    if (!CBaseLayer::Init() || !AddCCBNode(s_strCCBPath))
        return false;
    RefreshItem(gift, item);
    return true;
}

std::string CPlayerProfileGiftsCellLayerAbstract::GiftImagePath(int itemId) const
{
    // With item id 7 the result is "<folder>/7/7_1.png". The buffer limits the path to 511
    // characters, and snprintf cuts off the rest.
    char path[512];
    std::snprintf(path, sizeof(path), "%s/%d/%d_1.png", m_strGiftImageFolder.c_str(), itemId, itemId);
    return path;
}

void CPlayerProfileGiftsCellLayerAbstract::RefreshItem(Poco::SharedPtr<storage::CUserGift> gift,
                                                       Poco::SharedPtr<storage::CItem> item)
{
    // Without a gift the row keeps whatever it showed before; nothing is cleared.
    if (gift.isNull())
        return;
    if (m_pProfilePicSprite)
        m_pProfilePicSprite->LoadFbPicImage(gift->GetFrmPicFbid());
    utils::CCommonUtil::SetSpriteTexture(m_pGiftPicSprite, GiftImagePath(gift->GetIid()), std::string());
    if (m_pSenderNameLabel)
        m_pSenderNameLabel->setString(gift->GetFrmName());
    // A missing item blanks the name, so a refreshed row does not keep the name of an earlier
    // gift.
    if (m_pGiftsNameLabel)
        m_pGiftsNameLabel->setString(item.isNull() ? std::string() : item->GetName());
}

bool CPlayerProfileGiftsCellLayerAbstract::onAssignMember(engine::Object* target, const char* name,
                                                          engine::Node* node)
{
    // The quoted names must match those in the layout file; a label or profile picture that stays
    // unbound is skipped by RefreshItem.
    ENGINE_BIND_MEMBER(target, name, node, "SenderNameLabel", engine::Label, m_pSenderNameLabel);
    ENGINE_BIND_MEMBER(target, name, node, "GiftsNameLabel", engine::Label, m_pGiftsNameLabel);
    ENGINE_BIND_MEMBER(target, name, node, "GiftPicSprite", engine::Sprite, m_pGiftPicSprite);
    ENGINE_BIND_MEMBER(target, name, node, "ProfilePicSprite", CProfilePicSprite, m_pProfilePicSprite);
    return CBaseLayer::onAssignMember(target, name, node);
}

} // namespace ui
} // namespace QVTemplate
