/*
 * Gives JSON socket handlers a common base: the text overload of OnReceiveMessage parses and then
 * calls one of two pure virtual methods, so a derived class deals either with a Json::Value or
 * with rejected text.
 */
#pragma once
#include "QVFramework/socket/IQVSocketHandler.h"

#include <json/value.h>

#include <atomic>
#include <string>

namespace QVTemplate
{
namespace server
{

// A socket handler that understands JSON messages and counts its references (for
// Poco::AutoPtr holders).
class CQVSocketHandler : public QVFramework::IQVSocketHandler
{
public:
    CQVSocketHandler();

    void OnReceiveMessage(const std::string& text, const long long& rid) override;
    void OnFailWithError(ESocketError error, const long long& rid) override = 0;
    void OnConnectDidOpen(const long long& rid) override = 0;
    void OnReconnecting(const long long& rid) override;
    void OnConnectDidClose(const long long& rid) override;
    virtual ~CQVSocketHandler();
    virtual void OnReceiveMessage(Json::Value& message) = 0;
    virtual void OnReceiveInvalidMessage(const std::string& text) = 0;
    virtual void duplicate();
    virtual void release();

    int referenceCount() const { return m_refCount.load(); }

private:
    // Starts at 1 for the creator, so an AutoPtr built from a new handler takes that reference
    // over without calling duplicate.
    std::atomic<int> m_refCount;
};

} // namespace server
} // namespace QVTemplate
