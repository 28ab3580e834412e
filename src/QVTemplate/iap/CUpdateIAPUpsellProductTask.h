#pragma once
#include "QVTemplate/task/CBaseTask.h"

namespace QVTemplate { namespace iap {

// Fetches the upsell product ids of one type and stores them in the store manager.
class CUpdateIAPUpsellProductTask : public task::CBaseTask
{
public:
    CUpdateIAPUpsellProductTask(const long long& taskId, const Poco::SharedPtr<storage::CCoreManagerGroup>& group,
                                task::ITaskHandler* handler, int upsellType);
    ~CUpdateIAPUpsellProductTask() override;

    int Run() override;

private:
    int m_iUpsellType;
};

}} // namespace QVTemplate::iap
