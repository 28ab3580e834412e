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
    return RunMessage(popupId, scene, m_eTab == ui::CStorePopupAbstract::eSTORE_TAB_GOLD ? "Store: gold" : "Store: chips",
                      m_strReason);
}

}} // namespace QVTemplate::controller
