#pragma once
#include "QVTemplate/ui/profile/CPlayerProfileTabLayer.h"
#include <vector>
namespace QVTemplate
{
namespace ui
{

// The trophies of one group on an all-in-one core. This body keeps what the popup and the controller hand it
// and asks for its data on entering the stage; its layout and cells are still to come.
class CPlayerProfileTrophyAllInOneDetailLayerAbstract : public CPlayerProfileTabLayer
{
public:
    using CPlayerProfileTabLayer::InitWithData;
    virtual bool InitWithData(storage::CPlayerPtr player, IProfilePopupControlHandler* handler,
                              std::vector<int> ids);
    void onEnter() override;
    virtual void RefreshTrophyList(std::vector<int> earned)
    {
        m_earned = std::move(earned);
        ++m_iRefreshCount;
    }
    const std::vector<int>& GetEarned() const { return m_earned; }
    const std::vector<int>& GetGroupIds() const { return m_groupIds; }
    int GetRefreshCount() const { return m_iRefreshCount; }

protected:
    std::vector<int> m_earned;
    std::vector<int> m_groupIds;
    int m_iRefreshCount = 0;
};

CPlayerProfileTrophyAllInOneDetailLayerAbstract*
CreatePlayerProfileTrophyAllInOneDetailLayer(storage::CPlayerPtr player, IProfilePopupControlHandler* handler,
                                             std::vector<int> ids);

} // namespace ui
} // namespace QVTemplate
