#pragma once
#include "QVTemplate/controller/CGenericPopupController.h"

#include <string>

namespace QVTemplate
{
namespace controller
{

// The sit-and-go result popup: the place and the amount won (64-bit, as chip amounts are). Until its own
// screen lands it shows a message popup naming it.
class CSitNGoResultPopupController : public CGenericPopupController
{
public:
    CSitNGoResultPopupController(int place, long long amount);
    bool Run(long long popupId, engine::Scene* scene, const Poco::AutoPtr<storage::CBaseInfo>& info) override;
    int GetPlace() const { return m_iPlace; }
    long long GetAmount() const { return m_llAmount; }

private:
    int m_iPlace;
    long long m_llAmount;
};

} // namespace controller
} // namespace QVTemplate
