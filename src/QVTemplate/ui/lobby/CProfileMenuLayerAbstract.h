#pragma once
#include "QVTemplate/controller/IProfileViewHandler.h"
#include "QVTemplate/ui/base/TNodeBindable.h"
#include "QVTemplate/ui/base/layer/CBaseLayer.h"
#include "engine/layout/LayerLoader.h"

namespace QVTemplate
{
namespace ui
{

// The profile bar at the top of the lobby screens (the user's name, level and money). So far it
// keeps what its controller pushed; the profile screens complete it.
class CProfileMenuLayerAbstract : public CBaseLayer,
                                  public controller::IProfileViewHandler,
                                  public TNodeBindable<CProfileMenuLayerAbstract, engine::LayerLoader>
{
public:
    bool init() override { return Init(); }
    void RefreshUserInfo(storage::CUserPtr user, CPromoInfoListPtr promotions) override;
    storage::CUserPtr GetUser() const { return m_spUser; }
    int GetRefreshCount() const { return m_iRefreshCount; }

private:
    storage::CUserPtr m_spUser;
    CPromoInfoListPtr m_spPromotions;
    int m_iRefreshCount = 0;
};

CProfileMenuLayerAbstract* CreateProfileMenuLayer();

} // namespace ui
} // namespace QVTemplate
