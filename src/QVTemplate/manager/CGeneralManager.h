/*
 * Declares a reference-counted front for server requests and start-up tasks. Creation hands over
 * one reference, duplicate and release adjust the count, and the object ends itself at zero, so
 * holders must not delete it directly. The shared core group supplies the APIs and the task
 * manager, while the current gamble id is the only screen state kept here. GetRoomList and the
 * gamble id accessors queue nothing and answer directly.
 */
#pragma once
#include "QVTemplate/server/CAbstractServerCommunicatorHandler.h"
#include "QVTemplate/server/CQVServerCommunicator.h"

#include <Poco/SharedPtr.h>
#include <json/json.h>

#include <atomic>
#include <string>
#include <vector>

namespace QVTemplate { namespace storage { class CCoreManagerGroup; } }
namespace QVTemplate { namespace task { class IServerHandler; class ITaskHandler; } }

namespace QVTemplate { namespace manager {

// Where the lobby and social screens start their general requests and the start-up,
// log-in and Facebook-link tasks. Every method queues work and returns at once.
class CGeneralManager : public server::CAbstractServerCommunicatorHandler
{
public:
    // The group must not be null, since the queuing methods use it without a test.
    explicit CGeneralManager(const Poco::SharedPtr<storage::CCoreManagerGroup>& group);
    ~CGeneralManager() override;

    void OnReceiveResponse(server::CServerCommunicator* communicator) override;
    int duplicate() override;
    // A result of 0 means the object is gone and the pointer must not be used again.
    int release() override;

    // For requests like this the caller picks the task id; EnterGame, Login and LinkFb generate
    // theirs.
    virtual void ClaimDailyBonus(long long taskId, task::IServerHandler* handler);
    virtual void ClaimMultiHoursBonus(long long taskId, task::IServerHandler* handler);
    virtual void CheckTimeLimitBonus();
    virtual void GetSocietyList(long long taskId, task::IServerHandler* handler);
    virtual void EnterGame(task::ITaskHandler* handler);
    virtual void GetFriendList(long long taskId, task::IServerHandler* handler, int withSelf);
    virtual void GetFriendRequestList(long long taskId, task::IServerHandler* handler);
    virtual void Login(task::ITaskHandler* handler, unsigned long long playerId, const std::string& passcode);
    virtual void LinkFb(task::ITaskHandler* handler, const std::string& fbId, const std::string& fbName,
                        const std::string& fbToken);
    virtual void GetIAPUpsellList(long long taskId, task::IServerHandler* handler, int upsellType);
    virtual void SetInviteFriendToJoinGame(long long taskId, task::IServerHandler* handler,
                                           std::vector<long long> friendPids, int gambleId, int roomId,
                                           long long tableId);
    virtual Json::Value GetRoomList();
    virtual void GetLobbyPopupDetails(long long taskId, task::IServerHandler* handler);
    virtual void SetCurGambleID(int const& gambleId) { m_iCurGambleId = gambleId; }
    virtual int GetCurGambleID() const { return m_iCurGambleId; }
    // Same result as the const form, but each is virtual on its own, so a subclass changing one
    // must change both.
    virtual int GetCurGambleID() { return m_iCurGambleId; }

private:
    void Queue(long long taskId, task::IServerHandler* handler, server::CQVServerCommunicatorPtr communicator);

    // Atomic, so that references can be taken and dropped on different threads.
    std::atomic<int> m_iRefCount;
    Poco::SharedPtr<storage::CCoreManagerGroup> m_spGroup;
    int m_iCurGambleId;
};

}} // namespace QVTemplate::manager
