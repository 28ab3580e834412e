/*
 * Declares the controller that stands between the gift shop popup and the game's managers. As a
 * popup controller it is run in a scene and told of server replies; as the popup's control handler
 * it supplies items and player data. The start category, the category info and the shop mode are
 * fixed at construction and handed to the popup when Run creates it.
 */
#pragma once
#include "QVTemplate/controller/gift/CBaseGiftShopPopupController.h"
#include "QVTemplate/storage/model/game/CInGameIdentity.h"
#include "QVTemplate/storage/model/game/CPlayer.h"
#include "QVTemplate/storage/model/shop/CShopItemInfo.h"
#include "QVTemplate/ui/gift/IGiftShopPopupControlHandler.h"

#include <Poco/SharedPtr.h>

#include <vector>

namespace QVTemplate
{
namespace ui
{
// A forward declaration is enough, as this header only handles pointers to the popup.
class CGiftShopPopupAbstract;
}
namespace controller
{

// The gift shop: opened on a category (200 popular, 1 treat, 2 emote, 3 pet, 4 chips, 5 gold) for
// one receiver (mode 1) or at a table with the buy-for-table button (mode 2).
class CGiftShopPopupControllerAbstract : public CBaseGiftShopPopupController, public ui::IGiftShopPopupControlHandler
{
public:
    CGiftShopPopupControllerAbstract(int startCategory, Poco::SharedPtr<storage::CShopItemInfo> category,
                                     ReceiverList receivers, int shopMode,
                                     const Poco::SharedPtr<storage::CInGameIdentity>& identity);
    ~CGiftShopPopupControllerAbstract() override;

    bool Run(long long popupId, engine::Scene* scene, const Poco::AutoPtr<storage::CBaseInfo>& info) override;
    void SendGiftAction(int itemId, const std::vector<long long>& receiverIds) override;
    void OnActionCompleted(int code, int operation, Poco::AutoPtr<storage::CAbstractManagerData> data) override;
    void OnServerCompleted(int code, int operation, Poco::AutoPtr<server::CQVServerCommunicator> communicator,
                           Poco::AutoPtr<server::CQVServerData> data) override;

    // IGiftShopPopupControlHandler
    void GetGiftItemListByType(int type) override;
    Poco::SharedPtr<storage::CVip> GetCurrentUserVipInfo() override;
    Poco::SharedPtr<storage::CItem> GetItemByItemId(int itemId) override;
    Poco::SharedPtr<storage::CPlayer> GetCurrentUser() override;
    virtual long long GetFrozenChipAmt();

    int GetStartCategory() const { return m_iStartCategory; }
    Poco::SharedPtr<storage::CShopItemInfo> GetCategory() const { return m_spCategory; }
    int GetShopMode() const { return m_iShopMode; }
    // The popup while it is open.
    ui::CGiftShopPopupAbstract* GetPopup() const { return m_pPopup; }

    // Drops the popup reference and the popup's links back here; a repeat call does nothing.
    void OnPopupClose() override;

protected:
    int m_iStartCategory;
    Poco::SharedPtr<storage::CShopItemInfo> m_spCategory;
    // Cast to the popup's EShopMode in Run, so it must hold one of that enum's values.
    int m_iShopMode;
    // Null until Run succeeds and again after OnPopupClose; while set, it accounts for one retain.
    ui::CGiftShopPopupAbstract* m_pPopup; // held while open
};

} // namespace controller
} // namespace QVTemplate
