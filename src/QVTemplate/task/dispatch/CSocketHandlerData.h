/*
 * Packs the arguments of one socket callback into a single counted task object so that they can
 * cross threads together. The type is fixed by the constructor, while the message, rid and error
 * can be set afterwards. There is no lock, so the setters belong before the hand-over to another
 * thread.
 */
#pragma once
#include "QVFramework/socket/IQVSocketHandler.h"
#include "QVTemplate/task/CAbstractTask.h"

#include <string>

namespace QVTemplate
{
namespace task
{

// Carries one socket callback to the render thread; never run on a worker.
class CSocketHandlerData : public CAbstractTask
{
public:
    enum ECallbackType
    {
        eMessage = 0,
        eFailure = 1,
        eOpened = 2,
        eReconnecting = 3,
        eClosed = 4,
    };

    CSocketHandlerData(ECallbackType type, const long long& rid);

    // Run and TaskCompeleted have empty effect because the object only carries data; a worker
    // given one would just get 0.
    int Run() override { return 0; }
    void TaskCompeleted(int) override {}

    virtual ECallbackType GetCallbackType() const { return m_eType; }
    virtual ECallbackType GetCallbackType() { return m_eType; }
    virtual void SetMessage(const std::string& message) { m_strMessage = message; }
    virtual const std::string& GetMessage() const { return m_strMessage; }
    virtual std::string& GetMessage() { return m_strMessage; }
    virtual void SetRid(const long long& rid) { m_llRid = rid; }
    virtual long long GetRid() const { return m_llRid; }
    virtual long long GetRid() { return m_llRid; }
    virtual void SetErrorCode(QVFramework::IQVSocketHandler::ESocketError error) { m_eError = error; }
    virtual QVFramework::IQVSocketHandler::ESocketError GetErrorCode() const { return m_eError; }
    virtual QVFramework::IQVSocketHandler::ESocketError GetErrorCode() { return m_eError; }

private:
    ECallbackType m_eType;
    std::string m_strMessage;
    long long m_llRid;
    // Starts at 0 and changes only through SetErrorCode, so 0 can also mean that nothing was set.
    QVFramework::IQVSocketHandler::ESocketError m_eError;
};

} // namespace task
} // namespace QVTemplate
