#pragma once
#include <Poco/AutoPtr.h>

#include "QVTemplate/storage/model/popup/CFbRequestDataList.h"

namespace QVTemplate { namespace controller {

// What the Facebook gifts controller tells its scene.
class IFbSendRecGiftsViewHandler
{
public:
    virtual ~IFbSendRecGiftsViewHandler() {}
    virtual void OnUpdated() = 0;
    // The current request list; null before the first fetch.
    virtual void RefreshFbRequestList(Poco::AutoPtr<storage::CFbRequestDataList> list) = 0;
};

}} // namespace QVTemplate::controller
