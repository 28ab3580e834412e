#pragma once
#include "QVTemplate/storage/getinfo/user/CGetInfoUserFriendList.h"

namespace QVTemplate
{
namespace controller
{

// What the online friends screen's controller tells its scene.
class IOnlineFriendViewHandler
{
public:
    virtual ~IOnlineFriendViewHandler() {}
    virtual void OnUpdated() = 0;
    virtual void RefreshOnlineFriendList(storage::CPlayerValueListPtr list) = 0;
};

} // namespace controller
} // namespace QVTemplate
