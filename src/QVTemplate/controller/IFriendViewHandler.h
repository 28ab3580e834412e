#pragma once
#include "QVTemplate/storage/getinfo/user/CGetInfoUserFriendList.h"

namespace QVTemplate
{
namespace controller
{

// What the friends screen's controller tells its scene.
class IFriendViewHandler
{
public:
    virtual ~IFriendViewHandler() {}
    virtual void OnUpdated() = 0;
    virtual void RefreshFriendList(storage::CPlayerValueListPtr list) = 0;
    virtual void RefreshFriendRequestCnt() = 0;
};

} // namespace controller
} // namespace QVTemplate
