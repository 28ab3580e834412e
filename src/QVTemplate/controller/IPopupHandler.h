#pragma once
#include <Poco/AutoPtr.h>

#include "QVTemplate/storage/model/CBaseInfo.h"

namespace engine { class Scene; }

namespace QVTemplate { namespace controller {

// What the popup queue asks of a popup controller: show the popup with this queue id in this
// scene. True when a view is now on screen; that view reports its close to the queue.
class IPopupHandler
{
public:
    virtual ~IPopupHandler() {}
    virtual bool Run(long long popupId, engine::Scene* scene, const Poco::AutoPtr<storage::CBaseInfo>& info) = 0;
};

}} // namespace QVTemplate::controller
