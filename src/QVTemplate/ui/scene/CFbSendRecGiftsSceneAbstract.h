#pragma once
#include <Poco/AutoPtr.h>

#include "QVTemplate/controller/gift/IFbSendRecGiftsViewHandler.h"
#include "QVTemplate/ui/base/layer/CBaseScene.h"

namespace QVTemplate { namespace controller {
class CFbSendRecGiftsControllerAbstract;
class CProfileControllerAbstract;
}} // namespace QVTemplate::controller

namespace QVTemplate { namespace ui {

class CCommonMenuLayerAbstract;
class CFbSendRecGiftsLayerAbstract;
class CProfileMenuLayerAbstract;

// The Facebook gifts scene: the profile bar, the list of gift requests received with its
// buttons, and the common menu bar with its gift button off. Every part comes through a hook.
class CFbSendRecGiftsSceneAbstract : public CBaseScene, public controller::IFbSendRecGiftsViewHandler
{
public:
    typedef Poco::AutoPtr<controller::CProfileControllerAbstract> (*FpCreateProfileController)();
    typedef CProfileMenuLayerAbstract* (*FpCreateProfileMenuLayer)();
    typedef CCommonMenuLayerAbstract* (*FpCreateCommonMenuLayer)();
    typedef CFbSendRecGiftsLayerAbstract* (*FpCreateFbSendRecGiftsLayer)();

    static FpCreateProfileController s_fpCreateProfileController;
    static FpCreateProfileMenuLayer s_fpCreateProfileMenuLayer;
    static FpCreateCommonMenuLayer s_fpCreateCommonMenuLayer;
    static FpCreateFbSendRecGiftsLayer s_fpCreateFbSendRecGiftsLayer;

    // A new scene under deferred release, or null.
    static engine::Scene* scene();

    CFbSendRecGiftsSceneAbstract();
    ~CFbSendRecGiftsSceneAbstract() override;

    bool Init() override;
    void UpdateUserInfo() override;

    virtual Poco::AutoPtr<controller::CFbSendRecGiftsControllerAbstract> GetFbSendRecGiftsController() const;
    virtual Poco::AutoPtr<controller::CFbSendRecGiftsControllerAbstract> GetFbSendRecGiftsController();
    void OnUpdated() override;
    void RefreshFbRequestList(Poco::AutoPtr<storage::CFbRequestDataList> list) override;
    virtual CCommonMenuLayerAbstract* GetCommonMenuLayer() const;
    virtual CCommonMenuLayerAbstract* GetCommonMenuLayer();
    virtual Poco::AutoPtr<controller::CFbSendRecGiftsControllerAbstract> CreateFbSendRecGiftsController();
    virtual Poco::AutoPtr<controller::CProfileControllerAbstract> CreateProfileController();
    virtual CProfileMenuLayerAbstract* CreateProfileMenuLayer();
    virtual CCommonMenuLayerAbstract* CreateCommonMenuLayer();
    virtual CFbSendRecGiftsLayerAbstract* CreateFbSendRecGiftsLayer();

    CFbSendRecGiftsLayerAbstract* GetFbSendRecGiftsLayer() const { return m_pFbSendRecGiftsLayer; }
    CProfileMenuLayerAbstract* GetProfileMenuLayer() const { return m_pProfileMenuLayer; }
    Poco::AutoPtr<controller::CProfileControllerAbstract> GetProfileController() const;

protected:
    Poco::AutoPtr<controller::CFbSendRecGiftsControllerAbstract> m_spController;
    Poco::AutoPtr<controller::CProfileControllerAbstract> m_spProfileController;
    CProfileMenuLayerAbstract* m_pProfileMenuLayer;       // child of the scene
    CFbSendRecGiftsLayerAbstract* m_pFbSendRecGiftsLayer; // child of the scene
    CCommonMenuLayerAbstract* m_pCommonMenuLayer;         // child of the scene
};

}} // namespace QVTemplate::ui
