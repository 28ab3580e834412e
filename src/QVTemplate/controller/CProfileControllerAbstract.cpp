/*
 * Hands the registered profile bar the signed-in user and then the shop promotions, both read
 * afresh from the core's managers on each update; nothing is kept here, so a change reaches the
 * bar only at the next call.
 */
#include "QVTemplate/controller/CProfileControllerAbstract.h"

#include "QVTemplate/manager/CAccountManager.h"
#include "QVTemplate/manager/CAppsManager.h"
#include "QVTemplate/manager/CCore.h"

namespace QVTemplate
{
namespace controller
{

Poco::AutoPtr<CProfileControllerAbstract> CreateProfileController()
{
    return Poco::AutoPtr<CProfileControllerAbstract>(new CProfileControllerAbstract());
}

void CProfileControllerAbstract::CallProfileMenuLayerUpdate()
{
    if (!m_pView)
        return;
    Poco::AutoPtr<manager::CCore> core = manager::CCore::GetInstance();
    m_pView->OnUpdated(core->GetAccountManager()->GetCurrentUserCopy());
    m_pView->OnShopPromoUpdated(core->GetAppsManager()->GetShopPromoInfoList());
}

} // namespace controller
} // namespace QVTemplate
