/*
 * Starts the carrier with a newly generated task id, the given type and rid, an empty message and
 * an error code of 0.
 */
#include "blackjack/task/CBJTransactionHandleData.h"

namespace blackjack {
namespace task {

CBJTransactionHandleData::CBJTransactionHandleData(ECallbackType type, const long long& rid)
    : QVTemplate::task::CAbstractTask(QVTemplate::task::CAbstractTask::GenerateTaskId()),
      m_eType(type),
      m_llRid(rid),
      m_eError(static_cast<QVFramework::IQVSocketHandler::ESocketError>(0))
{
}

CBJTransactionHandleData::~CBJTransactionHandleData() {}

} // namespace task
} // namespace blackjack
