#pragma once
#include "QVTemplate/controller/CProfileControllerAbstract.h"
#include "QVTemplate/controller/CSocietyControllerAbstract.h"
#include "QVTemplate/controller/IFriendViewHandler.h"
#include "QVTemplate/ui/base/layer/CBaseScene.h"

#include <Poco/AutoPtr.h>

namespace QVTemplate
{
namespace ui
{

class CCommonMenuLayerAbstract;
class CFriendListLayerAbstract;
class CProfileMenuLayerAbstract;

// The friends scene: the profile bar, the ranked friend list with its add and invite buttons and
// the common menu bar; it raises the friend request popup when requests wait.
class CSocietySceneAbstract : public CBaseScene, public controller::IFriendViewHandler
{
public:
    typedef Poco::AutoPtr<controller::CSocietyControllerAbstract> (*FpCreateSocietyController)();
    typedef Poco::AutoPtr<controller::CProfileControllerAbstract> (*FpCreateProfileController)();
    typedef CProfileMenuLayerAbstract* (*FpCreateProfileMenuLayer)();
    typedef CCommonMenuLayerAbstract* (*FpCreateCommonMenuLayer)();
    typedef CFriendListLayerAbstract* (*FpCreateFriendListLayer)();

    static FpCreateSocietyController s_fpCreateSocietyController;
    static FpCreateProfileController s_fpCreateProfileController;
    static FpCreateProfileMenuLayer s_fpCreateProfileMenuLayer;
    static FpCreateCommonMenuLayer s_fpCreateCommonMenuLayer;
    static FpCreateFriendListLayer s_fpCreateFriendListLayer;

    // A new friends scene under deferred release, or null.
    static engine::Scene* scene();
    CSocietySceneAbstract();
    ~CSocietySceneAbstract() override;
    bool Init() override;
    void UpdateUserInfo() override;

    virtual Poco::AutoPtr<controller::CSocietyControllerAbstract> GetSocietyController() const;
    virtual Poco::AutoPtr<controller::CSocietyControllerAbstract> GetSocietyController();
    void OnUpdated() override;
    void RefreshFriendList(storage::CPlayerValueListPtr list) override;
    void RefreshFriendRequestCnt() override;
    virtual CCommonMenuLayerAbstract* GetCommonMenuLayer() const { return m_pCommonMenuLayer; }
    virtual CCommonMenuLayerAbstract* GetCommonMenuLayer() { return m_pCommonMenuLayer; }
    virtual Poco::AutoPtr<controller::CSocietyControllerAbstract> CreateSocietyController();
    virtual Poco::AutoPtr<controller::CProfileControllerAbstract> CreateProfileController();
    virtual CProfileMenuLayerAbstract* CreateProfileMenuLayer();
    virtual CCommonMenuLayerAbstract* CreateCommonMenuLayer();
    virtual CFriendListLayerAbstract* CreateFriendListLayer();

    CFriendListLayerAbstract* GetFriendListLayer() const { return m_pFriendListLayer; }

private:
    CFriendListLayerAbstract* m_pFriendListLayer = nullptr; // the scene graph owns it
    CCommonMenuLayerAbstract* m_pCommonMenuLayer = nullptr; // the scene graph owns it
    Poco::AutoPtr<controller::CSocietyControllerAbstract> m_spSocietyController;
    Poco::AutoPtr<controller::CProfileControllerAbstract> m_spProfileController;
};

// The template's friends controller, the default of the scene's hook.
Poco::AutoPtr<controller::CSocietyControllerAbstract> CreateSocietyController();

} // namespace ui
} // namespace QVTemplate
