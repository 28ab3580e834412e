/*
 * Turns a question about a chat room into a server task on the group's task manager, with the
 * caller's handler to take the reply. The public and private calls differ only in room type and
 * key, and both end in Request. The group must hold a task manager by the time of a call, not yet
 * at construction.
 */
#include "QVTemplate/manager/CChatroomManager.h"

#include <Poco/Exception.h>

#include "QVTemplate/server/api/CChatAPI.h"
#include "QVTemplate/storage/store/CCoreManagerGroup.h"
#include "QVTemplate/task/CServerTask.h"
#include "QVTemplate/task/CTaskManager.h"

namespace QVTemplate { namespace manager {

// A null api makes the manager create its own. The group is just stored, so a null one shows up
// later, as the exception in Request.
CChatroomManager::CChatroomManager(const Poco::SharedPtr<storage::CCoreManagerGroup>& group,
                                   const Poco::SharedPtr<server::CChatAPI>& api)
    : m_spCoreManagerGroup(group), m_spChatAPI(api.isNull() ? Poco::SharedPtr<server::CChatAPI>(new server::CChatAPI) : api)
{
}

CChatroomManager::~CChatroomManager() = default;

void CChatroomManager::GetPublicRoomInfo(const long long& taskId, task::IServerHandler* handler,
                                         storage::EChatroomMode mode)
{
    Request(taskId, handler, storage::eCHATROOMTYPE_PUBLIC, 0, mode);
}

void CChatroomManager::GetPrivateRoomInfo(const long long& taskId, task::IServerHandler* handler,
                                          const unsigned long long& roomKey, storage::EChatroomMode mode)
{
    Request(taskId, handler, storage::eCHATROOMTYPE_PRIVATE, roomKey, mode);
}

void CChatroomManager::Request(const long long& taskId, task::IServerHandler* handler, storage::EChatroomType type,
                               const unsigned long long& roomKey, storage::EChatroomMode mode)
{
    server::CQVServerCommunicatorPtr c = m_spChatAPI->GetChatroomInfo(24, type, roomKey, mode, false);
    if (m_spCoreManagerGroup.isNull() || m_spCoreManagerGroup->GetTaskManager().isNull())
        throw Poco::NullPointerException("CChatroomManager: no task manager");
    // The flag true makes this AutoPtr take a count of its own; c still holds one and drops it on
    // return, so without the flag the communicator would be released twice.
    task::CAbstractTaskPtr t(new task::CServerTask(taskId, m_spCoreManagerGroup, handler,
                                                   Poco::AutoPtr<server::CServerCommunicator>(c.get(), true)));
    m_spCoreManagerGroup->GetTaskManager()->AddTask(t);
}

}} // namespace QVTemplate::manager
