#include "QVTemplate/controller/popup/CSitNGoResultPopupController.h"

namespace QVTemplate
{
namespace controller
{

CSitNGoResultPopupController::CSitNGoResultPopupController(int place, long long amount)
    : m_iPlace(place), m_llAmount(amount)
{
}

bool CSitNGoResultPopupController::Run(long long popupId, engine::Scene* scene,
                                       const Poco::AutoPtr<storage::CBaseInfo>&)
{
    return RunMessage(popupId, scene, "Sit and go",
                      "Place " + std::to_string(m_iPlace) + ": " + std::to_string(m_llAmount));
}

} // namespace controller
} // namespace QVTemplate
