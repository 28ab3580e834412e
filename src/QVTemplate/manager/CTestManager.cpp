#include "QVTemplate/manager/CTestManager.h"

#include <iostream>

#include "QVFramework/QVLoggerUtil.h"
#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/manager/CMessageManager.h"
#include "QVTemplate/server/CPaymentAPI.h"
#include "QVTemplate/server/CQVServerCommunicator.h"
#include "QVTemplate/task/CAbstractTask.h"
#include "QVTemplate/task/CTaskManager.h"
#include "QVTemplate/task/CTestTask.h"

namespace QVTemplate
{
namespace manager
{

CTestManager::CTestManager() : m_iCount(1), m_pSocketHandler(nullptr) {}

CTestManager::~CTestManager()
{
    std::cout << "~CTestManager" << std::endl;
}

int CTestManager::duplicate()
{
    const int count = ++m_iCount;
    QV_LOG(QVFramework::IQVLogger::LOG_LEVEL_TRACE, "CTestManager::duplicate : cnt %d", count);
    return count;
}

int CTestManager::release()
{
    const int count = --m_iCount;
    QV_LOG(QVFramework::IQVLogger::LOG_LEVEL_TRACE, "CTestManager::release : cnt %d", count);
    if (count == 0)
    {
        QV_LOG(QVFramework::IQVLogger::LOG_LEVEL_TRACE, "CTestManager::release : Delete");
        delete this;
    }
    return count;
}

void CTestManager::Request(int operation, IManagerHandler* handler)
{
    Poco::AutoPtr<CCore> core = CCore::GetInstance();
    server::CResponseHandlerPtr self(this, true);
    server::CQVServerCommunicatorPtr request =
        core->GetPaymentAPI()->GetIAPProductList(operation, true, self, handler);
    // The reply, if the request is ever posted, gives this reference back.
    duplicate();
}

void CTestManager::GetIAPList(IManagerHandler* handler)
{
    Request(6, handler);
}

void CTestManager::JoinTable(IManagerHandler* handler)
{
    Request(0, handler);
}

void CTestManager::AddTestTask(IManagerHandler*)
{
    Poco::AutoPtr<CCore> core = CCore::GetInstance();
    task::CAbstractTaskPtr t(
        new task::CTestTask(task::CAbstractTask::GenerateTaskId(), core->GetCoreManagerGroup()));
    core->GetTaskManager()->AddTask(t);
}

void CTestManager::RegisterSocketHandler(IManagerHandler* handler)
{
    m_pSocketHandler = handler;
}

void CTestManager::UnRegisterSocketHandler(IManagerHandler* handler)
{
    if (m_pSocketHandler == handler)
        m_pSocketHandler = nullptr;
}

void CTestManager::OnReceiveResponse(server::CServerCommunicator* communicator)
{
    const int tag = communicator ? communicator->GetTag() : -1;
    std::cout << "CTestManager::OnReceiveResponse. tag = " << tag << std::endl;
    if (tag == 6)
    {
        server::CQVServerCommunicator* qv = dynamic_cast<server::CQVServerCommunicator*>(communicator);
        Poco::AutoPtr<CCore> core = CCore::GetExisting();
        if (qv && core)
        {
            Poco::AutoPtr<storage::CAbstractManagerData> data(qv->GetServerData().get(), true);
            core->GetMessageManager()->OnActionCompleted(qv->GetManagerHandler(), 0, -1, data);
        }
    }
    release();
}

void CTestManager::OnConnectDidOpen()
{
    std::cout << "CTestManager::OnConnectDidOpen" << std::endl;
    Poco::AutoPtr<CCore> core = CCore::GetExisting();
    if (m_pSocketHandler && core)
        core->GetMessageManager()->OnActionCompleted(m_pSocketHandler, 0, -1,
                                                     Poco::AutoPtr<storage::CAbstractManagerData>());
    release();
}

void CTestManager::OnReceiveMessage(Json::Value&)
{
    std::cout << "CTestManager::OnReceiveMessage" << std::endl;
}
void CTestManager::OnReceiveInvalidMessage()
{
    std::cout << "CTestManager::OnReceiveMessage" << std::endl;
}
void CTestManager::OnFailWithError()
{
    std::cout << "CTestManager::OnReceiveMessage" << std::endl;
}
void CTestManager::OnCloseWithCode()
{
    std::cout << "CTestManager::OnReceiveMessage" << std::endl;
}

} // namespace manager
} // namespace QVTemplate
