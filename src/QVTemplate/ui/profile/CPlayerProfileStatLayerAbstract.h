#pragma once
#include "QVTemplate/ui/profile/CPlayerProfileTabLayer.h"
#include "QVTemplate/storage/model/user/CGameUserStat.h"
#include "QVTemplate/storage/model/user/CGeneralStat.h"
#include <vector>
namespace QVTemplate
{
namespace ui
{

// Tab 2 of the profile popup: the player's statistics. This body keeps what the popup and the controller hand
// it and asks for its data on entering the stage; its layout and cells are still to come.
class CPlayerProfileStatLayerAbstract : public CPlayerProfileTabLayer
{
public:
    void onEnter() override;
    virtual void RefreshStatList(storage::CGeneralStat /*general*/,
                                 Poco::SharedPtr<storage::CGameUserStat> stat)
    {
        m_spStat = stat;
        ++m_iRefreshCount;
    }
    // The form with one record per game, for an all-in-one core.
    virtual void RefreshStatList(storage::CGeneralStat /*general*/,
                                 const std::vector<Poco::SharedPtr<storage::CGameUserStat>>& stats)
    {
        m_stats = stats;
        ++m_iListRefreshCount;
    }
    Poco::SharedPtr<storage::CGameUserStat> GetLastStat() const { return m_spStat; }
    int GetRefreshCount() const { return m_iRefreshCount; }
    int GetListRefreshCount() const { return m_iListRefreshCount; }

private:
    Poco::SharedPtr<storage::CGameUserStat> m_spStat;
    std::vector<Poco::SharedPtr<storage::CGameUserStat>> m_stats;
    int m_iRefreshCount = 0;
    int m_iListRefreshCount = 0;
};

CPlayerProfileStatLayerAbstract* CreatePlayerProfileStatLayer(storage::CPlayerPtr player,
                                                              IProfilePopupControlHandler* handler);

} // namespace ui
} // namespace QVTemplate
