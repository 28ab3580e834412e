/*
 * Builds the carrier for a socket callback with an id from GenerateTaskId and error value 0.
 */
#include "QVTemplate/task/dispatch/CSocketHandlerData.h"

namespace QVTemplate
{
namespace task
{

CSocketHandlerData::CSocketHandlerData(ECallbackType type, const long long& rid)
    : CAbstractTask(GenerateTaskId()), m_eType(type), m_llRid(rid),
      m_eError(static_cast<QVFramework::IQVSocketHandler::ESocketError>(0))
{
}

} // namespace task
} // namespace QVTemplate
