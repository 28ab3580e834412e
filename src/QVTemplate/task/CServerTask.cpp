/*
 * Runs one blocking server post and turns its outcome into a single negative-or-zero code for a
 * handler. The constructor notes the handler's registration number, Run posts and asks
 * EvalReturnCode for the verdict, and ReportServerCompleted passes code, tag, communicator and
 * reply to the message manager. A post that throws is still reported, so the handler hears about
 * failures the same way as about successes.
 */
#include "QVTemplate/task/CServerTask.h"

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/manager/CMessageManager.h"
#include "QVTemplate/server/CQVServerCommunicator.h"
#include "QVTemplate/storage/store/CCoreManagerGroup.h"
#include "QVTemplate/task/IServerHandler.h"

namespace QVTemplate {
namespace task {

using QVTemplate::server::CQVServerCommunicator;
using QVTemplate::server::CQVServerData;

namespace
{
// Gives 0 when there is no handler, group or message manager to ask. It works on the constructor's
// arguments rather than on members, so the initializer list can call it whatever the member order.
unsigned long long RegistrationOf(const Poco::SharedPtr<QVTemplate::storage::CCoreManagerGroup>& group,
                                  IServerHandler* handler)
{
    if (!handler || group.isNull() || group->GetMessageManager().isNull())
        return 0;
    return group->GetMessageManager()->GetServerHandlerRegistration(handler);
}
} // namespace

CServerTask::CServerTask(const long long& taskId, Poco::SharedPtr<QVTemplate::storage::CCoreManagerGroup> group,
                         IServerHandler* handler, Poco::AutoPtr<QVTemplate::server::CServerCommunicator> communicator)
    : CBaseTask(taskId, group), m_spCommunicator(communicator), m_pServerHandler(handler),
      m_ullServerHandlerRegistration(RegistrationOf(group, handler))
{
}

CServerTask::~CServerTask() {}

void CServerTask::ReportServerCompleted(int code, int operation,
                                        const Poco::AutoPtr<CQVServerCommunicator>& communicator,
                                        const Poco::AutoPtr<CQVServerData>& data)
{
    // Without a group or message manager the outcome is dropped silently; Run still returns its
    // code.
    if (m_spCoreManagerGroup.isNull())
        return;
    auto messages = m_spCoreManagerGroup->GetMessageManager();
    if (!messages.isNull())
        messages->OnServerCompleted(m_pServerHandler, m_ullServerHandlerRegistration, code, operation, communicator,
                                    data);
}

// Run calls this right after Post, and a subclass may override it to judge the reply differently.
// The transport result is looked at first; the reply's content counts only when that result is
// zero or below.
int CServerTask::EvalReturnCode()
{
    if (m_spCommunicator.isNull())
        return -1;
    const int jobCode = m_spCommunicator->GetOutputParam().m_iResultCode;
    if (jobCode > 0)
    {
        // Transport codes are folded into the task's own negative codes: 2 and 3 both give -5, and
        // an unlisted one such as 9 gives -19300.
        switch (jobCode)
        {
        case 1:
            return -2;
        case 2:
        case 3:
            return -5;
        case 4:
            return -19303;
        case 5:
            return -19323;
        case 6:
            return -4;
        default:
            return -19300;
        }
    }
    CQVServerCommunicator* qv = dynamic_cast<CQVServerCommunicator*>(m_spCommunicator.get());
    if (!qv || qv->GetServerData().isNull())
        return -1;
    const CQVServerData& data = *qv->GetServerData();
    // A non-empty salt marks a refusal, so it outranks the success flag tested next.
    if (!data.GetSalt().empty())
        return -1;
    if (!data.GetSuc())
        return -1;
    return 0;
}

int CServerTask::Run()
{
    // Stays at -1 until the evaluation has finished.
    int code = -1;
    try
    {
        if (!m_spCommunicator.isNull())
            m_spCommunicator->Post();
        code = EvalReturnCode();
    }
    catch (const std::exception& e)
    {
        QV_LOG_ERROR("CServerTask::Run; post threw: %s", e.what());
        // Same value as transport code 6, so a handler can't tell the two apart by the code alone.
        code = -4;
    }
    catch (...)
    {
        QV_LOG_ERROR("CServerTask::Run; post threw a non-standard exception");
        code = -4;
    }
    QV_LOG_DEBUG("CServerTask::Run eRet=%d", code);

    Poco::AutoPtr<CQVServerCommunicator> communicator;
    Poco::AutoPtr<CQVServerData> data;
    int operation = -1;
    if (!m_spCommunicator.isNull())
    {
        operation = m_spCommunicator->GetTag();
        if (CQVServerCommunicator* qv = dynamic_cast<CQVServerCommunicator*>(m_spCommunicator.get()))
        {
            // The second argument takes an extra reference. Without it this pointer and
            // m_spCommunicator would both release the same count, and the object would be
            // destroyed too early.
            communicator = Poco::AutoPtr<CQVServerCommunicator>(qv, true);
            data = qv->GetServerData();
        }
    }
    QV_LOG_DEBUG("CServerTask::Run; call m_spCoreManagerGroup->GetMessageManager()->OnServerCompleted BEGIN");
    ReportServerCompleted(code, operation, communicator, data);
    QV_LOG_DEBUG("CServerTask::Run; call m_spCoreManagerGroup->GetMessageManager()->OnServerCompleted END");
    return code;
}

} // namespace task
} // namespace QVTemplate
