#pragma once
#include <Poco/AutoPtr.h>

#include <atomic>

namespace QVTemplate {
namespace server {

class CServerCommunicator;

// Counted base of objects told of a communicator's outcome, on the posting thread.
class CAbstractServerCommunicatorHandler
{
public:
    CAbstractServerCommunicatorHandler();
    virtual ~CAbstractServerCommunicatorHandler();
    virtual void OnReceiveResponse(CServerCommunicator* communicator);
    virtual void OnFailedResponse(CServerCommunicator* communicator);
    virtual int duplicate();
    virtual int release();

    CAbstractServerCommunicatorHandler(const CAbstractServerCommunicatorHandler&) = delete;
    CAbstractServerCommunicatorHandler& operator=(const CAbstractServerCommunicatorHandler&) = delete;

private:
    std::atomic<int> m_iRefCount;
};

typedef Poco::AutoPtr<CAbstractServerCommunicatorHandler> CAbstractServerCommunicatorHandlerPtr;

} // namespace server
} // namespace QVTemplate
