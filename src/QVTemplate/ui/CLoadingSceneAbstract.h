#pragma once
#include <Poco/AutoPtr.h>

#include "QVTemplate/controller/startup/IStartupViewHandler.h"
#include "QVTemplate/ui/base/layer/CBaseScene.h"

namespace QVTemplate { namespace controller { class CStartupControllerAbstract; } }

namespace QVTemplate { namespace ui {

class CLoadingLayerAbstract;

// The start-up scene: the first screen, and the one a forced restart returns to. It owns the
// start-up controller and shows the start-up layer, which waits and then offers the log-in
// choice when the controller asks for it.
class CLoadingSceneAbstract : public CBaseScene, public controller::IStartupViewHandler
{
public:
    typedef Poco::AutoPtr<controller::CStartupControllerAbstract> (*FpCreateStartupController)();
    typedef CLoadingLayerAbstract* (*FpCreateLoadingLayer)();
    static FpCreateStartupController s_fpCreateStartupController;
    static FpCreateLoadingLayer s_fpCreateLoadingLayer;

    // A new start-up scene under deferred release, or null.
    static engine::Scene* scene();

    CLoadingSceneAbstract();
    ~CLoadingSceneAbstract() override;

    bool Init() override;
    virtual Poco::AutoPtr<controller::CStartupControllerAbstract> GetStartupController() const;
    virtual Poco::AutoPtr<controller::CStartupControllerAbstract> GetStartupController();
    void GotoLogin(bool isNew, long long incentive) override;
    virtual Poco::AutoPtr<controller::CStartupControllerAbstract> CreateStartupController();
    virtual CLoadingLayerAbstract* CreateLoadingLayer();

    CLoadingLayerAbstract* GetLoadingLayerAbstract() const { return m_pStartupLayer; }

private:
    Poco::AutoPtr<controller::CStartupControllerAbstract> m_spStartupController;
    CLoadingLayerAbstract* m_pStartupLayer; // the scene graph owns it
};

// A new start-up scene under deferred release, or null.
engine::Scene* CreateLoadingScene();

}} // namespace QVTemplate::ui
