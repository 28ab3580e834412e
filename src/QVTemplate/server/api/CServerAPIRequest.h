#pragma once
#include <Poco/AutoPtr.h>
#include <Poco/SharedPtr.h>
#include "QVTemplate/server/CAbstractServerCommunicatorHandler.h"
#include "QVTemplate/server/CQVServerCommunicator.h"
#include "QVTemplate/server/CQVServerData.h"
#include "QVTemplate/storage/model/user/CUser.h"

namespace QVTemplate { namespace manager { class IManagerHandler; } }

namespace QVTemplate { namespace server {

typedef Poco::AutoPtr<CQVServerCommunicator> CQVServerCommunicatorPtr;
typedef Poco::AutoPtr<CAbstractServerCommunicatorHandler> CResponseHandlerPtr;

// One request as a builder puts it together: a new communicator carrying the operation and a
// new envelope, then the request's action and queries. Converts to the communicator, not sent.
class CServerAPIRequest
{
public:
    // The handler form: the communicator keeps the response and manager handlers.
    CServerAPIRequest(int operation, bool async, CResponseHandlerPtr handler, manager::IManagerHandler* managerHandler);
    // The plain form.
    explicit CServerAPIRequest(int operation);

    CServerAPIRequest& Action(CQVServerDataAction* action);
    CServerAPIRequest& Query(CQVServerDataGetInfo* query);
    // "user_info" written straight into the signed-in user's shared record.
    CServerAPIRequest& UserInfo();

    operator CQVServerCommunicatorPtr() const { return m_pCommunicator; }

    // The signed-in user's shared record. The core sets where it comes from once (its account
    // manager's user); until then every request shares one record of the process.
    typedef storage::CUserPtr (*FpGetSignedInUser)();
    static void SetSignedInUserSource(FpGetSignedInUser source);
    static storage::CUserPtr GetSignedInUser();

private:
    void Attach();

    CQVServerCommunicatorPtr m_pCommunicator;
    Poco::AutoPtr<CQVServerData> m_pServerData;
};

}} // namespace QVTemplate::server

// The trailing arguments of a handler-form builder method, and the request they start.
#define QV_API_HANDLER_ARGS                                                                        \
    bool async = false, ::QVTemplate::server::CResponseHandlerPtr handler = ::QVTemplate::server::CResponseHandlerPtr(), \
        ::QVTemplate::manager::IManagerHandler* managerHandler = nullptr
#define QV_API_HANDLER_PARAMS                                                                      \
    bool async, ::QVTemplate::server::CResponseHandlerPtr handler, ::QVTemplate::manager::IManagerHandler* managerHandler
#define QV_API_HANDLER_REQUEST(operation) ::QVTemplate::server::CServerAPIRequest(operation, async, handler, managerHandler)
