/*
 * Packs the arguments of one chat-client callback into a single counted task object so that they
 * can cross threads together. The type is chosen in the constructor, the setters add what the
 * callback brought, and the receiver can tell by GetCallbackType what to read. Nothing here locks,
 * so the fields need to be filled before the object is handed over.
 */
#pragma once
#include "QVFramework/chat/IQVChatClientHandler.h"
#include "QVTemplate/task/CAbstractTask.h"

#include <string>

namespace QVTemplate
{
namespace task
{

// Carries one chat-client callback to the render thread; never run on a worker.
class CChatClientHandleData : public CAbstractTask
{
public:
    typedef QVFramework::IQVChatClientHandler::MessageParam MessageParam;
    typedef QVFramework::IQVChatClientHandler::EQVChatClientError EQVChatClientError;

    // Numbered apart from CSocketHandlerData's enum: eReconnecting is 4 here and 3 there, so a raw
    // value must be read with its own class.
    enum ECallbackType
    {
        eMessage = 0,
        eFailure = 1,
        eLoginComplete = 2,
        eLogoutComplete = 3,
        eReconnecting = 4,
    };

    CChatClientHandleData(ECallbackType type, const long long& rid);

    int Run() override { return 0; }
    void TaskCompeleted(int) override {}

    virtual ECallbackType GetCallbackType() const { return m_eType; }
    virtual ECallbackType GetCallbackType() { return m_eType; }
    virtual void SetMessage(const std::string& message) { m_strMessage = message; }
    virtual const std::string& GetMessage() const { return m_strMessage; }
    // Gives the stored string itself, so changes made through it stay in this object.
    virtual std::string& GetMessage() { return m_strMessage; }
    virtual void SetRid(const long long& rid) { m_llRid = rid; }
    virtual long long GetRid() const { return m_llRid; }
    virtual long long GetRid() { return m_llRid; }
    virtual void SetErrorCode(EQVChatClientError error) { m_eError = error; }
    virtual EQVChatClientError GetErrorCode() const { return m_eError; }
    virtual EQVChatClientError GetErrorCode() { return m_eError; }
    virtual void SetMessageParam(const MessageParam& param) { m_messageParam = param; }
    virtual const MessageParam& GetMessageParam() const { return m_messageParam; }
    virtual MessageParam& GetMessageParam() { return m_messageParam; }

private:
    ECallbackType m_eType;
    std::string m_strMessage;
    long long m_llRid;
    // Also 0 when SetErrorCode was never called, so the value alone does not show that an error
    // was reported.
    EQVChatClientError m_eError;
    // Not named in the constructor, so it holds whatever its default construction gives until
    // SetMessageParam.
    MessageParam m_messageParam;
};

} // namespace task
} // namespace QVTemplate
