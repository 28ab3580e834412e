// The table's view controller: the user's side, what he taps at the table and
// the popups it opens.
#include "blackjack/ui/CBJInGameViewController.h"
#include "blackjack/ui/CBJInGameViewControllerPrivate.h"

namespace blackjack
{
namespace ui
{

// ---- The user's side ----------------------------------------------------------------------

void CBJInGameViewController::OnAction(storage::EBJDecisionType decision, int hand)
{
    // Without a table controller there is nobody to carry out the decision, so the panel and timer
    // are left as they are too.
    if (m_spController.isNull())
        return;
    PlayerPtr own = m_spGameInfo->GetCurrentPlayer();
    // The decision is compared by number: 0 stands, 1 splits, 2 hits, 3 doubles, 4 takes insurance
    // and 5 declines it. These numbers must stay in step with EBJDecisionType; any other value is
    // ignored.
    switch (static_cast<int>(decision))
    {
    case 0:
    case 1:
    case 2:
    case 3:
        if (decision == 0)
            m_spController->Stand(hand, false);
        else if (decision == 1)
            m_spController->Split(hand, false);
        else if (decision == 2)
            m_spController->Hit(hand, false);
        else
            m_spController->Double(hand, false);
        // The four moves share this ending. The panel is hidden at once, while StopTimer queues
        // its step, so the timer stops only after the steps already waiting.
        if (m_pView)
            m_pView->HideActionPanel(true);
        StopTimer(own);
        // Playing a hand counts as a sign of life from the user and clears the count of idle
        // stands.
        ResetIdleStandCnt();
        break;
    case 4:
        // The first argument is the answer: true takes the insurance, false in the next case
        // declines it. Only taking it resets the idle count.
        m_spController->Insurance(true, false);
        ResetIdleStandCnt();
        break;
    case 5:
        m_spController->Insurance(false, false);
        break;
    default:
        break;
    }
}

void CBJInGameViewController::OnBetAction(long long amount)
{
    // The bet panel closes even when there is no table controller left to receive the bet.
    if (m_pView && m_pView->GetBottomLayer())
        m_pView->GetBottomLayer()->HideBetPanel();
    if (m_spController.isNull())
        return;
    // The amount is passed on as given; no limit is checked here.
    m_spController->SetBet(amount, false);
    ResetIdleStandCnt();
}

void CBJInGameViewController::OnLeaveGame(bool leaveNow)
{
    if (!m_spController.isNull())
        m_spController->LeaveGameByUser(leaveNow);
}

// Called after the moves, an accepted insurance and a bet. The count itself is kept by the table
// controller.
void CBJInGameViewController::ResetIdleStandCnt()
{
    if (!m_spController.isNull())
        m_spController->ResetIdleStandCnt();
}

void CBJInGameViewController::ShowChatroom()
{
    if (!m_spChatroom.isNull())
        m_spChatroom->ShowChatroom();
}

void CBJInGameViewController::OnReceiveChatMessage(
    const Poco::SharedPtr<QVTemplate::storage::CChatMessageInfo>& message)
{
    // Messages update the view only while it is running, so a view that is off the stage is not
    // touched.
    if (m_pView && m_pView->isRunning())
        m_pView->UpdateChatroomMessage(message);
}

// Describes the present table for the popups. With withOwnPlayer false the player pointer stays
// null. The gamble and room ids are narrowed to int for the constructor; the table and game ids
// are not.
Poco::SharedPtr<QVTemplate::storage::CInGameIdentity>
CBJInGameViewController::TableIdentity(bool withOwnPlayer) const
{
    return new QVTemplate::storage::CInGameIdentity(
        static_cast<int>(m_spGameInfo->GetGamebleId()), static_cast<int>(m_spGameInfo->GetRoomId()),
        m_spGameInfo->GetTableId(), m_spGameInfo->GetGameId(),
        withOwnPlayer ? Poco::SharedPtr<QVTemplate::storage::CInGamePlayer>(m_spGameInfo->GetCurrentPlayer())
                      : Poco::SharedPtr<QVTemplate::storage::CInGamePlayer>());
}

void CBJInGameViewController::ShowGiftPopup()
{
    Poco::AutoPtr<QVTemplate::manager::CCore> core = Core();
    if (core.isNull())
        return;
    Poco::SharedPtr<QVTemplate::storage::CShopItemInfo> category;
    // The category stays null if there is no gift manager, and the popup is then still opened with
    // it.
    if (!core->GetGiftManager().isNull())
        category = core->GetGiftManager()->GetShopItemInfoByType(200);
    QVTemplate::controller::CGiftShopPopupControllerAbstract::ReceiverList receivers(
        new std::vector<Poco::SharedPtr<QVTemplate::storage::CPlayer>>());
    if (!core->GetAccountManager().isNull())
    {
        // The user comes first in the list, taken from his account and not from his seat at the
        // table.
        QVTemplate::storage::CUserPtr user = core->GetAccountManager()->GetCurrentUserCopy();
        if (!user.isNull())
            receivers->push_back(user);
    }
    PlayerPtr own = m_spGameInfo->GetCurrentPlayer();
    for (const auto& entry : m_spGameInfo->GetPlayerList())
    {
        const PlayerPtr& p = entry.second;
        // Skips empty entries, players who have left, and the user himself, who is already in the
        // list from his account. With the user and three others seated, one of whom has left, the
        // list holds three receivers.
        if (p.isNull() || p->GetIsLeft() || (!own.isNull() && p->GetPlayerId() == own->GetPlayerId()))
            continue;
        // The popup works with the general player type, so name, id, chips and Facebook id are
        // copied over from the table's record.
        Poco::SharedPtr<QVTemplate::storage::CPlayer> receiver(new QVTemplate::storage::CPlayer());
        receiver->SetName(p->GetName());
        receiver->SetPid(p->GetPlayerId());
        receiver->SetChip(p->GetChipStock());
        receiver->SetFbid(p->GetFacebookId());
        receivers->push_back(receiver);
    }
    Poco::AutoPtr<QVTemplate::controller::CBasePopupController> popup(
        new QVTemplate::controller::CGiftShopPopupControllerAbstract(200, category, receivers, 2,
                                                                     TableIdentity(true)));
    QVTemplate::controller::CPopupQueueController::GetInstance()->PopNow(
        popup, Poco::AutoPtr<QVTemplate::storage::CBaseInfo>(new QVTemplate::storage::CBaseInfo()));
}

void CBJInGameViewController::ShowProfilePopup(const long long& pid)
{
    Poco::AutoPtr<QVTemplate::manager::CCore> core = Core();
    if (core.isNull())
        return;
    QVTemplate::storage::CUserPtr user =
        core->GetAccountManager().isNull() ? nullptr : core->GetAccountManager()->GetCurrentUserCopy();
    // The user's own profile is built from the account copy and needs no request. For anyone else
    // the popup must wait for the server's data.
    if (!user.isNull() && user->GetPid() == pid)
    {
        Poco::AutoPtr<QVTemplate::controller::CBasePopupController> popup(
            QVTemplate::controller::CProfilePopupControllerAbstract::MakeController(
                user, true, QVTemplate::storage::CGetInfoUserFriendStatus::eFRIENDSTATUS_UNKNOWN,
                TableIdentity(true), true));
        QVTemplate::controller::CPopupQueueController::GetInstance()->AddPopup(
            popup, Poco::AutoPtr<QVTemplate::storage::CBaseInfo>(new QVTemplate::storage::CBaseInfo()), true);
        return;
    }
    // This object is passed as the receiver of the answer, and OnServerCompleted opens the popup
    // from it. Without a player manager nothing happens.
    if (!core->GetPlayerManager().isNull())
        core->GetPlayerManager()->GetPlayerByPid(QVTemplate::task::CAbstractTask::GenerateTaskId(), this,
                                                 pid);
}

void CBJInGameViewController::OnServerCompleted(
    int code, int operation, Poco::AutoPtr<QVTemplate::server::CQVServerCommunicator> /*communicator*/,
    Poco::AutoPtr<QVTemplate::server::CQVServerData> data)
{
    // Answers to other operations, negative codes and answers without data are all ignored, and no
    // popup appears.
    if (operation != kProfileOperation || code < 0 || data.isNull())
        return;
    auto& getInfo = data->GetGetInfoMap();
    auto info = getInfo.find("user_info");
    if (info == getInfo.end())
        return;
    // The map holds entries of a common base type, so each one is cast to the type expected under
    // its key. The raw pointers stay valid because data is held until the end of this method.
    auto* playerInfo = dynamic_cast<QVTemplate::storage::CGetInfoPlayerInfo*>(info->second.get());
    if (!playerInfo)
        return;
    // The like status is optional: if the entry is absent or of another type, the player counts as
    // liked. The friend status below is required, and without it no popup opens.
    bool liked = true;
    auto like = getInfo.find("user_like_status");
    if (like != getInfo.end())
        if (auto* l = dynamic_cast<QVTemplate::storage::CGetInfoUserLikeStatus*>(like->second.get()))
            liked = l->GetIsLiked();
    auto friendStatus = getInfo.find("user_friend_status");
    if (friendStatus == getInfo.end())
        return;
    auto* status = dynamic_cast<QVTemplate::storage::CGetInfoUserFriendStatus*>(friendStatus->second.get());
    if (!status)
        return;
    Poco::AutoPtr<QVTemplate::controller::CBasePopupController> popup(
        QVTemplate::controller::CProfilePopupControllerAbstract::MakeController(
            playerInfo->GetPlayer(), liked, status->GetStatus(), TableIdentity(true), false));
    QVTemplate::controller::CPopupQueueController::GetInstance()->AddPopup(
        popup, Poco::AutoPtr<QVTemplate::storage::CBaseInfo>(new QVTemplate::storage::CBaseInfo()), true);
}

void CBJInGameViewController::OnProgressTimerEnds(PlayerPtr player)
{
    // The panel goes first, so the user cannot tap a move after his time has run out; then the
    // table controller is told of the timeout.
    if (m_pView)
        m_pView->HideActionPanel(true);
    if (!m_spController.isNull())
        m_spController->PlayerActionTimeout(player);
    QV_LOG_DEBUG("CBJInGameViewController::OnProgressTimerEnds - game id: %lld , player id: %lld",
                 m_spGameInfo->GetGameId(), player.isNull() ? 0LL : player->GetPlayerId());
}

void CBJInGameViewController::RemoveRetryClaimRewardRecord()
{
    // Leaving at once forfeits the hand the table is playing (or taking bets for), not the one this
    // view shows until the next deal. A hand the dealer has played keeps its entry until its claim
    // is taken or the lobby's recovery settles it: the claim may be on its way, or refused.
    storage::CBJGameInfoPtr live = m_spController.isNull() ? storage::CBJGameInfoPtr() : m_spController->GetGameInfo();
    if (live.isNull())
        live = m_spGameInfo;
    // The comparison relies on the order of the stage values: from the dealer's turn onwards the
    // entry is kept, and at any earlier stage it is removed.
    if (live->GetGameStage() >= transaction::EBJGameStage_DealersTurn)
        return;
    RemoveRetryClaimRewardRecord(live->GetGamebleId(), live->GetRoomId(), live->GetTableId(), live->GetGameId());
}

void CBJInGameViewController::RemoveRetryClaimRewardRecord(const long long& gambleId, const long long& roomId,
                                                           const long long& tableId, const long long& gameId)
{
    Poco::AutoPtr<QVTemplate::manager::CCore> core = Core();
    if (core.isNull() || core->GetRetryClaimRewardManager().isNull())
        return;
    // The entry is described by its four ids alone, with no player. The gamble and room ids are
    // narrowed to int, as in TableIdentity.
    Poco::SharedPtr<QVTemplate::storage::CInGameIdentity> identity(new QVTemplate::storage::CInGameIdentity(
        static_cast<int>(gambleId), static_cast<int>(roomId), tableId, gameId,
        Poco::SharedPtr<QVTemplate::storage::CInGamePlayer>()));
    core->GetRetryClaimRewardManager()->RemoveClaimRewardQueue(identity);
}

engine::Point CBJInGameViewController::GetCardsLayerDefaultPosition(int seat)
{
    // One fixed point for each of the five seats, 0 to 4. Seat 2 gives (263, 447); any seat
    // outside the range, such as the -1 of a missing player, gives (0, 0).
    static const engine::Point kSeats[] = {{330, 145}, {270, 303}, {263, 447}, {269, 619}, {337, 720}};
    return seat >= 0 && seat < 5 ? kSeats[seat] : engine::Point(0, 0);
}

void CBJInGameViewController::PopScene()
{
    QV_LOG_DEBUG("CBJInGameViewController::PopScene");
    engine::Director::getInstance()->popScene();
}

// Supplies the scene that a rejoin will enter. OnPopupEvent treats a null result as a failure and
// retains any other, so the caller here gives up no reference of its own.
CBJInGameScene* CBJInGameViewController::MakeRejoinScene()
{
    return CBJInGameScene::scene();
}

void CBJInGameViewController::OnTaskCompleted(int /*code*/, int operation,
                                              QVTemplate::task::CAbstractTaskPtr /*task*/)
{
    if (operation != kRejoinGetTableFailed && operation != kRejoinJoinFailed)
        return;
    // A failed rejoin gives back the reference taken in OnPopupEvent. Clearing the pointer keeps a
    // second failure message from releasing the scene twice.
    if (m_pPendingScene)
    {
        m_pPendingScene->release();
        m_pPendingScene = nullptr;
    }
}

CBJInGameViewController::ControllerPtr CBJInGameViewController::GetController() const
{
    return m_spController;
}

// Tells the user that a rejoin failed. Code -1 shows the given message under the title "Error";
// every other code shows the configured connection texts and leaves the message unused.
void CBJInGameViewController::ShowRejoinFailure(int code, const std::string& message)
{
    Poco::AutoPtr<QVTemplate::storage::CGenericPopupInfo> info(new QVTemplate::storage::CGenericPopupInfo());
    info->SetType(QVTemplate::storage::CGenericPopupInfo::ePOPUPTYPE_MESSAGE);
    info->SetButtonType(QVTemplate::storage::CGenericPopupInfo::eBUTTONTYPE_OK);
    info->SetWithCloseButton(true);
    if (code == -1)
    {
        info->SetTitle("Error");
        info->SetMessage(message);
    }
    else
    {
        info->SetTitle(Config::s_strMsgPopupInternetErrTitle);
        info->SetMessage(Config::s_strMsgPopupInternetErrContent);
    }
    QVTemplate::controller::CPopupQueueController::GetInstance()->PopNow(
        Poco::AutoPtr<QVTemplate::controller::CBasePopupController>(
            new QVTemplate::controller::CGenericPopupController()),
        info);
    // Removes the loading cover that OnPopupEvent put over the running scene, which would
    // otherwise remain after the failure.
    if (auto* scene =
            dynamic_cast<QVTemplate::ui::CBaseScene*>(engine::Director::getInstance()->getRunningScene()))
        scene->RemoveLoading();
}

void CBJInGameViewController::OnGetTable(int code, const QVTemplate::storage::CActionGameGetTable* action)
{
    // Finding a table is only the first half of a rejoin, so success leaves the loading cover and
    // the pending scene for OnJoinGame to deal with.
    if (code >= 0 && action && action->GetErrMsg().empty())
        return; // the join follows
    ShowRejoinFailure(code, "No available table.");
    // The message carries the failed operation, which OnTaskCompleted recognises as a reason to
    // drop the pending scene.
    if (auto messages = Messages())
        messages->OnTaskCompleted(this, code, kRejoinGetTableFailed, QVTemplate::task::CAbstractTaskPtr());
}

void CBJInGameViewController::OnJoinGame(int code, const QVTemplate::storage::CActionGameJoin* action)
{
    // Success needs all three: a code that is not negative, an action, and an empty error text in
    // it.
    if (code >= 0 && action && action->GetErrMsg().empty())
    {
        // The cover is removed before the scene is replaced, while the scene that shows it is
        // still the running one.
        if (auto* scene =
                dynamic_cast<QVTemplate::ui::CBaseScene*>(engine::Director::getInstance()->getRunningScene()))
            scene->RemoveLoading();
        if (auto* pending = dynamic_cast<engine::Scene*>(m_pPendingScene))
            engine::Director::getInstance()->replaceScene(pending);
        if (m_pPendingScene)
        {
            // The reference from OnPopupEvent is released only after the director has been given
            // the scene, so the scene is alive throughout the replacement.
            m_pPendingScene->release();
            m_pPendingScene = nullptr;
        }
        return;
    }
    ShowRejoinFailure(code, "Unable to enter room.");
    if (auto messages = Messages())
        messages->OnTaskCompleted(this, code, kRejoinJoinFailed, QVTemplate::task::CAbstractTaskPtr());
}

void CBJInGameViewController::OnPopupEvent(std::string popupTag, int button)
{
    // Other popups can report here as well; only the rejoin question is answered.
    if (popupTag != "RejoinTable")
        return;
    if (button == QVTemplate::controller::CGenericPopupController::kYes)
    {
        QV_LOG_DEBUG("Rejoin");
        Poco::AutoPtr<QVTemplate::manager::CCore> core = Core();
        QVTemplate::storage::CUserPtr user;
        if (!core.isNull() && !core->GetAccountManager().isNull())
            user = core->GetAccountManager()->GetCurrentUserCopy();
        Poco::AutoPtr<storage::CBJRoom> room = m_spGameInfo->GetRoom();
        // A missing room counts as a minimum bet of 0, so the chip test does not turn the user
        // away for lack of a room.
        const long long minBet = room.isNull() ? 0 : room->GetMinBet();
        // Having exactly the minimum is enough: with a minimum of 100, 100 chips go on and 99 lead
        // to LeaveRoom. If the account cannot be read, the test is skipped.
        if (!user.isNull() && user->GetChip() < minBet)
        {
            QV_LOG_DEBUG("Rejoin Fail - Out Of Chips - Player Chips: %lldMin Bet: %lld", user->GetChip(),
                         minBet);
            LeaveRoom(true, false);
            return;
        }
        if (auto* scene =
                dynamic_cast<QVTemplate::ui::CBaseScene*>(engine::Director::getInstance()->getRunningScene()))
            scene->ShowLoading(QVTemplate::eLOADING_TYPE_NORMAL, QVTemplate::eLOADING_NEXT_BTN_TO_NONE);
        CBJInGameScene* next = MakeRejoinScene();
        if (!next)
        {
            ShowRejoinFailure(-1, "Unable to enter room.");
            return;
        }
        // A scene left from an earlier attempt is released before the new one takes its place, so
        // at most one is held.
        if (m_pPendingScene)
            m_pPendingScene->release();
        // The scene is retained and stored before EnterGame starts, so OnJoinGame finds it in
        // place whenever the answer comes.
        next->retain();
        m_pPendingScene = next;
        next->EnterGame(room, m_spGameInfo->GetTableMode(), this, 0);
    }
    else if (button == QVTemplate::controller::CGenericPopupController::kNo)
    {
        QV_LOG_DEBUG("Leave Now");
        // The table is left only if a lobby scene could be made; otherwise the present scene
        // stays.
        if (engine::Scene* lobby = QVTemplate::ui::CMainMenuSceneAbstract::scene())
            engine::Director::getInstance()->replaceScene(lobby);
    }
}

// Leaves the table in one of two ways. With leaveNow false the step waits behind the queued ones,
// so the hand plays to its end on screen; with true the queue is shut down and the same step runs
// directly.
void CBJInGameViewController::LeaveRoom(bool outOfChips, bool leaveNow)
{
    QV_LOG_DEBUG("CBJInGameViewController::LeaveRoom - out of chips %d, now %d", outOfChips ? 1 : 0,
                 leaveNow ? 1 : 0);
    if (!leaveNow)
    {
        PushAction(CBJActionLeaveRoom::Create(outOfChips));
        return;
    }
    // Leaving at once: nothing queued plays any more, and the step runs without the queue.
    if (m_pAnimationQueue)
        m_pAnimationQueue->Shutdown();
    // The holder keeps the step alive while it runs, since no queue owns it here. Run gets a null
    // pointer for the same reason.
    TBJRefCountPtr<CBJAnimation> step(CBJActionLeaveRoom::Create(outOfChips));
    step->Run(nullptr);
}

Poco::AutoPtr<QVTemplate::controller::CChatroomControllerAbstract>
CBJInGameViewController::GetChatroom() const
{
    return m_spChatroom;
}

} // namespace ui
} // namespace blackjack
