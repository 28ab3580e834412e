#pragma once
#include "QVTemplate/server/CQVServerDataItem.h"

#include <string>

namespace QVTemplate {
namespace server {

// Base of the data queries. A query writes one member named GetName() into the request's shared
// "getinfo" object (its parameters, or an empty array) and reads the reply's getinfo[GetName()].
class CQVServerDataGetInfo : public CQVServerDataItem
{
public:
    CQVServerDataGetInfo() {}
    ~CQVServerDataGetInfo() override {}
    virtual std::string GetName() const = 0;
};

} // namespace server
} // namespace QVTemplate
