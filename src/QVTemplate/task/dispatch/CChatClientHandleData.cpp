/*
 * Builds the carrier for a chat callback with an id from GenerateTaskId and error value 0.
 */
#include "QVTemplate/task/dispatch/CChatClientHandleData.h"

namespace QVTemplate
{
namespace task
{

CChatClientHandleData::CChatClientHandleData(ECallbackType type, const long long& rid)
    : CAbstractTask(GenerateTaskId()), m_eType(type), m_llRid(rid), m_eError(static_cast<EQVChatClientError>(0))
{
}

} // namespace task
} // namespace QVTemplate
