#pragma once
#include <Poco/SharedPtr.h>

#include "QVTemplate/storage/model/game/CInGameIdentity.h"

namespace QVTemplate {
namespace storage { class CCoreManagerGroup; }
namespace server { class CInGameAPI; }
namespace task { class IServerHandler; class CTaskManager; }
} // namespace QVTemplate

namespace QVTemplate { namespace manager {

// Table-level requests: a table to sit at, and the transaction lists a table asks for when a
// transaction is missing on its web socket. Holds nothing mutable, so any thread may call it
// (the table's transaction schedulers call ListGameTrans on their workers).
class CInGameManager
{
public:
    typedef Poco::SharedPtr<storage::CInGameIdentity> CIdentityPtr;

    // The request builder is the core's; without one the manager makes its own (builders keep
    // no state). The task manager comes from the group.
    explicit CInGameManager(const Poco::SharedPtr<storage::CCoreManagerGroup>& group,
                            const Poco::SharedPtr<server::CInGameAPI>& api = Poco::SharedPtr<server::CInGameAPI>());
    virtual ~CInGameManager();

    // Operation 49. A table id of 0 or below lets the server pick the table.
    void GetTable(const long long& taskId, task::IServerHandler* handler, int roomId, int tableMode,
                  const long long& tableId, int gambleId);
    // Operations 46, 47 and 48; lastTransId is the highest transaction id already delivered.
    void ListPlayerTrans(const long long& taskId, task::IServerHandler* handler, const CIdentityPtr& identity,
                         const long long& lastTransId);
    void ListTableTrans(const long long& taskId, task::IServerHandler* handler, const CIdentityPtr& identity,
                        const long long& lastTransId);
    void ListGameTrans(const long long& taskId, task::IServerHandler* handler, const CIdentityPtr& identity,
                       const long long& lastTransId);

private:
    Poco::SharedPtr<server::CInGameAPI> Api() const;
    void ListTrans(const long long& taskId, task::IServerHandler* handler, int operation, int kind,
                   const CIdentityPtr& identity, const long long& lastTransId);

    Poco::SharedPtr<storage::CCoreManagerGroup> m_spCoreManagerGroup;
    Poco::SharedPtr<server::CInGameAPI> m_spInGameAPI;
};

}} // namespace QVTemplate::manager
