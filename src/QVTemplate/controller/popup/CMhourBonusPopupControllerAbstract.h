#pragma once
#include "QVTemplate/controller/CGenericPopupController.h"
#include "QVTemplate/storage/getinfo/game/CGetInfoBaseDailyBonusList.h"
#include "QVTemplate/storage/model/user/CUserMhourBonus.h"

#include <string>

namespace QVTemplate
{
namespace controller
{

// The multi-hour bonus popup: the user's bonus state and the base table. Until its own screen lands it shows
// a message popup naming it.
class CMhourBonusPopupControllerAbstract : public CGenericPopupController
{
public:
    CMhourBonusPopupControllerAbstract(const Poco::SharedPtr<storage::CUserMhourBonus>& mhourBonus,
                                       const storage::CBonusListPtr& bonusList);
    bool Run(long long popupId, engine::Scene* scene, const Poco::AutoPtr<storage::CBaseInfo>& info) override;
    const Poco::SharedPtr<storage::CUserMhourBonus>& GetMhourBonus() const { return m_spBonus; }
    const storage::CBonusListPtr& GetBonusList() const { return m_spBonusList; }

private:
    Poco::SharedPtr<storage::CUserMhourBonus> m_spBonus;
    storage::CBonusListPtr m_spBonusList;
};

} // namespace controller
} // namespace QVTemplate
