#pragma once
#include "QVTemplate/controller/CBaseController.h"
#include "QVTemplate/controller/IPopupHandler.h"

namespace QVTemplate { namespace controller {

// Base of every popup controller. Run builds the view, gives it the queue's popup id and this
// controller as listener, adds it to the scene and starts its show effect; it returns false only
// when no view could be built (nothing is on screen then, and the queue moves on).
class CBasePopupController : public CBaseController, public IPopupHandler
{
public:
    bool Run(long long popupId, engine::Scene* scene, const Poco::AutoPtr<storage::CBaseInfo>& info) override;
};

}} // namespace QVTemplate::controller
