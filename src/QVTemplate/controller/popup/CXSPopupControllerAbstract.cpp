#include "QVTemplate/controller/popup/CXSPopupControllerAbstract.h"

namespace QVTemplate
{
namespace controller
{

CXSPopupControllerAbstract::CXSPopupControllerAbstract(const XSECampaign& campaign) : m_campaign(campaign) {}

bool CXSPopupControllerAbstract::Run(long long popupId, engine::Scene* scene,
                                     const Poco::AutoPtr<storage::CBaseInfo>&)
{
    return RunMessage(popupId, scene, "Cross-promotion", m_campaign.camName);
}

} // namespace controller
} // namespace QVTemplate
