/*
 * Declares the grid row for one received gift, a layer that pairs the gift record with the shop
 * item it refers to. The row is normally made and filled in one step, and RefreshItem can later
 * put another gift into the same nodes.
 */
#pragma once
#include "QVTemplate/storage/model/shop/CItem.h"
#include "QVTemplate/storage/model/user/CUserGift.h"
#include "QVTemplate/ui/base/layer/CBaseLayer.h"

#include <Poco/SharedPtr.h>

#include <string>

namespace engine
{
class Label;
class Sprite;
} // namespace engine

namespace QVTemplate
{
namespace ui
{

class CProfilePicSprite;

// One received gift: who sent it and what it is.
class CPlayerProfileGiftsCellLayerAbstract : public CBaseLayer
{
public:
    // Both Init and InitWithData load this layout.
    static const std::string s_strCCBPath;

    CPlayerProfileGiftsCellLayerAbstract();
    ~CPlayerProfileGiftsCellLayerAbstract() override;

    static CPlayerProfileGiftsCellLayerAbstract* MakeLayer();
    static CPlayerProfileGiftsCellLayerAbstract* MakeLayerWithData(Poco::SharedPtr<storage::CUserGift> gift,
                                                                   Poco::SharedPtr<storage::CItem> item);
    bool Init() override;
    virtual bool InitWithData(Poco::SharedPtr<storage::CUserGift> gift, Poco::SharedPtr<storage::CItem> item);
    // Needs the layout loaded first. A null gift changes nothing, while a null item only empties
    // the gift's name.
    virtual void RefreshItem(Poco::SharedPtr<storage::CUserGift> gift, Poco::SharedPtr<storage::CItem> item);
    bool onAssignMember(engine::Object* target, const char* name, engine::Node* node) override;

    // The picture of a gift item: "<folder>/<id>/<id>_1.png".
    std::string GiftImagePath(int itemId) const;
    // This and the getters below return null until the layout has bound the member.
    engine::Label* GetSenderNameLabel() const { return m_pSenderNameLabel; }
    engine::Label* GetGiftsNameLabel() const { return m_pGiftsNameLabel; }
    engine::Sprite* GetGiftPicSprite() const { return m_pGiftPicSprite; }
    CProfilePicSprite* GetProfilePicSprite() const { return m_pProfilePicSprite; }

protected:
    // Has no trailing slash; GiftImagePath adds the separators.
    std::string m_strGiftImageFolder;
    engine::Label* m_pSenderNameLabel = nullptr;
    engine::Label* m_pGiftsNameLabel = nullptr;
    engine::Sprite* m_pGiftPicSprite = nullptr;
    CProfilePicSprite* m_pProfilePicSprite = nullptr;
};

CPlayerProfileGiftsCellLayerAbstract*
CreatePlayerProfileGiftsCellLayer(Poco::SharedPtr<storage::CUserGift> gift,
                                  Poco::SharedPtr<storage::CItem> item);

} // namespace ui
} // namespace QVTemplate
