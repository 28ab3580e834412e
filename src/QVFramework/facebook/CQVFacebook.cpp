/*
 * Forwards Facebook requests to the app's Java layer through CQVFBCpp2Java. A request that is
 * answered later carries the integer id of the registered handler instead of its address, so the
 * answer can find that handler without passing through this object. One mutex guards the handler
 * pointer, its id and the list of ids handed out. The id is read at the moment a request is made,
 * so a handler has to be registered before the first request that needs an answer.
 */
#include "QVFramework/facebook/CQVFacebook.h"

#include "QVFramework/jni/CJniHandleTable.h"
#include "QVFramework/facebook/CQVFBCpp2Java.h"

namespace QVFramework {

CQVFacebook::CQVFacebook() {}

CQVFacebook::~CQVFacebook()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Older ids are removed too, not just the current one, because a request made before the last
    // registration still carries the id of its own handler.
    for (int id : m_ids)
        CJniHandleTable::Instance().Remove(id);
    m_ids.clear();
}

void CQVFacebook::RegisterFacebookHandler(IQVFacebookHandler* handler)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pHandler = handler;
    // Registering again takes a new table entry and leaves the earlier ones in place; only the
    // destructor removes them.
    m_iHandlerId = CJniHandleTable::Instance().Add<IQVFacebookHandler>(handler);
    // kNoHandle names no entry, so it is not kept for the destructor to remove.
    if (m_iHandlerId != CJniHandleTable::kNoHandle)
        m_ids.push_back(m_iHandlerId);
}

IQVFacebookHandler* CQVFacebook::GetFacebookHandler() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_pHandler;
}

int CQVFacebook::HandlerId() const
{
    // The lock ends with this method, so the calls into Java that take the id as an argument run
    // without the mutex held.
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_iHandlerId;
}

void CQVFacebook::HandleOpenURL(const std::string&) {}
void CQVFacebook::HandleDidBecomeActive() {}
void CQVFacebook::CloseSession() {}

void CQVFacebook::Login(const std::vector<std::string>& permissions, bool flag)
{
    CQVFBCpp2Java::Login(HandlerId(), permissions, flag);
}

void CQVFacebook::Logout() { CQVFBCpp2Java::Logout(); }
void CQVFacebook::PublishInstall() { CQVFBCpp2Java::PublishInstall(); }
// The state and the token come back as return values, so neither call passes a handler id.
int CQVFacebook::GetActiveSessionState() { return CQVFBCpp2Java::GetActiveSessionState(); }
std::string CQVFacebook::GetAccessToken() { return CQVFBCpp2Java::GetAccessToken(); }

void CQVFacebook::GetUserInfo(const std::vector<std::string>& fields)
{
    CQVFBCpp2Java::GetUserInfo(HandlerId(), fields);
}

void CQVFacebook::GetFriendList(const std::vector<std::string>& fields)
{
    CQVFBCpp2Java::GetFriendList(HandlerId(), fields);
}

void CQVFacebook::PostToWall(const TextMap& params) { CQVFBCpp2Java::PostToWall(HandlerId(), params); }
void CQVFacebook::SendRequest(const TextMap& params) { CQVFBCpp2Java::SendRequest(HandlerId(), params); }
void CQVFacebook::GetOutstandingRequests() { CQVFBCpp2Java::GetOutstandingRequests(HandlerId()); }
void CQVFacebook::GetRequest(const std::string& requestId) { CQVFBCpp2Java::GetRequest(HandlerId(), requestId); }

void CQVFacebook::DeleteRequest(const std::string& requestId)
{
    CQVFBCpp2Java::DeleteRequest(HandlerId(), requestId);
}

void CQVFacebook::GetDataWithGraphPath(const std::string& graphPath)
{
    CQVFBCpp2Java::GetDataWithGraphPath(HandlerId(), graphPath);
}

void CQVFacebook::PostWithGraphPath(const std::string& graphPath, const TextMap& params)
{
    CQVFBCpp2Java::PostWithGraphPath(HandlerId(), graphPath, params);
}

// The answers come from Java straight to the registered handler; these do nothing here.
void CQVFacebook::OnSessionStateChanged(const Status&, QVFacebook::EQVFBSessionState) {}
void CQVFacebook::OnUserInfoReceived(const Status&, const TextMap&) {}
void CQVFacebook::OnFriendListReceived(const Status&, const std::vector<TextMap>&) {}
void CQVFacebook::OnWallPosted(const Status&, const std::string&, const std::string&) {}
void CQVFacebook::OnRequestSent(const Status&, const std::string&, const std::string&) {}
void CQVFacebook::OnOutstandingRequestsReceived(const Status&, const std::vector<QVFacebook::CQVFBAppRequest>&) {}
void CQVFacebook::OnRequestReceived(const Status&, const QVFacebook::CQVFBAppRequest&) {}
void CQVFacebook::OnRequestDeleted(const Status&) {}
void CQVFacebook::OnGraphDataReceived(const Status&, const std::string&) {}
void CQVFacebook::OnGraphDataPosted(const Status&, const std::string&) {}

} // namespace QVFramework
