#pragma once
#include "QVTemplate/storage/model/game/CSociety.h"

#include <Poco/SharedPtr.h>

#include <vector>

namespace QVTemplate
{
namespace controller
{

// What the friends list controller needs of its screen.
class ISocietyViewHandler
{
public:
    virtual ~ISocietyViewHandler() {}
    virtual void OnUpdated() = 0;
    virtual void RefreshUserList(Poco::SharedPtr<std::vector<storage::CSociety>> users) = 0;
};

} // namespace controller
} // namespace QVTemplate
