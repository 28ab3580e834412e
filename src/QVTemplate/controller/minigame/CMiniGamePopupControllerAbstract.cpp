#include "QVTemplate/controller/minigame/CMiniGamePopupControllerAbstract.h"

namespace QVTemplate { namespace controller {

CMiniGamePopupControllerAbstract::CMiniGamePopupControllerAbstract(storage::CMiniGame::EMiniGameId id,
                                                                   std::string name)
    : m_eMiniGameId(id), m_strName(std::move(name))
{
}

bool CMiniGamePopupControllerAbstract::Run(long long popupId, engine::Scene* scene,
                                           const Poco::AutoPtr<storage::CBaseInfo>&)
{
    Poco::AutoPtr<storage::CGenericPopupInfo> info = new storage::CGenericPopupInfo();
    info->SetType(storage::CGenericPopupInfo::ePOPUPTYPE_MESSAGE);
    info->SetButtonType(storage::CGenericPopupInfo::eBUTTONTYPE_OK);
    info->SetTitle(m_strName);
    return CGenericPopupController::Run(popupId, scene, info.cast<storage::CBaseInfo>());
}

}} // namespace QVTemplate::controller
