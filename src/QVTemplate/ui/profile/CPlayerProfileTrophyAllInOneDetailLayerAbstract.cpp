/*
 * Shows the trophies whose gamble id belongs to the group the layer was made for. Entering the
 * scene takes the trophy list from the controller, asks for the user's trophies and works out
 * which list positions belong to the group. RefreshTrophyList then stores the earned ids and shows
 * the grid, whose rows go from row index to list position to trophy. Back returns to the trophy
 * tab through the popup.
 */
#include "QVTemplate/ui/profile/CPlayerProfileTrophyAllInOneDetailLayerAbstract.h"

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/ui/profile/CPlayerProfileTrophyLayerAbstract.h"

#include <cstring>

namespace QVTemplate
{
namespace ui
{

const std::string CPlayerProfileTrophyAllInOneDetailLayerAbstract::s_strCCBPath =
    "ccb/PlayerProfileTrophyAllInOneLayer.ccbi";
// Rows are made through this pointer, so another cell class can be put in without overriding
// tableCellAtIndex. While it is null, rows carry no trophy layer.
CPlayerProfileTrophyCellLayerAbstract* (
    *CPlayerProfileTrophyAllInOneDetailLayerAbstract::s_fpCreatePlayerProfileTrophyCellLayer)(
    Poco::SharedPtr<storage::CTrophy>, bool) = &CreatePlayerProfileTrophyCellLayer;

CPlayerProfileTrophyAllInOneDetailLayerAbstract*
CreatePlayerProfileTrophyAllInOneDetailLayer(storage::CPlayerPtr player, IProfilePopupControlHandler* handler,
                                             std::vector<int> ids)
{
    return CPlayerProfileTrophyAllInOneDetailLayerAbstract::MakeLayerWithData(player, handler,
                                                                              std::move(ids));
}

CPlayerProfileTrophyAllInOneDetailLayerAbstract*
CPlayerProfileTrophyAllInOneDetailLayerAbstract::MakeLayerWithData(storage::CPlayerPtr player,
                                                                   IProfilePopupControlHandler* handler,
                                                                   std::vector<int> ids)
{
    return CPlayerProfileTabLayer::MakeTab<CPlayerProfileTrophyAllInOneDetailLayerAbstract>(player, handler,
                                                                                            std::move(ids));
}

CPlayerProfileTrophyAllInOneDetailLayerAbstract::CPlayerProfileTrophyAllInOneDetailLayerAbstract()
    : CPlayerProfileGridTabLayer("TrophyTab")
{
}

bool CPlayerProfileTrophyAllInOneDetailLayerAbstract::InitWithData(storage::CPlayerPtr player,
                                                                   IProfilePopupControlHandler* handler,
                                                                   std::vector<int> ids)
{
    // The grid is not shown here: its size depends on the trophy list, which is first read in
    // onEnter.
    if (!InitTab(player, handler, s_strCCBPath))
        return false;
    m_groupIds = std::move(ids);
    return true;
}

void CPlayerProfileTrophyAllInOneDetailLayerAbstract::FindGroupMembers()
{
    // Starting from empty makes a repeated call rebuild the positions instead of appending them a
    // second time.
    m_groupMembers.clear();
    if (m_spTrophies.isNull())
        return;
    for (size_t p = 0; p < m_spTrophies->size(); ++p)
    {
        const Poco::SharedPtr<storage::CTrophy>& trophy = (*m_spTrophies)[p];
        if (trophy.isNull())
            continue;
        // With group ids {1} and trophies of gamble ids 0, 1, 1, 2 the result is positions {1, 2}.
        // The ids should be distinct, as a trophy is added once for each id that matches it.
        for (int gamble : m_groupIds)
            if (trophy->GetGambleId() == gamble)
                m_groupMembers.push_back(static_cast<int>(p));
    }
}

void CPlayerProfileTrophyAllInOneDetailLayerAbstract::onEnter()
{
    CPlayerProfileGridTabLayer::onEnter();
    if (!m_pControlHandler)
        return;
    // The list may still be null here. FindGroupMembers then leaves no positions, and
    // RefreshTrophyList tries again.
    m_spTrophies = m_pControlHandler->GetTrophyList();
    m_pControlHandler->GetUserTrophyList();
    FindGroupMembers();
}

void CPlayerProfileTrophyAllInOneDetailLayerAbstract::RefreshTrophyList(std::vector<int> earned)
{
    m_earned = std::move(earned);
    ++m_iRefreshCount;
    // Second chance to get the list when it was not there on entering. The earned ids are already
    // stored above, so they are kept even if this fails too.
    if (m_spTrophies.isNull() && m_pControlHandler)
        m_spTrophies = m_pControlHandler->GetTrophyList();
    if (m_spTrophies.isNull())
        return;
    // Positions found earlier are reused, which holds as long as the list keeps its order.
    if (m_groupMembers.empty())
        FindGroupMembers();
    // An empty list leaves the grid as it is, while a filled list without a trophy of this group
    // shows a grid of zero rows.
    if (m_spTrophies->empty())
        return;
    ShowGrid(static_cast<int>(m_groupMembers.size()));
}

engine::TableViewCell*
CPlayerProfileTrophyAllInOneDetailLayerAbstract::tableCellAtIndex(engine::TableView* table, unsigned idx)
{
    CPlayerProfileTrophyCellLayerAbstract* row = nullptr;
    if (idx < m_groupMembers.size() && !m_spTrophies.isNull() && s_fpCreatePlayerProfileTrophyCellLayer)
    {
        const size_t position = static_cast<size_t>(m_groupMembers[idx]);
        // The position was worked out earlier, so it is checked against the list's present size
        // before use.
        Poco::SharedPtr<storage::CTrophy> trophy =
            position < m_spTrophies->size() ? (*m_spTrophies)[position] : Poco::SharedPtr<storage::CTrophy>();
        if (!trophy.isNull())
            row = s_fpCreatePlayerProfileTrophyCellLayer(trophy, IsTrophyEarned(m_earned, trophy->GetTid()));
    }
    // Row is still null when the index is out of range, the trophy is missing or the creator
    // failed; CellWith is called in those cases too.
    return CellWith(table, row);
}

void CPlayerProfileTrophyAllInOneDetailLayerAbstract::OnBackPressed(engine::Object*)
{
    QV_LOG_DEBUG("OnBackPressed");
    if (!m_pPopupHandler)
        return;
    // The popup may drop this layer while its button is still handling the press.
    retain();
    // Balances the retain above, so the layer outlives this call without being leaked.
    autorelease();
    m_pPopupHandler->SwitchToTab(ePROFILE_TAB_TROPHY);
}

engine::MenuHandler
CPlayerProfileTrophyAllInOneDetailLayerAbstract::onResolveMenuItemSelector(engine::Object* target,
                                                                           const char* name)
{
    // The back button belongs to this layout alone; the tab buttons are resolved further up the
    // class chain.
    if (target == this && std::strcmp(name, "OnBackPressed") == 0)
        return [this](engine::Object* s) { OnBackPressed(s); };
    return CPlayerProfileGridTabLayer::onResolveMenuItemSelector(target, name);
}

} // namespace ui
} // namespace QVTemplate
