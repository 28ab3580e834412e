/*
 * Gives objects told of a communicator's outcome two callbacks that do nothing by default, and an
 * atomic count that starts at 1 for the creator.
 */
#include "QVTemplate/server/CAbstractServerCommunicatorHandler.h"

namespace QVTemplate {
namespace server {

CAbstractServerCommunicatorHandler::CAbstractServerCommunicatorHandler() : m_iRefCount(1) {}
CAbstractServerCommunicatorHandler::~CAbstractServerCommunicatorHandler() {}
void CAbstractServerCommunicatorHandler::OnReceiveResponse(CServerCommunicator* /*communicator*/) {}
void CAbstractServerCommunicatorHandler::OnFailedResponse(CServerCommunicator* /*communicator*/) {}

int CAbstractServerCommunicatorHandler::duplicate()
{
    return ++m_iRefCount;
}

int CAbstractServerCommunicatorHandler::release()
{
    // Kept in a local because the member cannot be read after the delete.
    int n = --m_iRefCount;
    if (n == 0)
        delete this;
    return n;
}

} // namespace server
} // namespace QVTemplate
