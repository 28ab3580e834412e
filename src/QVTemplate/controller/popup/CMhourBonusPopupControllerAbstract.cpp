#include "QVTemplate/controller/popup/CMhourBonusPopupControllerAbstract.h"

namespace QVTemplate
{
namespace controller
{

CMhourBonusPopupControllerAbstract::CMhourBonusPopupControllerAbstract(
    const Poco::SharedPtr<storage::CUserMhourBonus>& mhourBonus, const storage::CBonusListPtr& bonusList)
    : m_spBonus(mhourBonus), m_spBonusList(bonusList)
{
}

bool CMhourBonusPopupControllerAbstract::Run(long long popupId, engine::Scene* scene,
                                             const Poco::AutoPtr<storage::CBaseInfo>&)
{
    return RunMessage(popupId, scene, "Multi-hour bonus", std::string());
}

} // namespace controller
} // namespace QVTemplate
