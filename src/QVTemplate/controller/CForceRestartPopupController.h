#pragma once
#include "QVTemplate/controller/CGenericPopupController.h"

namespace engine { class Scene; }

namespace QVTemplate { namespace controller {

// Its button, whatever it is, starts the game again at a new start-up scene; the scene change
// takes the popup away.
class CForceRestartPopupController : public CGenericPopupController
{
public:
    typedef engine::Scene* (*FpCreateScene)();
    static FpCreateScene s_fpCStartupScene;

    void OnButtonPressed(engine::Object* sender, unsigned int tag) override;
};

}} // namespace QVTemplate::controller
