/*
 * Shows the static trophy list as a grid and marks the trophies the player has earned. onEnter
 * fetches the list from the control handler and then asks for the earned ids; RefreshTrophyList
 * stores those ids and opens the grid; tableCellAtIndex joins the two for each cell. They share
 * m_spTrophies and m_earned, and RefreshTrophyList opens no grid while the list is null or empty.
 */
#include "QVTemplate/ui/profile/CPlayerProfileTrophyLayerAbstract.h"

#include <algorithm>

namespace QVTemplate
{
namespace ui
{

const std::string CPlayerProfileTrophyLayerAbstract::s_strCCBPath = "ccb/PlayerProfileTrophyLayer.ccbi";
CPlayerProfileTrophyCellLayerAbstract* (
    *CPlayerProfileTrophyLayerAbstract::s_fpCreatePlayerProfileTrophyCellLayer)(
    Poco::SharedPtr<storage::CTrophy>, bool) = &CreatePlayerProfileTrophyCellLayer;

bool IsTrophyEarned(const std::vector<int>& earned, int trophyId)
{
    // A linear search, so the ids may be unsorted or repeated; with {3, 7}, id 7 gives true, and
    // an empty vector gives false.
    return std::find(earned.begin(), earned.end(), trophyId) != earned.end();
}

CPlayerProfileTrophyLayerAbstract* CreatePlayerProfileTrophyLayer(storage::CPlayerPtr player,
                                                                  IProfilePopupControlHandler* handler)
{
    return CPlayerProfileTrophyLayerAbstract::MakeLayerWithData(player, handler);
}

CPlayerProfileTrophyLayerAbstract*
CPlayerProfileTrophyLayerAbstract::MakeLayerWithData(storage::CPlayerPtr player,
                                                     IProfilePopupControlHandler* handler)
{
    return CPlayerProfileTabLayer::MakeTab<CPlayerProfileTrophyLayerAbstract>(player, handler);
}

CPlayerProfileTrophyLayerAbstract::CPlayerProfileTrophyLayerAbstract()
    : CPlayerProfileGridTabLayer("TrophyTab")
{
}

bool CPlayerProfileTrophyLayerAbstract::InitWithData(storage::CPlayerPtr player,
                                                     IProfilePopupControlHandler* handler)
{
    return InitTab(player, handler, s_strCCBPath);
}

void CPlayerProfileTrophyLayerAbstract::onEnter()
{
    CPlayerProfileGridTabLayer::onEnter();
    if (!m_pControlHandler)
        return;
    // The list must be set before the ids are requested: an answer arriving during the request
    // would find m_spTrophies null in RefreshTrophyList and show no grid.
    m_spTrophies = m_pControlHandler->GetTrophyList();
    m_pControlHandler->GetUserTrophyList();
}

void CPlayerProfileTrophyLayerAbstract::RefreshTrophyList(std::vector<int> earned)
{
    m_earned = std::move(earned);
    // Counts every call, including those that return below without a grid.
    ++m_iRefreshCount;
    if (m_spTrophies.isNull() || m_spTrophies->empty())
        return;
    // Sized by the whole list, not by the earned ids: 40 trophies with 3 earned give 40 entries.
    ShowGrid(static_cast<int>(m_spTrophies->size()));
}

engine::TableViewCell* CPlayerProfileTrophyLayerAbstract::tableCellAtIndex(engine::TableView* table,
                                                                           unsigned idx)
{
    CPlayerProfileTrophyCellLayerAbstract* row = nullptr;
    // An index past the end, a null trophy or a null hook leaves row null, and CellWith is still
    // called with it.
    if (!m_spTrophies.isNull() && idx < m_spTrophies->size() && s_fpCreatePlayerProfileTrophyCellLayer)
    {
        Poco::SharedPtr<storage::CTrophy> trophy = (*m_spTrophies)[idx];
        if (!trophy.isNull())
            row = s_fpCreatePlayerProfileTrophyCellLayer(trophy, IsTrophyEarned(m_earned, trophy->GetTid()));
    }
    return CellWith(table, row);
}

} // namespace ui
} // namespace QVTemplate
