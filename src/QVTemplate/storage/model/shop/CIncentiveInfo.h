#pragma once
#include <Poco/SharedPtr.h>
#include "QVTemplate/storage/model/bonus/CReward.h"

namespace QVTemplate { namespace storage {

// An incentive offer; its reward stays empty until a reply sets one.
class CIncentiveInfo
{
public:
    virtual ~CIncentiveInfo() = default;
    QV_RECORD_FIELD(Poco::SharedPtr<CReward>, Reward)
};

}} // namespace QVTemplate::storage
