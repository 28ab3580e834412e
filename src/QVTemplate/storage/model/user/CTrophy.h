#pragma once
#include <string>
#include <Poco/SharedPtr.h>
#include "QVTemplate/storage/model/bonus/CMultiHourReward.h"

namespace QVTemplate { namespace storage {

// One trophy definition; it always holds a reward record, filled in place by its readers.
class CTrophy
{
public:
    virtual ~CTrophy() = default;
    QV_RECORD_FIELD(int, Tid, 0)
    QV_RECORD_FIELD(int, GambleId, 0)
    QV_RECORD_FIELD(std::string, Name)
    QV_RECORD_FIELD(std::string, Desc)
    QV_RECORD_FIELD(int, Order, 0)
    QV_RECORD_FIELD(Poco::SharedPtr<CMultiHourReward>, MHourReward, new CMultiHourReward)
};

}} // namespace QVTemplate::storage
