/*
 * Assembles a request by pairing a new communicator with a new data envelope, then handing action
 * and query objects to that envelope. Each builder step returns the same object, so calls can be
 * chained. The signed-in user comes from a process-wide function pointer that is read when
 * UserInfo() runs, not when the request is sent.
 */
#include "QVTemplate/server/api/CServerAPIRequest.h"
#include <atomic>
#include "QVTemplate/storage/getinfo/user/CGetInfoUserInfo.h"

namespace QVTemplate { namespace server {

namespace {

// Atomic, so it can be set while other threads build requests; null selects the fallback record.
std::atomic<CServerAPIRequest::FpGetSignedInUser> s_userSource{nullptr};

storage::CUserPtr ProcessUser()
{
    static const storage::CUserPtr user(new storage::CUser);
    return user;
}

} // namespace

CServerAPIRequest::CServerAPIRequest(int operation, bool async, CResponseHandlerPtr handler,
                                     manager::IManagerHandler* managerHandler)
    : m_pCommunicator(new CQVServerCommunicator(operation, handler, managerHandler, async))
{
    Attach();
}

CServerAPIRequest::CServerAPIRequest(int operation) : m_pCommunicator(new CQVServerCommunicator)
{
    m_pCommunicator->SetOperation(operation);
    Attach();
}

// Both constructors must call this, because Action and Query use m_pServerData without a check.
void CServerAPIRequest::Attach()
{
    m_pServerData = new CQVServerData;
    m_pCommunicator->SetServerData(m_pServerData);
}

CServerAPIRequest& CServerAPIRequest::Action(CQVServerDataAction* action)
{
    m_pServerData->SetAction(Poco::SharedPtr<CQVServerDataAction>(action));
    return *this;
}

CServerAPIRequest& CServerAPIRequest::Query(CQVServerDataGetInfo* query)
{
    Poco::SharedPtr<CQVServerDataGetInfo> held(query);
    m_pServerData->AddGetInfo(held);
    return *this;
}

CServerAPIRequest& CServerAPIRequest::UserInfo()
{
    return Query(new storage::CGetInfoUserInfo(GetSignedInUser()));
}

void CServerAPIRequest::SetSignedInUserSource(FpGetSignedInUser source)
{
    s_userSource.store(source);
}

// The pointer is loaded once, so the null test and the call see the same function. A source that
// returns null also ends at ProcessUser(), so callers get a usable record before sign-in.
storage::CUserPtr CServerAPIRequest::GetSignedInUser()
{
    const FpGetSignedInUser source = s_userSource.load();
    storage::CUserPtr user = source ? source() : storage::CUserPtr();
    return user ? user : ProcessUser();
}

}} // namespace QVTemplate::server
