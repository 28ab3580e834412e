#pragma once
#include "QVTemplate/controller/CGenericPopupController.h"
#include "QVApp/XSEngine/XSECampaign.h"

#include <string>

namespace QVTemplate
{
namespace controller
{

// The cross-promotion popup of one campaign. Until its own screen lands it shows a message popup naming it.
class CXSPopupControllerAbstract : public CGenericPopupController
{
public:
    explicit CXSPopupControllerAbstract(const XSECampaign& campaign);
    bool Run(long long popupId, engine::Scene* scene, const Poco::AutoPtr<storage::CBaseInfo>& info) override;
    const XSECampaign& GetCampaign() const { return m_campaign; }

private:
    XSECampaign m_campaign;
};

} // namespace controller
} // namespace QVTemplate
