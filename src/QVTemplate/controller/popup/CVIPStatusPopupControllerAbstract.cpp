#include "QVTemplate/controller/popup/CVIPStatusPopupControllerAbstract.h"

namespace QVTemplate
{
namespace controller
{

bool CVIPStatusPopupControllerAbstract::Run(long long popupId, engine::Scene* scene,
                                            const Poco::AutoPtr<storage::CBaseInfo>&)
{
    return RunMessage(popupId, scene, "VIP status", std::string());
}

} // namespace controller
} // namespace QVTemplate
