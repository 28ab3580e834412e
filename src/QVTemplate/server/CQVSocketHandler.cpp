/*
 * Turns the text of a socket message into a Json::Value and hands it to the derived class, or
 * passes on the raw text when parsing fails. It also keeps the reference count that Poco::AutoPtr
 * drives through duplicate and release. The reconnect and close events are only printed here; a
 * derived class overrides them to react.
 */
#include "QVTemplate/server/CQVSocketHandler.h"

#include "QVFramework/logging/QVLoggerUtil.h"

#include <json/reader.h>

#include <cstdio>
#include <memory>

namespace QVTemplate
{
namespace server
{

namespace
{
// Level-8 reference-count lines, skipped when no logger is set.
template <class... A> void Trace(const char* format, A... args)
{
    if (QVFramework::IQVLogger* logger =
            QVFramework::Singleton<QVFramework::QVLoggerUtil>::Instance()->GetQVLogger(8))
        logger->Log(8, format, args...);
}
} // namespace

CQVSocketHandler::CQVSocketHandler() : m_refCount(1) {}

CQVSocketHandler::~CQVSocketHandler() {}

void CQVSocketHandler::OnReceiveMessage(const std::string& text, const long long& rid)
{
    Json::Value value;
    bool parsed = false;
    std::string errors;
    // Only the parse is guarded. JsonCpp returns false on a syntax error but throws when nesting
    // exceeds its stack limit, so both outcomes must lead to OnReceiveInvalidMessage. Exceptions
    // from the derived class's own handling pass through to the caller.
    try
    {
        // One reader per thread, reused across messages (a parse starts from a clean reader state).
        thread_local const std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
        parsed = reader->parse(text.data(), text.data() + text.size(), &value, &errors);
    }
    catch (const std::exception& e)
    {
        // The text is the peer's data: only its size is traced.
        std::printf("CQVSocketHandler rid=%lld: parse threw (%s), %zu bytes\n", rid, e.what(), text.size());
        OnReceiveInvalidMessage(text);
        return;
    }
    if (parsed)
    {
        OnReceiveMessage(value);
        return;
    }
    OnReceiveInvalidMessage(text);
    std::printf("CQVSocketHandler rid=%lld: invalid JSON (%s), %zu bytes\n", rid, errors.c_str(), text.size());
}

void CQVSocketHandler::OnReconnecting(const long long& rid) { std::printf("CQVSocketHandler::OnReconnecting rid=%lld\n", rid); }

void CQVSocketHandler::OnConnectDidClose(const long long& rid)
{
    std::printf("CQVSocketHandler::OnConnectDidClose rid=%lld\n", rid);
}

void CQVSocketHandler::duplicate()
{
    const int n = ++m_refCount;
    Trace("CQVSocketHandler::duplicate count=%d", n);
}

void CQVSocketHandler::release()
{
    // Use the value this decrement returned: rereading m_refCount could pick up another thread's
    // change, and two threads might then both find zero.
    const int n = --m_refCount;
    Trace("CQVSocketHandler::release count=%d", n);
    if (n == 0)
    {
        Trace("CQVSocketHandler::release deleting, count=%d", n);
        delete this;
    }
}

} // namespace server
} // namespace QVTemplate
