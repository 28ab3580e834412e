#pragma once
#include "QVTemplate/ui/profile/CPlayerProfileTabLayer.h"
#include "QVTemplate/storage/model/shop/CItem.h"
#include "QVTemplate/storage/model/user/CUserGift.h"
#include <map>
namespace QVTemplate
{
namespace ui
{

// Tab 4 of the profile popup: the gifts the player received. This body keeps what the popup and the
// controller hand it and asks for its data on entering the stage; its layout and cells are still to come.
class CPlayerProfileGiftsLayerAbstract : public CPlayerProfileTabLayer
{
public:
    void onEnter() override;
    virtual void RefreshGiftsList(storage::CUserGiftListPtr list,
                                  Poco::SharedPtr<std::map<int, Poco::SharedPtr<storage::CItem>>> items)
    {
        m_spGifts = list;
        m_spItems = items;
        ++m_iRefreshCount;
    }
    storage::CUserGiftListPtr GetGifts() const { return m_spGifts; }
    int GetRefreshCount() const { return m_iRefreshCount; }

protected:
    storage::CUserGiftListPtr m_spGifts;
    Poco::SharedPtr<std::map<int, Poco::SharedPtr<storage::CItem>>> m_spItems;
    int m_iRefreshCount = 0;
};

CPlayerProfileGiftsLayerAbstract* CreatePlayerProfileGiftsLayer(storage::CPlayerPtr player,
                                                                IProfilePopupControlHandler* handler);

} // namespace ui
} // namespace QVTemplate
