#include "QVTemplate/server/CQVServerDataItem.h"

namespace QVTemplate {
namespace server {

bool CQVServerDataItem::ProcessErrorResponse(Json::Value& /*response*/)
{
    return true;
}

} // namespace server
} // namespace QVTemplate
