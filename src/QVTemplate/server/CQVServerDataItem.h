#pragma once
#include <json/json.h>

namespace QVTemplate {
namespace server {

// One record of a game-server request: writes its part of the request, reads its part of the reply.
class CQVServerDataItem
{
public:
    CQVServerDataItem() {}
    virtual ~CQVServerDataItem() {}
    virtual void PopulateRequest(Json::Value& request) = 0;
    virtual bool ProcessResponse(Json::Value& response) = 0;
    // Called instead of ProcessResponse when an action's reply says "suc" false.
    virtual bool ProcessErrorResponse(Json::Value& response);
};

} // namespace server
} // namespace QVTemplate
