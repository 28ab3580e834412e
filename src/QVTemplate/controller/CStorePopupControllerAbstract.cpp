#include "QVTemplate/controller/CStorePopupControllerAbstract.h"

namespace QVTemplate { namespace controller {

CStorePopupControllerAbstract::CStorePopupControllerAbstract(ui::CStorePopupAbstract::EStorePopupTab tab,
                                                             std::string reason)
    : m_eTab(tab), m_strReason(std::move(reason))
{
}

bool CStorePopupControllerAbstract::Run(long long popupId, engine::Scene* scene,
                                        const Poco::AutoPtr<storage::CBaseInfo>&)
{
    Poco::AutoPtr<storage::CGenericPopupInfo> info = new storage::CGenericPopupInfo();
    info->SetType(storage::CGenericPopupInfo::ePOPUPTYPE_MESSAGE);
    info->SetButtonType(storage::CGenericPopupInfo::eBUTTONTYPE_OK);
    info->SetTitle(m_eTab == ui::CStorePopupAbstract::eSTORE_TAB_GOLD ? "Store: gold" : "Store: chips");
    info->SetMessage(m_strReason);
    return CGenericPopupController::Run(popupId, scene, info.cast<storage::CBaseInfo>());
}

}} // namespace QVTemplate::controller
