#pragma once
#include <Poco/AutoPtr.h>

#include "QVTemplate/ui/base/layer/CBaseScene.h"

namespace QVTemplate { namespace controller { class CSocietyControllerAbstract; } }

namespace QVTemplate { namespace ui {

// The friends scene. So far a bare scene holding its controller; the friends screens fill it.
class CSocietySceneAbstract : public CBaseScene
{
public:
    // A new friends scene under deferred release, or null.
    static engine::Scene* scene();

    CSocietySceneAbstract();
    ~CSocietySceneAbstract() override;

    bool Init() override;
    virtual Poco::AutoPtr<controller::CSocietyControllerAbstract> GetSocietyController() const;
    virtual Poco::AutoPtr<controller::CSocietyControllerAbstract> GetSocietyController();

private:
    Poco::AutoPtr<controller::CSocietyControllerAbstract> m_spSocietyController;
};

}} // namespace QVTemplate::ui
