/*
 * Packs the type, text, rid and error code of one socket callback into a task object, so that they
 * can be handed over together. The constructor fixes the type and rid, and the setters add the
 * message or error afterwards. The reader switches on the type and fetches the rest through the
 * getters.
 */
#pragma once

#include "QVFramework/socket/IQVSocketHandler.h"
#include "QVTemplate/task/CAbstractTask.h"

#include <string>

namespace blackjack {
namespace task {

// Carries one table-socket callback to the render thread; never run.
class CBJTransactionHandleData : public QVTemplate::task::CAbstractTask
{
public:
    enum ECallbackType
    {
        eMessageReceived = 0,
        eFailWithError = 1,
        eConnectDidOpen = 2,
        eConnectDidClose = 3,
        eReconnecting = 4,
    };

    CBJTransactionHandleData(ECallbackType type, const long long& rid);
    ~CBJTransactionHandleData() override;

    int Run() override { return 0; }
    void TaskCompeleted(int) override {}

    virtual ECallbackType GetCallbackType() const { return m_eType; }
    virtual ECallbackType GetCallbackType() { return m_eType; }
    // Copies the text, so the caller's string may change or go away after the call.
    virtual void SetMessage(const std::string& message) { m_strMessage = message; }
    virtual const std::string& GetMessage() const { return m_strMessage; }
    // Refers to the carrier's own string: writing through it changes the message, and it is valid
    // only while the carrier lives.
    virtual std::string& GetMessage() { return m_strMessage; }
    virtual void SetRid(const long long& rid) { m_llRid = rid; }
    virtual const long long& GetRid() const { return m_llRid; }
    virtual long long& GetRid() { return m_llRid; }
    virtual void SetErrorCode(const QVFramework::IQVSocketHandler::ESocketError& error) { m_eError = error; }
    virtual const QVFramework::IQVSocketHandler::ESocketError& GetErrorCode() const { return m_eError; }
    virtual QVFramework::IQVSocketHandler::ESocketError& GetErrorCode() { return m_eError; }

private:
    ECallbackType m_eType;
    std::string m_strMessage;
    long long m_llRid;
    QVFramework::IQVSocketHandler::ESocketError m_eError;
};

} // namespace task
} // namespace blackjack
