/*
 * Declares the profile tab that lists received gifts in a grid. It supplies the grid's cells and
 * reacts to touches, while the base class owns the layout handling and the grid itself. The gift
 * list and the item map arrive together and are kept as shared state, from which rows are built
 * whenever the grid asks for them.
 */
#pragma once
#include "QVTemplate/storage/model/shop/CItem.h"
#include "QVTemplate/storage/model/user/CUserGift.h"
#include "QVTemplate/ui/profile/CPlayerProfileGiftsCellLayerAbstract.h"
#include "QVTemplate/ui/profile/CPlayerProfileGridTabLayer.h"

#include <map>
#include <string>

namespace QVTemplate
{
namespace ui
{

// Tab 4 of the profile popup: the gifts the player received, a row opening the sender's profile,
// and a button to send the player a gift.
class CPlayerProfileGiftsLayerAbstract : public CPlayerProfileGridTabLayer
{
public:
    // Keyed by item id, the value a gift returns from GetIid.
    typedef Poco::SharedPtr<std::map<int, Poco::SharedPtr<storage::CItem>>> ItemMapPtr;

    static const std::string s_strCCBPath;
    // Makes the row for a gift; the item passed to it is never null when called by
    // tableCellAtIndex.
    static CPlayerProfileGiftsCellLayerAbstract* (*s_fpCreatePlayerProfileGiftsCellLayer)(
        Poco::SharedPtr<storage::CUserGift>, Poco::SharedPtr<storage::CItem>);

    CPlayerProfileGiftsLayerAbstract();
    ~CPlayerProfileGiftsLayerAbstract() override;

    static CPlayerProfileGiftsLayerAbstract* MakeLayerWithData(storage::CPlayerPtr player,
                                                               IProfilePopupControlHandler* handler);
    bool InitWithData(storage::CPlayerPtr player, IProfilePopupControlHandler* handler) override;
    // Replaces both the list and the map. An empty list clears an existing grid but does not
    // create one.
    virtual void RefreshGiftsList(storage::CUserGiftListPtr list, ItemMapPtr items);
    virtual void OnSendGiftPressed(engine::Object* sender);
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, unsigned idx) override;
    void onEnter() override;
    engine::MenuHandler onResolveMenuItemSelector(engine::Object* target, const char* name) override;

    storage::CUserGiftListPtr GetGifts() const { return m_spGifts; }
    int GetRefreshCount() const { return m_iRefreshCount; }

protected:
    storage::CUserGiftListPtr m_spGifts;
    // Held by shared pointer, so changes made to the map elsewhere are seen by rows built later.
    ItemMapPtr m_spItems;

private:
    // Counts each RefreshGiftsList call, including those with a null or empty list.
    int m_iRefreshCount = 0;
};

CPlayerProfileGiftsLayerAbstract* CreatePlayerProfileGiftsLayer(storage::CPlayerPtr player,
                                                                IProfilePopupControlHandler* handler);

} // namespace ui
} // namespace QVTemplate
