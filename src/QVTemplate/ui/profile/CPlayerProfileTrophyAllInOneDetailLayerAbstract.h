/*
 * Declares a trophy grid limited to a set of gamble ids. Its state builds up in steps:
 * InitWithData stores the ids, onEnter or RefreshTrophyList obtains the list and derives the
 * positions, and RefreshTrophyList adds the earned ids and sizes the grid.
 */
#pragma once
#include "QVTemplate/ui/profile/CPlayerProfileGridTabLayer.h"
#include "QVTemplate/ui/profile/CPlayerProfileTrophyCellLayerAbstract.h"

#include <string>
#include <vector>

namespace QVTemplate
{
namespace ui
{

// The trophies of one game group on an all-in-one core, lit where earned, with a way back to the
// groups.
class CPlayerProfileTrophyAllInOneDetailLayerAbstract : public CPlayerProfileGridTabLayer
{
public:
    static const std::string s_strCCBPath;
    // Static, so a replacement applies to the rows built afterwards by all layers that use this
    // class's tableCellAtIndex.
    static CPlayerProfileTrophyCellLayerAbstract* (*s_fpCreatePlayerProfileTrophyCellLayer)(
        Poco::SharedPtr<storage::CTrophy>, bool);

    CPlayerProfileTrophyAllInOneDetailLayerAbstract();

    static CPlayerProfileTrophyAllInOneDetailLayerAbstract*
    MakeLayerWithData(storage::CPlayerPtr player, IProfilePopupControlHandler* handler, std::vector<int> ids);
    using CPlayerProfileGridTabLayer::InitWithData;
    // This overload would hide the inherited two-argument form, hence the using line. A layer
    // started through that form has no group ids and so finds no trophies.
    virtual bool InitWithData(storage::CPlayerPtr player, IProfilePopupControlHandler* handler,
                              std::vector<int> ids);
    void RefreshTrophyList(std::vector<int> earned);
    void OnBackPressed(engine::Object* sender);
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, unsigned idx) override;
    void onEnter() override;
    engine::MenuHandler onResolveMenuItemSelector(engine::Object* target, const char* name) override;

    const std::vector<int>& GetEarned() const { return m_earned; }
    const std::vector<int>& GetGroupIds() const { return m_groupIds; }
    // Positions in the trophy list of the group's trophies, in list order.
    const std::vector<int>& GetGroupMembers() const { return m_groupMembers; }
    int GetRefreshCount() const { return m_iRefreshCount; }

protected:
    void FindGroupMembers();

    std::vector<int> m_groupIds;
    IProfilePopupControlHandler::TrophyList m_spTrophies;
    // Indexes into m_spTrophies, not trophy ids. They must be found again if the list or the group
    // ids change.
    std::vector<int> m_groupMembers;
    // Trophy ids, matched against GetTid; each refresh replaces the whole set.
    std::vector<int> m_earned;

private:
    // Counts each call of RefreshTrophyList, including those that return before the grid is shown.
    int m_iRefreshCount = 0;
};

CPlayerProfileTrophyAllInOneDetailLayerAbstract*
CreatePlayerProfileTrophyAllInOneDetailLayer(storage::CPlayerPtr player, IProfilePopupControlHandler* handler,
                                             std::vector<int> ids);

} // namespace ui
} // namespace QVTemplate
