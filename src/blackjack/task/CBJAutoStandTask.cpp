/*
 * Sends the server actions that end a game for absent players and collect a reward. Each task
 * builds an action from the shared game state, wraps it with its operation number in a
 * communicator, posts it and reports the outcome, using the helpers of CBJSelfPostingTask. The
 * actions go out one after another within Run, and a negative code means failure. The stand task
 * stops at the first failure, while the claim task goes on after a failed idle notice.
 */
#include "blackjack/task/CBJAutoStandTask.h"

#include "blackjack/server/CBJGameActionServerData.h"
#include "blackjack/storage/CBJPlayer.h"
#include "QVTemplate/storage/action/game/CActionGameClaimReward.h"
#include "QVTemplate/storage/action/game/CActionGameLeave.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoUserInfo.h"
#include "QVTemplate/server/CQVServerData.h"

namespace blackjack {
namespace task {

namespace {

// Each operation number belongs to one kind of action and must be passed to MakeCommunicator
// together with it.
const int kGambleId = 2;
const int kOpStand = 3006;
const int kOpLeave = 3002;
const int kOpIdle = 3010;
const int kOpClaim = 3013;

} // namespace

CBJAutoStandTask::CBJAutoStandTask(const long long& taskId,
                                   Poco::SharedPtr<QVTemplate::storage::CCoreManagerGroup> group,
                                   QVTemplate::task::IServerHandler* handler, int hand,
                                   const Poco::SharedPtr<storage::CBJGameInfo>& state)
    : CBJSelfPostingTask(taskId, group, handler), m_iHand(hand), m_spState(state)
{
}

CBJAutoStandTask::~CBJAutoStandTask() {}

// Posts up to three actions: the stand, the current player's leave and the virtual player's leave.
// The result is the code of the last one posted, so a negative value may come from any of them.
int CBJAutoStandTask::Run()
{
    // Without a game state there are no ids to send, so the task fails before posting or reporting
    // anything.
    if (m_spState.isNull())
        return kAllAttemptsFailed;
    Poco::SharedPtr<server::CBJGameActionServerData> stand =
        server::CBJGameActionServerData::CreateActionStand(m_spState, m_iHand, false);
    Poco::AutoPtr<QVTemplate::server::CQVServerCommunicator> comm = MakeCommunicator(stand, kOpStand);
    int code = Post(comm);
    // Reported before the code is tested, so that a failed stand is reported too; the leaves below
    // are then skipped.
    Report(code, comm);
    if (code < 0)
        return code;

    // Captures by reference, which holds only because it is called within Run. The serial number
    // is a parameter because the two players take theirs from different places.
    auto leave = [&](long long pid, long long sn) {
        Poco::SharedPtr<QVTemplate::server::CQVServerDataAction> action(new QVTemplate::storage::CActionGameLeave(
            kGambleId, static_cast<int>(m_spState->GetRoomId()), m_spState->GetTableId(), m_spState->GetGameId(), pid,
            true, sn));
        Poco::AutoPtr<QVTemplate::server::CQVServerCommunicator> c = MakeCommunicator(action, kOpLeave);
        const int result = Post(c);
        Report(result, c);
        return result;
    };
    // The leave carries the transaction id of the stand just posted, so the stand object has to
    // outlive its own post.
    code = leave(m_spState->GetCurrentPlayerId(), stand->GetTransId());
    Poco::SharedPtr<storage::CBJPlayer> virtualPlayer = m_spState->GetVirtualPlayer();
    // The virtual player leaves only if the first leave succeeded. The null test must precede
    // IsPlaying, as a game may have no virtual player.
    if (code >= 0 && !virtualPlayer.isNull() && virtualPlayer->IsPlaying())
        code = leave(m_spState->GetVirtualPlayerId(), m_spState->GetPlayerSN(m_spState->GetVirtualPlayerId()));
    return code;
}

CBJClaimRewardTask::CBJClaimRewardTask(const long long& taskId,
                                       Poco::SharedPtr<QVTemplate::storage::CCoreManagerGroup> group,
                                       QVTemplate::task::IServerHandler* handler, bool win, const long long& chips,
                                       int exp, const long long& playerId, const long long& sn,
                                       const std::vector<long long>& idlePlayers,
                                       const Poco::SharedPtr<storage::CBJGameInfo>& state,
                                       const QVTemplate::storage::CUserPtr& user)
    : CBJSelfPostingTask(taskId, group, handler),
      m_bWin(win),
      m_llChips(chips),
      m_iExp(exp),
      m_llPlayerId(playerId),
      m_llSn(sn),
      m_vIdlePlayers(idlePlayers),
      m_spState(state),
      m_spUser(user)
{
}

CBJClaimRewardTask::~CBJClaimRewardTask() {}

// Idle players are dealt with before the claim. With two idle ids there are two notices and then
// the claim: three calls of Post but one Report, and only the claim's code is returned.
int CBJClaimRewardTask::Run()
{
    if (m_spState.isNull())
        return kAllAttemptsFailed;
    for (long long id : m_vIdlePlayers)
    {
        Poco::SharedPtr<server::CBJGameActionServerData> notice =
            server::CBJGameActionServerData::CreateActionINotifyPlayerIdle(m_spState, id, storage::EBJActionType_Leave,
                                                                           false);
        // The code is dropped on purpose of the flow: a notice that fails neither stops the
        // remaining ones nor the claim.
        Post(MakeCommunicator(notice, kOpIdle));
    }
    Poco::SharedPtr<QVTemplate::server::CQVServerDataAction> claim(new QVTemplate::storage::CActionGameClaimReward(
        kGambleId, static_cast<int>(m_spState->GetRoomId()), m_spState->GetTableId(), m_spState->GetGameId(),
        m_llPlayerId, m_llChips, m_iExp, m_bWin ? 1 : 0, m_llSn));
    Poco::AutoPtr<QVTemplate::server::CQVServerCommunicator> comm = MakeCommunicator(claim, kOpClaim);
    // The user is optional. The query is added to the claim's own server data, so it must happen
    // before Post to travel in the same request.
    if (!m_spUser.isNull())
    {
        Poco::SharedPtr<QVTemplate::server::CQVServerDataGetInfo> query(new QVTemplate::storage::CGetInfoUserInfo(m_spUser));
        comm->GetServerData()->AddGetInfo(query);
    }
    const int code = Post(comm);
    Report(code, comm);
    return code;
}

} // namespace task
} // namespace blackjack
