/*
 * Keeps at most one showing gift per player in a map and drives it by a repeating timer that runs
 * while the map holds gifts. A server answer with a gift list is stored for the own or the virtual
 * player, and its front gift is then sent back to the server to be used. A use-gift action puts a
 * gift into the map and tells the handler; Update takes expired ones out and sends the next
 * waiting gift. Init has to come first, since it sets the own player's id and the scheduler that
 * the timer needs.
 */
#include "QVTemplate/controller/gift/CGiftConsumer.h"

#include <vector>

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/server/CQVServerCommunicator.h"
#include "QVTemplate/server/CQVServerData.h"
#include "QVTemplate/manager/CGiftManager.h"
#include "QVTemplate/manager/CPlayerManager.h"
#include "QVTemplate/server/CQVServerData.h"
#include "QVTemplate/server/api/CActionUseGift.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoUserGiftList.h"
#include "QVTemplate/task/CAbstractTask.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"

namespace QVTemplate
{
namespace controller
{

namespace
{

// Null when there is no data, no entry under the list's name, or an entry of another type. The
// pointer is borrowed from the data's map, so it must not outlive the data.
storage::CGetInfoUserGiftList* GiftListOf(server::CQVServerData* data)
{
    if (!data)
        return nullptr;
    auto& queries = data->GetGetInfoMap();
    auto found = queries.find(storage::CGetInfoUserGiftList::NAME);
    return found == queries.end() ? nullptr : dynamic_cast<storage::CGetInfoUserGiftList*>(found->second.get());
}

} // namespace

CGiftConsumer::CGiftConsumer(const Poco::AutoPtr<manager::CPlayerManager>& players,
                             const Poco::SharedPtr<manager::CGiftManager>& gifts)
    : m_bInitialised(false),
      m_spPlayers(players),
      m_spGifts(gifts),
      m_llPlayerId(0),
      m_llVirtualPlayerId(0),
      m_pHandler(nullptr),
      m_pScheduler(nullptr),
      m_bTimerRunning(false)
{
}

CGiftConsumer::~CGiftConsumer()
{
    // No tick may stay scheduled for an object that is gone.
    StopTimer();
}

int CGiftConsumer::duplicate()
{
    engine::Object::retain();
    return retainCount();
}

int CGiftConsumer::release()
{
    // The count is worked out before the engine's release, because that call may destroy the
    // object and no member can be read afterwards. With two holders this returns 1, with the last
    // one 0.
    const int count = retainCount() - 1;
    engine::Object::release();
    return count;
}

// The result 0 stands for nobody seated, and the callers rely on it.
long long CGiftConsumer::SeatedPlayerId(const Poco::SharedPtr<storage::CInGameIdentity>& identity)
{
    if (identity.isNull() || identity->GetInGamePlayer().isNull())
        return 0;
    return identity->GetInGamePlayer()->GetPlayerId();
}

void CGiftConsumer::Init(const Poco::SharedPtr<storage::CInGameIdentity>& identity, bool requestList)
{
    if (m_bInitialised)
        return;
    m_llPlayerId = SeatedPlayerId(identity);
    m_spIdentity = identity;
    // Until this is set, StartTimer does nothing.
    m_pScheduler = engine::Director::getInstance()->getScheduler();
    if (requestList)
        RequestGiftList(m_llPlayerId);
    m_bInitialised = true;
}

void CGiftConsumer::SetPlayerInGameIdentity(const Poco::SharedPtr<storage::CInGameIdentity>& identity)
{
    m_spIdentity = identity;
}

void CGiftConsumer::SetVirtualPlayerIdentity(const Poco::SharedPtr<storage::CInGameIdentity>& identity)
{
    // The table hands the identity again after every game action: only a new virtual player's
    // gifts are asked for, or each action would put the next gift over the one showing.
    const long long playerId = SeatedPlayerId(identity);
    // Compared before the member is overwritten below. With 7 seated, a second 7 only swaps the
    // identity; 7, then nobody, then 7 again asks for the list anew, because the id went through 0
    // in between.
    const bool newPlayer = playerId != m_llVirtualPlayerId;
    m_spVirtualIdentity = identity;
    m_llVirtualPlayerId = playerId;
    if (m_llVirtualPlayerId != 0 && newPlayer)
        RequestGiftList(m_llVirtualPlayerId);
}

void CGiftConsumer::RequestGiftList(const long long& playerId)
{
    if (m_spPlayers.isNull())
    {
        QV_LOG_ERROR("CGiftConsumer: no player manager to ask for gifts");
        return;
    }
    // The answer comes back to OnServerCompleted under kGiftListOperation, which is how it is told
    // from a use-gift answer.
    m_spPlayers->GetUserGiftList(task::CAbstractTask::GenerateTaskId(), this, kGiftListOperation, playerId,
                                 storage::CUserGiftListPtr(), storage::CGetInfoUserGiftList::eUSERGIFTLIST_UNUSED);
}

void CGiftConsumer::SendUseGift(const long long& playerId, const Poco::SharedPtr<storage::CUserGift>& gift,
                                const Poco::SharedPtr<storage::CInGameIdentity>& identity)
{
    if (m_spGifts.isNull())
    {
        QV_LOG_ERROR("CGiftConsumer: no gift manager to use a gift");
        return;
    }
    m_spGifts->UseGift(task::CAbstractTask::GenerateTaskId(), this, playerId, gift, identity);
}

void CGiftConsumer::RemovePlayer(const long long& playerId)
{
    // The own player is never taken out here, so a gift showing on them stays and keeps the timer
    // going.
    if (playerId == m_llPlayerId)
        return;
    if (playerId == m_llVirtualPlayerId)
    {
        m_llVirtualPlayerId = 0;
        m_spVirtualGifts = nullptr;
        m_spVirtualIdentity = nullptr;
    }
    // The showing gift goes without an OnGiftConsumed call, and no next gift is sent for it.
    m_gifts.erase(playerId);
    if (m_gifts.empty())
        StopTimer();
}

void CGiftConsumer::UseGift(const Poco::AutoPtr<storage::CWSGameActionUseGift>& action, const long long& playerId)
{
    if (action.isNull())
        return;
    // Has to be tested before the new gift goes into the map: only the step from empty to one gift
    // starts the timer, later gifts share it.
    if (m_gifts.empty())
        StartTimer();
    Poco::SharedPtr<storage::CConsumedGift> gift(new storage::CConsumedGift(playerId, action->GetItemId()));
    // Both flags are fixed now; Update goes by them at expiry to choose whose waiting gift comes
    // next.
    gift->SetIsCurrentPlayer(IsCurrentPlayer(playerId));
    gift->SetIsVirtualPlayer(IsVirtualPlayer(playerId));
    auto showing = m_gifts.find(playerId);
    // A player shows one gift at a time, so the old one is reported as consumed before the new one
    // replaces it. Unlike an expiry, this sends no waiting gift.
    if (showing != m_gifts.end() && m_pHandler)
        m_pHandler->OnGiftConsumed(showing->second);
    m_gifts[playerId] = gift;
    // Started with the same clock that Update later tests the expiry with.
    gift->Consume(action->GetDuration(), Now());
    if (m_pHandler)
        m_pHandler->OnGiftUse(gift);
}

void CGiftConsumer::ReceiveGift(const long long& playerId,
                                const Poco::AutoPtr<storage::CWSPlayerActionReceiveGift>& action)
{
    if (action.isNull())
        return;
    // The action is turned into a user gift for the server request only. Nothing enters the map
    // here; that happens when UseGift is called with an action.
    Poco::SharedPtr<storage::CUserGift> gift(new storage::CUserGift);
    gift->SetPgid(static_cast<int>(action->GetPgId()));
    gift->SetFrmPid(action->GetFromPid());
    gift->SetIid(static_cast<int>(action->GetItemId()));
    gift->SetDur(action->GetDuration());
    if (IsCurrentPlayer(playerId))
    {
        if (m_spIdentity.isNull())
        {
            QV_LOG_ERROR("Unable to use gift because player InGameIndentity is not set");
            return;
        }
        // The counterpart, OnPostGiftUse, follows from OnServerCompleted when the answer for the
        // own player arrives.
        if (m_pHandler)
            m_pHandler->OnPreGiftUse();
        SendUseGift(m_llPlayerId, gift, m_spIdentity);
    }
    else if (IsVirtualPlayer(playerId))
    {
        if (m_spVirtualIdentity.isNull())
        {
            QV_LOG_ERROR("Unable to use gift because A player InGameIndentity is not set");
            return;
        }
        SendUseGift(m_llVirtualPlayerId, gift, m_spVirtualIdentity);
    }
    else
    {
        QV_LOG_WARNING("Unknown Player Id");
    }
}

bool CGiftConsumer::IsCurrentPlayer(const long long& playerId) const
{
    return playerId == m_llPlayerId;
}

bool CGiftConsumer::IsVirtualPlayer(const long long& playerId) const
{
    return playerId == m_llVirtualPlayerId;
}

void CGiftConsumer::StartTimer()
{
    if (!m_pScheduler)
        return;
    m_pScheduler->schedule(&CGiftConsumer::OnTimerTicked, this, kTickSeconds, engine::Scheduler::kRepeatForever,
                           0.0f, false);
    m_bTimerRunning = true;
}

void CGiftConsumer::StopTimer()
{
    // Removes whatever is scheduled for this object, so stopping twice does no harm.
    if (m_pScheduler)
        m_pScheduler->unscheduleAllForTarget(this);
    m_bTimerRunning = false;
}

void CGiftConsumer::OnTimerTicked(float)
{
    Update();
}

void CGiftConsumer::Update()
{
    // Read once, so that one pass judges all gifts against the same instant. A gift that runs out
    // 45 s after the timer started is still up at the 30 s tick and goes at the 60 s one.
    const Poco::Timestamp now = Now();
    // Copies, so a handler that changes the table meanwhile cannot upset the walk.
    std::vector<Poco::SharedPtr<storage::CConsumedGift>> expired;
    for (const auto& entry : GiftMap(m_gifts))
    {
        const Poco::SharedPtr<storage::CConsumedGift>& gift = entry.second;
        if (!gift->IsExpired(now))
            continue;
        // The next waiting gift is sent only when a handler is set; without one the expired gift
        // is just removed.
        if (m_pHandler)
        {
            m_pHandler->OnGiftConsumed(gift);
            if (gift->GetIsCurrentPlayer())
                UseGift(false);
            else if (gift->GetIsVirtualPlayer())
                UseGift(true);
        }
        // Erased only after the walk, so the map is not empty while handlers run and a gift added
        // by them does not start the timer a second time.
        expired.push_back(gift);
    }
    for (const auto& gift : expired)
    {
        auto found = m_gifts.find(gift->GetPid());
        // A newer gift that arrived meanwhile stays.
        if (found != m_gifts.end() && found->second == gift)
            m_gifts.erase(found);
    }
    // The next gift to show starts the timer again.
    if (m_gifts.empty())
        StopTimer();
}

void CGiftConsumer::UseGift(bool virtualPlayer)
{
    if (!virtualPlayer)
    {
        if (m_spOwnGifts.isNull() || m_spOwnGifts->empty())
            return;
        // The front gift is read but not removed; the stored list changes when a server answer
        // brings a new one.
        Poco::SharedPtr<storage::CUserGift> gift = m_spOwnGifts->front();
        if (m_pHandler)
            m_pHandler->OnPreGiftUse();
        SendUseGift(m_llPlayerId, gift, m_spIdentity);
        return;
    }
    if (m_spVirtualGifts.isNull() || m_spVirtualGifts->empty())
        return;
    Poco::SharedPtr<storage::CUserGift> gift = m_spVirtualGifts->front();
    if (m_spVirtualIdentity.isNull())
    {
        QV_LOG_ERROR("Unable to use gift. A player InGameIdentity is not set");
        return;
    }
    SendUseGift(m_llVirtualPlayerId, gift, m_spVirtualIdentity);
}

// Sorts the list by the player id it carries; a list for anybody else is dropped. An answer
// without a list leaves the stored ones as they were.
void CGiftConsumer::ExtractUserGiftList(const Poco::AutoPtr<server::CQVServerData>& data)
{
    storage::CGetInfoUserGiftList* list = GiftListOf(const_cast<server::CQVServerData*>(data.get()));
    if (!list)
        return;
    if (list->GetPid() == m_llPlayerId)
        m_spOwnGifts = list->GetUserGiftList();
    else if (list->GetPid() == m_llVirtualPlayerId)
        m_spVirtualGifts = list->GetUserGiftList();
}

void CGiftConsumer::OnServerCompleted(int code, int operation, Poco::AutoPtr<server::CQVServerCommunicator>,
                                      Poco::AutoPtr<server::CQVServerData> data)
{
    if (operation == kGiftListOperation)
    {
        if (code < 0)
            return;
        // Must come before UseGift below, which takes its gift from the stored lists.
        ExtractUserGiftList(data);
        storage::CGetInfoUserGiftList* list = GiftListOf(data.get());
        if (!list)
            return;
        // A gift already showing ends first; the next one follows at its expiry.
        if (m_gifts.count(list->GetPid()))
            return;
        // An id of 0 means no virtual player, so it must not match a list.
        UseGift(m_llVirtualPlayerId != 0 && list->GetPid() == m_llVirtualPlayerId);
        return;
    }
    if (operation != kUseGiftOperation)
        return;
    // A successful use only refreshes the stored list; the gift after it waits for the expiry in
    // Update.
    if (code >= 0)
        ExtractUserGiftList(data);
    auto* use = data.isNull() ? nullptr : dynamic_cast<server::CActionUseGift*>(data->GetAction().get());
    // Not tied to the code: a failed answer also ends what OnPreGiftUse began, provided its data
    // carries the own player's action.
    if (use && use->GetPid() == m_llPlayerId && m_pHandler)
        m_pHandler->OnPostGiftUse();
}

} // namespace controller
} // namespace QVTemplate
