#pragma once
#include <Poco/AutoPtr.h>

#include "QVTemplate/controller/CProfileControllerAbstract.h"
#include "QVTemplate/ui/base/layer/CBaseScene.h"

namespace QVTemplate
{
namespace ui
{

class CCommonMenuLayerAbstract;
class CProfileMenuLayerAbstract;
class CRewardCenterLayerAbstract;

// The reward center scene: the profile bar, the reward center page and the common menu, drawn in
// that order.
class CRewardCenterSceneAbstract : public CBaseScene
{
public:
    typedef CProfileMenuLayerAbstract* (*FpCreateProfileMenuLayer)();
    typedef CCommonMenuLayerAbstract* (*FpCreateCommonMenuLayer)();
    typedef CRewardCenterLayerAbstract* (*FpCreateRewardCenterLayer)();
    static FpCreateProfileMenuLayer s_fpCreateProfileMenuLayer;
    static FpCreateCommonMenuLayer s_fpCreateCommonMenuLayer;
    static FpCreateRewardCenterLayer s_fpCreateRewardCenterLayer;

    // A new scene under deferred release, or null.
    static engine::Scene* scene();

    CRewardCenterSceneAbstract();
    ~CRewardCenterSceneAbstract() override;

    bool Init() override;
    void UpdateUserInfo() override;

    virtual Poco::AutoPtr<controller::CProfileControllerAbstract> CreateProfileController();
    virtual CCommonMenuLayerAbstract* GetCommonMenuLayer() const { return m_pCommonMenuLayer; }
    virtual CCommonMenuLayerAbstract* GetCommonMenuLayer() { return m_pCommonMenuLayer; }
    virtual CProfileMenuLayerAbstract* CreateProfileMenuLayer();
    virtual CCommonMenuLayerAbstract* CreateCommonMenuLayer();
    virtual CRewardCenterLayerAbstract* CreateRewardCenterLayer();

    CRewardCenterLayerAbstract* GetRewardCenterLayer() const { return m_pRewardCenterLayer; }
    const Poco::AutoPtr<controller::CProfileControllerAbstract>& GetProfileController() const
    {
        return m_spProfileController;
    }

protected:
    Poco::AutoPtr<controller::CProfileControllerAbstract> m_spProfileController;
    CRewardCenterLayerAbstract* m_pRewardCenterLayer; // the scene graph owns it
    CCommonMenuLayerAbstract* m_pCommonMenuLayer;     // the scene graph owns it
};

} // namespace ui
} // namespace QVTemplate
