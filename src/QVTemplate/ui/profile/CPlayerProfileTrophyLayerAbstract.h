#pragma once
#include "QVTemplate/ui/profile/CPlayerProfileTabLayer.h"
#include <vector>
namespace QVTemplate
{
namespace ui
{

// Tab 3 of the profile popup: the trophies, lit where earned. This body keeps what the popup and the
// controller hand it and asks for its data on entering the stage; its layout and cells are still to come.
class CPlayerProfileTrophyLayerAbstract : public CPlayerProfileTabLayer
{
public:
    void onEnter() override;
    virtual void RefreshTrophyList(std::vector<int> earned)
    {
        m_earned = std::move(earned);
        ++m_iRefreshCount;
    }
    const std::vector<int>& GetEarned() const { return m_earned; }
    int GetRefreshCount() const { return m_iRefreshCount; }
    IProfilePopupControlHandler::TrophyList GetTrophies() const { return m_spTrophies; }

protected:
    std::vector<int> m_earned;
    int m_iRefreshCount = 0;
    IProfilePopupControlHandler::TrophyList m_spTrophies;
};

CPlayerProfileTrophyLayerAbstract* CreatePlayerProfileTrophyLayer(storage::CPlayerPtr player,
                                                                  IProfilePopupControlHandler* handler);

} // namespace ui
} // namespace QVTemplate
