#include "QVTemplate/controller/popup/CRatingPopupControllerAbstract.h"

namespace QVTemplate
{
namespace controller
{

bool CRatingPopupControllerAbstract::Run(long long popupId, engine::Scene* scene,
                                         const Poco::AutoPtr<storage::CBaseInfo>&)
{
    return RunMessage(popupId, scene, "Rate the game", std::string());
}

} // namespace controller
} // namespace QVTemplate
