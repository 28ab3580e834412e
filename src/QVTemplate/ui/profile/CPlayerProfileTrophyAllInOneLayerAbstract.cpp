/*
 * Shows a fixed grid of game groups and opens the trophies of the one touched. The pictures and
 * titles are known in advance, so InitWithData fills both lists and shows the grid at once, with
 * no later refresh. The row index ties everything together: it selects the picture and title, and
 * on touch it goes to the popup as the gamble id.
 */
#include "QVTemplate/ui/profile/CPlayerProfileTrophyAllInOneLayerAbstract.h"

#include "QVFramework/logging/QVLoggerUtil.h"
#include "app/Config.h"
#include "engine/ui/TableViewCell.h"

namespace QVTemplate
{
namespace ui
{

namespace
{
// A group's index is the gamble id whose trophies it lists.
const char* const kGroupTitles[] = {"Overall", "Hold'em Table", "Blackjack", "Slot Machine"};
// Runs parallel to kGroupTitles, so entries must be added or moved in both. The leading slash
// joins each path to the common image folder, which is added in InitWithData.
const char* const kGroupPictures[] = {
    "/popup/8ci_Profile_Trophy/Overall.png", "/popup/8ci_Profile_Trophy/Hold_em_table.png",
    "/popup/8ci_Profile_Trophy/Black_Jack.png", "/popup/8ci_Profile_Trophy/slot_machine.png"};
// Must match the length of both tables: a larger count gives rows without a picture and title, a
// smaller one hides the last groups.
const int kGroupCount = 4;
} // namespace

const std::string CPlayerProfileTrophyAllInOneLayerAbstract::s_strCCBPath =
    "ccb/PlayerProfileTrophyLayer.ccbi";
// The arguments are the picture and then the title. Both are strings, so the compiler does not
// catch a swap.
CPlayerProfileTrophyAllInOneLayerCellAbstract* (
    *CPlayerProfileTrophyAllInOneLayerAbstract::s_fpCreatePlayerProfileTrophyAllInOneCellLayer)(
    const std::string&, const std::string&) = &CreatePlayerProfileTrophyAllInOneLayerCellLayer;

CPlayerProfileTrophyAllInOneLayerAbstract*
CreatePlayerProfileTrophyAllInOneLayer(storage::CPlayerPtr player, IProfilePopupControlHandler* handler)
{
    return CPlayerProfileTrophyAllInOneLayerAbstract::MakeLayerWithData(player, handler);
}

CPlayerProfileTrophyAllInOneLayerAbstract*
CPlayerProfileTrophyAllInOneLayerAbstract::MakeLayerWithData(storage::CPlayerPtr player,
                                                             IProfilePopupControlHandler* handler)
{
    return CPlayerProfileTabLayer::MakeTab<CPlayerProfileTrophyAllInOneLayerAbstract>(player, handler);
}

CPlayerProfileTrophyAllInOneLayerAbstract::CPlayerProfileTrophyAllInOneLayerAbstract()
    : CPlayerProfileGridTabLayer("TrophyTab")
{
}

bool CPlayerProfileTrophyAllInOneLayerAbstract::InitWithData(storage::CPlayerPtr player,
                                                             IProfilePopupControlHandler* handler)
{
    if (!InitTab(player, handler, s_strCCBPath))
        return false;
    // Filled only while empty, so a subclass can put in its own pictures before calling this. The
    // titles below are handled the same way, independently of the pictures.
    if (m_pictures.empty())
        for (const char* picture : kGroupPictures)
            m_pictures.push_back("media/" + Config::s_strCommonImgFolderName + picture);
    if (m_titles.empty())
        m_titles.assign(std::begin(kGroupTitles), std::end(kGroupTitles));
    // Comes after the lists are filled, because tableCellAtIndex reads them for the rows.
    ShowGrid(kGroupCount);
    return true;
}

engine::TableViewCell* CPlayerProfileTrophyAllInOneLayerAbstract::tableCellAtIndex(engine::TableView* table,
                                                                                   unsigned idx)
{
    QV_LOG_DEBUG("cell iIdx at index: %i", static_cast<int>(idx));
    CPlayerProfileTrophyAllInOneLayerCellAbstract* cell = nullptr;
    // A row beyond either list keeps a null cell, so lists of unequal length are not read out of
    // range.
    if (idx < m_pictures.size() && idx < m_titles.size() && s_fpCreatePlayerProfileTrophyAllInOneCellLayer)
        cell = s_fpCreatePlayerProfileTrophyAllInOneCellLayer(m_pictures[idx], m_titles[idx]);
    return CellWith(table, cell);
}

void CPlayerProfileTrophyAllInOneLayerAbstract::tableCellTouched(engine::TableView*,
                                                                 engine::TableViewCell* cell)
{
    if (!cell || !m_pPopupHandler)
        return;
    // The popup removes this layer, whose grid is still handling the touch: it lives to the end
    // of the frame.
    retain();
    autorelease();
    // Touching row 2, "Blackjack", passes {2}, which selects trophies with gamble id 2. The row
    // order is therefore part of the meaning and cannot be changed for looks alone.
    m_pPopupHandler->createTrophyLayerByID(std::vector<int>{static_cast<int>(cell->getIdx())});
}

} // namespace ui
} // namespace QVTemplate
