#include "QVTemplate/controller/popup/CGiftReceivedPopupControllerAbstract.h"

namespace QVTemplate
{
namespace controller
{

bool CGiftReceivedPopupControllerAbstract::Run(long long popupId, engine::Scene* scene,
                                               const Poco::AutoPtr<storage::CBaseInfo>&)
{
    return RunMessage(popupId, scene, "Gift received", std::string());
}

} // namespace controller
} // namespace QVTemplate
