#pragma once
#include "DIDoruduzorOru/common/CJsonObject.h"
#include "QVTemplate/server/CQVServerDataGetInfo.h"

namespace blackjack {
namespace server {

// Base of getinfo records whose reply is read by key binding.
class CBJAbstractInfo : public QVTemplate::server::CQVServerDataGetInfo, public DIDoruduzorOru::common::CJsonObject
{
public:
    CBJAbstractInfo() {}
    ~CBJAbstractInfo() override {}
    virtual void BindJsonAttributes() = 0;
};

} // namespace server
} // namespace blackjack
