#pragma once
#include "QVTemplate/controller/CGenericPopupController.h"

#include <string>

namespace QVTemplate
{
namespace controller
{

// The popup of a gift that reached the user while away from the lobby. Until its own screen lands it shows a
// message popup naming it.
class CGiftReceivedPopupControllerAbstract : public CGenericPopupController
{
public:
    bool Run(long long popupId, engine::Scene* scene, const Poco::AutoPtr<storage::CBaseInfo>& info) override;
};

} // namespace controller
} // namespace QVTemplate
