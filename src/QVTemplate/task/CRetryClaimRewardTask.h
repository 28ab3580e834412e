#pragma once
#include <atomic>
#include <deque>

#include <Poco/Mutex.h>
#include <json/json.h>

#include "QVTemplate/server/CQVServerCommunicator.h"
#include "QVTemplate/storage/model/game/CInGameIdentity.h"
#include "QVTemplate/storage/model/game/CRetryClaimPopupInfo.h"
#include "QVTemplate/task/CBaseTask.h"
#include "QVTemplate/task/ITaskHandler.h"

namespace QVTemplate
{
namespace task
{

// One recovery run over the signed-in user's queued table games: each is left, its status asked
// for, its result worked out by the game's handler, a reward owed claimed, and the user told
// with a popup (and a level-up popup when the claim raised the level). The entry of a game stays
// queued until the server has answered for it. A leave may give a stake back and a claim pays:
// after either, the signed-in user's account is read again, so the figures shown are the server's
// (and a read that fails is told, never left as if the figure were right).
class CRetryClaimRewardTask : public CBaseTask, public ITaskHandler
{
public:
    static const int kOperation = 45;

    CRetryClaimRewardTask(const long long& taskId, const Poco::SharedPtr<storage::CCoreManagerGroup>& group,
                          ITaskHandler* handler);
    ~CRetryClaimRewardTask() override;

    int Run() override;
    // Render thread: shows the next pending result.
    void OnTaskCompleted(int code, int operation, CAbstractTaskPtr task) override;

private:
    typedef Poco::SharedPtr<storage::CInGameIdentity> IdentityPtr;

    // Once, at the end of Run or at destruction when it never ran.
    void EndRun();

    void Settle(const IdentityPtr& identity, long long pid);
    void CalculateResult(const IdentityPtr& identity, const Json::Value& reply, long long pid);
    void ClaimReward(const IdentityPtr& identity, int oldLevel, int newLevel,
                     const storage::CRetryClaimResultInfoPtr& result, long long pid);
    void Remove(const IdentityPtr& identity, long long pid);
    // Once the entries are through: reads the account again when something may have moved it
    // since it was last read, and posts the outcome for the screens.
    void ReadAccountAgain();
    void PostCompletion();
    static server::CQVServerCommunicatorPtr Send(server::CQVServerCommunicatorPtr communicator);
    static bool Succeeded(const server::CQVServerCommunicatorPtr& communicator);

    // What the screens are told of the account after the run (guarded by m_popupMutex).
    enum EAccountNews
    {
        eACCOUNT_NO_NEWS,
        eACCOUNT_READ,   // the record holds the server's figure: the shown ones follow it
        eACCOUNT_UNREAD, // the figure may be wrong and could not be read
    };

    std::deque<storage::CRetryClaimPopupInfoPtr> m_listPopups;
    EAccountNews m_eAccountNews = eACCOUNT_NO_NEWS;
    Poco::FastMutex m_popupMutex;
    // Worker only: a leave or claim since the account was last read may have moved the chips.
    bool m_bAccountMayHaveMoved = false;
    std::atomic<bool> m_bRunEnded{false};
};

} // namespace task
} // namespace QVTemplate
