/*
 * Runs the gifts tab: it asks for the gift list on entering, shows the list as a grid and turns
 * touches into requests to the control handler. The list comes back through RefreshGiftsList,
 * which stores it with the item map and sizes the grid. The grid then calls tableCellAtIndex for
 * its rows, which reads that stored state, so the data must be in place before the grid reloads. A
 * touched row leads to its sender's profile, and the send button passes on the player whose
 * profile is open.
 */
#include "QVTemplate/ui/profile/CPlayerProfileGiftsLayerAbstract.h"

#include "QVFramework/logging/QVLoggerUtil.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"

#include <cstring>

namespace QVTemplate
{
namespace ui
{

const std::string CPlayerProfileGiftsLayerAbstract::s_strCCBPath = "ccb/PlayerProfileGiftsLayer.ccbi";
// Replaceable at run time, so a game can supply its own row class. If it is set to null, the grid
// gets empty cells.
CPlayerProfileGiftsCellLayerAbstract* (
    *CPlayerProfileGiftsLayerAbstract::s_fpCreatePlayerProfileGiftsCellLayer)(
    Poco::SharedPtr<storage::CUserGift>,
    Poco::SharedPtr<storage::CItem>) = &CreatePlayerProfileGiftsCellLayer;

CPlayerProfileGiftsLayerAbstract* CreatePlayerProfileGiftsLayer(storage::CPlayerPtr player,
                                                                IProfilePopupControlHandler* handler)
{
    return CPlayerProfileGiftsLayerAbstract::MakeLayerWithData(player, handler);
}

CPlayerProfileGiftsLayerAbstract*
CPlayerProfileGiftsLayerAbstract::MakeLayerWithData(storage::CPlayerPtr player,
                                                    IProfilePopupControlHandler* handler)
{
    return CPlayerProfileTabLayer::MakeTab<CPlayerProfileGiftsLayerAbstract>(player, handler);
}

CPlayerProfileGiftsLayerAbstract::CPlayerProfileGiftsLayerAbstract() : CPlayerProfileGridTabLayer("GiftsTab")
{
    QV_LOG_DEBUG("CPlayerProfileGiftsLayerAbstract()");
}

CPlayerProfileGiftsLayerAbstract::~CPlayerProfileGiftsLayerAbstract()
{
    QV_LOG_DEBUG("~CPlayerProfileGiftsLayerAbstract()");
}

bool CPlayerProfileGiftsLayerAbstract::InitWithData(storage::CPlayerPtr player,
                                                    IProfilePopupControlHandler* handler)
{
    // The tab's own layout is the only thing added here; InitTab also marks the tab button and
    // fills in the player's name.
    return InitTab(player, handler, s_strCCBPath);
}

// Asks for the list again on each entry. Nothing is shown by this call itself; rows appear once
// RefreshGiftsList is called.
void CPlayerProfileGiftsLayerAbstract::onEnter()
{
    CPlayerProfileGridTabLayer::onEnter();
    if (m_pControlHandler)
        m_pControlHandler->GetUserGiftList();
}

void CPlayerProfileGiftsLayerAbstract::RefreshGiftsList(storage::CUserGiftListPtr list, ItemMapPtr items)
{
    // Stored before ShowGrid, because reloading makes the grid ask tableCellAtIndex for rows,
    // which reads both members. A null list is stored and counted too, but the grid is not
    // reloaded for it.
    m_spGifts = list;
    m_spItems = items;
    ++m_iRefreshCount;
    if (list.isNull())
        return;
    QV_LOG_DEBUG("m_pGiftsList size: %d", static_cast<int>(list->size()));
    // An emptied list still reloads an existing grid, to no rows: the grid must never ask for a
    // row the list no longer has.
    if (list->empty() && !m_pGridView)
        return;
    ShowGrid(static_cast<int>(list->size()));
}

engine::TableViewCell* CPlayerProfileGiftsLayerAbstract::tableCellAtIndex(engine::TableView* table,
                                                                          unsigned idx)
{
    CPlayerProfileGiftsCellLayerAbstract* row = nullptr;
    // After a null list an existing grid may still ask for rows, so the index is checked against
    // the current list. Whatever fails here or below still yields a cell, just without a row in
    // it.
    if (!m_spGifts.isNull() && idx < m_spGifts->size() && s_fpCreatePlayerProfileGiftsCellLayer)
    {
        Poco::SharedPtr<storage::CUserGift> gift = (*m_spGifts)[idx];
        Poco::SharedPtr<storage::CItem> item;
        if (!gift.isNull())
        {
            const int iid = gift->GetIid();
            if (!m_spItems.isNull())
            {
                auto found = m_spItems->find(iid);
                if (found != m_spItems->end())
                    item = found->second;
            }
            if (item.isNull())
            {
                QV_LOG_DEBUG("Item Not Found in Item Map! item_id = %d", iid);
                item = new storage::CItem();
                item->SetIid(iid);
            }
            row = s_fpCreatePlayerProfileGiftsCellLayer(gift, item);
        }
    }
    return CellWith(table, row);
}

void CPlayerProfileGiftsLayerAbstract::tableCellTouched(engine::TableView*, engine::TableViewCell* cell)
{
    const int index = cell ? static_cast<int>(cell->getIdx()) : -1;
    QV_LOG_DEBUG("cell touched at index: %i", index);
    // The index comes from the cell, while the list may have been replaced since that cell was
    // filled, hence the range check.
    if (index < 0 || m_spGifts.isNull() || static_cast<size_t>(index) >= m_spGifts->size() ||
        !m_pControlHandler)
        return;
    Poco::SharedPtr<storage::CUserGift> gift = (*m_spGifts)[index];
    if (!gift.isNull())
        m_pControlHandler->GetPlayerByPid(static_cast<unsigned long long>(gift->GetFrmPid()));
}

void CPlayerProfileGiftsLayerAbstract::OnSendGiftPressed(engine::Object*)
{
    QV_LOG_DEBUG("OnSendGiftPressed");
    if (m_pControlHandler)
        m_pControlHandler->GiveGifts(m_spPlayer);
}

engine::MenuHandler CPlayerProfileGiftsLayerAbstract::onResolveMenuItemSelector(engine::Object* target,
                                                                                const char* name)
{
    // The name must match the selector written in the layout. The handler calls the virtual
    // method, so a subclass override is reached, and it captures this without keeping the layer
    // alive. Other names and targets go to the base class.
    if (target == this && std::strcmp(name, "OnSendGiftPressed") == 0)
        return [this](engine::Object* s) { OnSendGiftPressed(s); };
    return CPlayerProfileGridTabLayer::onResolveMenuItemSelector(target, name);
}

} // namespace ui
} // namespace QVTemplate
