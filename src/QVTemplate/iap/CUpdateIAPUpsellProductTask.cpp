/*
 * Run asks the payment API for the upsell list of one type, posts the request and passes the list
 * found in the reply to the store manager. It returns 0 once the list is handed over and -1
 * otherwise.
 */
#include "QVTemplate/iap/CUpdateIAPUpsellProductTask.h"

#include "QVTemplate/iap/CIAPManager.h"
#include "QVTemplate/server/api/CPaymentAPI.h"
#include "QVTemplate/storage/store/CCoreManagerGroup.h"
#include "QVTemplate/storage/getinfo/catalog/CGetInfoIAPUpsellList.h"

#include <iostream>

namespace QVTemplate { namespace iap {

namespace {
const int eOP_UPDATE_IAP_UPSELL_TASK = 38;
}

CUpdateIAPUpsellProductTask::CUpdateIAPUpsellProductTask(const long long& taskId,
                                                         const Poco::SharedPtr<storage::CCoreManagerGroup>& group,
                                                         task::ITaskHandler* handler, int upsellType)
    : CBaseTask(taskId, group, eOP_UPDATE_IAP_UPSELL_TASK, handler), m_iUpsellType(upsellType)
{
}

CUpdateIAPUpsellProductTask::~CUpdateIAPUpsellProductTask() {}

int CUpdateIAPUpsellProductTask::Run()
{
    server::CQVServerCommunicatorPtr communicator = m_spCoreManagerGroup->GetPaymentAPI()->GetIAPUpsellList(0, m_iUpsellType);
    communicator->Post();
    server::CQVServerDataPtr data = communicator->GetServerData();
    // Missing data, an unsuccessful reply, a missing entry and an entry of another type all fall
    // through to the -1 below, leaving the stored list untouched.
    if (!data.isNull() && data->GetSuc())
    {
        auto found = data->GetGetInfoMap().find(storage::CGetInfoIAPUpsellList::NAME);
        if (found != data->GetGetInfoMap().end())
        {
            // The cast gives null when the entry is of a different class.
            auto query = found->second.cast<storage::CGetInfoIAPUpsellList>();
            if (!query.isNull())
            {
                // Filed under the type the reply names, not under m_iUpsellType.
                m_spCoreManagerGroup->GetIAPManager()->UpdateIAPUpsellList(query->GetType(), query->GetIAPUpsellList());
                return 0;
            }
        }
    }
    std::cout << "CUpdateIAPUpsellProductTask get list fail" << std::endl;
    return -1;
}

}} // namespace QVTemplate::iap
