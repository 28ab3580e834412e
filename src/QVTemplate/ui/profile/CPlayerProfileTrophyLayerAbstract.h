#pragma once
#include "QVTemplate/ui/profile/CPlayerProfileGridTabLayer.h"
#include "QVTemplate/ui/profile/CPlayerProfileTrophyCellLayerAbstract.h"

#include <string>
#include <vector>

namespace QVTemplate
{
namespace ui
{

// Tab 3 of the profile popup: every trophy of the static data in a grid, lit where the player
// earned it, in the static data's order.
class CPlayerProfileTrophyLayerAbstract : public CPlayerProfileGridTabLayer
{
public:
    static const std::string s_strCCBPath;
    static CPlayerProfileTrophyCellLayerAbstract* (*s_fpCreatePlayerProfileTrophyCellLayer)(
        Poco::SharedPtr<storage::CTrophy>, bool);

    CPlayerProfileTrophyLayerAbstract();

    static CPlayerProfileTrophyLayerAbstract* MakeLayerWithData(storage::CPlayerPtr player,
                                                                IProfilePopupControlHandler* handler);
    bool InitWithData(storage::CPlayerPtr player, IProfilePopupControlHandler* handler) override;
    void RefreshTrophyList(std::vector<int> earned);
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, unsigned idx) override;
    void onEnter() override;

    const std::vector<int>& GetEarned() const { return m_earned; }
    int GetRefreshCount() const { return m_iRefreshCount; }
    IProfilePopupControlHandler::TrophyList GetTrophies() const { return m_spTrophies; }

protected:
    IProfilePopupControlHandler::TrophyList m_spTrophies;
    std::vector<int> m_earned;

private:
    int m_iRefreshCount = 0;
};

CPlayerProfileTrophyLayerAbstract* CreatePlayerProfileTrophyLayer(storage::CPlayerPtr player,
                                                                  IProfilePopupControlHandler* handler);

// Whether the trophy id occurs in the earned ids.
bool IsTrophyEarned(const std::vector<int>& earned, int trophyId);

} // namespace ui
} // namespace QVTemplate
