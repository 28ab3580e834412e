#pragma once
#include "QVTemplate/controller/COnlineFriendListControllerAbstract.h"
#include "QVTemplate/controller/CProfileControllerAbstract.h"
#include "QVTemplate/controller/IOnlineFriendViewHandler.h"
#include "QVTemplate/ui/base/layer/CBaseScene.h"

namespace QVTemplate
{
namespace ui
{

class CCommonMenuLayerAbstract;
class COnlineFriendListLayerAbstract;
class CProfileMenuLayerAbstract;

// The online friends scene: the friends playing at a table now, each with a join button, under
// the profile bar and over the common menu bar, whose online-friends badge it keeps.
class COnlineFriendSceneAbstract : public CBaseScene, public controller::IOnlineFriendViewHandler
{
public:
    typedef Poco::AutoPtr<controller::CProfileControllerAbstract> (*FpCreateProfileController)();
    typedef CProfileMenuLayerAbstract* (*FpCreateProfileMenuLayer)();
    typedef CCommonMenuLayerAbstract* (*FpCreateCommonMenuLayer)();
    typedef COnlineFriendListLayerAbstract* (*FpCreateOnlineFriendListLayer)();

    static FpCreateProfileController s_fpCreateProfileController;
    static FpCreateProfileMenuLayer s_fpCreateProfileMenuLayer;
    static FpCreateCommonMenuLayer s_fpCreateCommonMenuLayer;
    static FpCreateOnlineFriendListLayer s_fpCreateOnlineFriendListLayer;

    // A new scene under deferred release, or null.
    static engine::Scene* scene() { return MakeScene<COnlineFriendSceneAbstract>(); }
    ~COnlineFriendSceneAbstract() override;
    bool Init() override;
    void UpdateUserInfo() override;

    virtual Poco::AutoPtr<controller::COnlineFriendListControllerAbstract>
    GetOnlineFriendListController() const;
    virtual Poco::AutoPtr<controller::COnlineFriendListControllerAbstract> GetOnlineFriendListController();
    void OnUpdated() override;
    void RefreshOnlineFriendList(storage::CPlayerValueListPtr list) override;
    virtual CCommonMenuLayerAbstract* GetCommonMenuLayer() const { return m_pCommonMenuLayer; }
    virtual CCommonMenuLayerAbstract* GetCommonMenuLayer() { return m_pCommonMenuLayer; }
    virtual Poco::AutoPtr<controller::COnlineFriendListControllerAbstract> CreateOnlineFriendListController();
    virtual Poco::AutoPtr<controller::CProfileControllerAbstract> CreateProfileController();
    virtual CProfileMenuLayerAbstract* CreateProfileMenuLayer();
    virtual CCommonMenuLayerAbstract* CreateCommonMenuLayer();
    virtual COnlineFriendListLayerAbstract* CreateOnlineFriendListLayer();

    COnlineFriendListLayerAbstract* GetOnlineFriendListLayer() const { return m_pListLayer; }

private:
    COnlineFriendListLayerAbstract* m_pListLayer = nullptr; // the scene graph owns it
    CCommonMenuLayerAbstract* m_pCommonMenuLayer = nullptr; // the scene graph owns it
    Poco::AutoPtr<controller::COnlineFriendListControllerAbstract> m_spController;
    Poco::AutoPtr<controller::CProfileControllerAbstract> m_spProfileController;
};

} // namespace ui
} // namespace QVTemplate
