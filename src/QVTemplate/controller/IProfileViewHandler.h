#pragma once
#include "QVTemplate/storage/model/shop/CPromoInfo.h"
#include "QVTemplate/storage/model/user/CUser.h"

#include <Poco/SharedPtr.h>

#include <vector>

namespace QVTemplate
{
namespace controller
{

// What the profile controller needs of the profile bar.
class IProfileViewHandler
{
public:
    typedef Poco::SharedPtr<std::vector<Poco::SharedPtr<storage::CPromoInfo>>> CPromoInfoListPtr;

    virtual ~IProfileViewHandler() {}
    virtual void OnUpdated(storage::CUserPtr user) = 0;
    virtual void OnShopPromoUpdated(CPromoInfoListPtr promotions) = 0;
};

} // namespace controller
} // namespace QVTemplate
