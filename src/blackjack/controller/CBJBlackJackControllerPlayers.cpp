// The table controller: the virtual player and idle players, gifts sent at the
// table, level-ups and the posts that go with them.
#include "blackjack/controller/CBJBlackJackController.h"
#include "blackjack/controller/CBJBlackJackControllerPrivate.h"

namespace blackjack
{
namespace controller
{

using storage::CBJCards;
using namespace manager;

namespace
{

// Runs the parts of a blackjack table that sit beside the user's own play: gifts, popups, the
// virtual player, idle seats and the closing claim of a hand. Seat and hand data are read from
// m_pGameInfo, requests go out through m_pBlackJackManager, and the screen is told through
// m_pViewController only while HasView() holds. A gift use is bracketed by OnPreGiftUse, which
// notes the game and transaction number, and OnPostGiftUse, which compares them with what the
// reply brought. The virtual player's moves pass through ThinkAction into m_pVirtualPlayerDecision
// and from there become a bet, an insurance answer or a card action. PlayerClaimReward ends the
// hand and completes leaves that were pending.
const float kTableInsuranceSeconds = 25.0f;
// A viewer who sat a hand out this long is reported as leaving with the own claim.
const Poco::Timestamp::TimeDiff kIdleLeaveMicroseconds = 10000000;

} // namespace

// ---------------------------------------------------------------------------------------------
// The virtual player and idle players

// ---------------------------------------------------------------------------------------------
// Gifts at the table

void CBJBlackJackController::UpdateGiftConsumerPlayers()
{
    m_pGiftConsumer->SetPlayerInGameIdentity(TableIdentity(m_pGameInfo->GetCurrentPlayer()));
    PlayerPtr seated = m_pGameInfo->GetVirtualPlayer();
    // With no virtual player seated nothing is passed on, not even an empty identity, so this call
    // does not withdraw one given earlier.
    if (seated)
        m_pGiftConsumer->SetVirtualPlayerIdentity(TableIdentity(seated));
}

void CBJBlackJackController::UseGift(Poco::AutoPtr<QVTemplate::storage::CWSGameActionUseGift> useGift,
                                     long long playerId,
                                     Poco::SharedPtr<QVTemplate::storage::CInGameIdentity> identity)
{
    // The two arguments are independent and either may be null. Init has to come before UseGift,
    // so that the gift is used under the identity that came with it.
    if (!identity.isNull())
        m_pGiftConsumer->Init(identity, true);
    if (!useGift.isNull())
        m_pGiftConsumer->UseGift(useGift, playerId);
}

void CBJBlackJackController::OnPreGiftUse()
{
    // The panel stays masked from here until OnPostGiftUse lifts it, so the two calls must come in
    // pairs.
    if (HasView())
        m_pViewController->EnablePanelMask(true);
    PlayerPtr own = m_pGameInfo->GetCurrentPlayer();
    // Snapshot for TakeGiftUseNumber: the game id tells whether the hand is still the same, the SN
    // whether the use produced a new number. Without an own seat the SN is noted as -1, which no
    // valid number equals, so a positive number found later counts as new.
    m_llGiftUseGameId = m_pGameInfo->GetGameId();
    m_llGiftUseSn = own ? own->GetSN() : -1;
}

void CBJBlackJackController::OnPostGiftUse()
{
    if (HasView())
        m_pViewController->EnablePanelMask(false);
    TakeGiftUseNumber();
}

void CBJBlackJackController::TakeGiftUseNumber()
{
    // The reply was read on a worker, which wrote the use's number to the seat the request named;
    // the table's own numbers move only with the stream, whose frame of the use may come after the
    // user's next request, or late: the stream owes it from now on and asks for it as for a
    // missing one. A number from a hand gone since, or none written (a refused use), changes
    // nothing.
    PlayerPtr own = m_pGameInfo->GetCurrentPlayer();
    if (!own || m_pGameInfo->GetGameId() != m_llGiftUseGameId)
        return;
    const long long sn = own->GetSN();
    // With 41 noted before the use, 42 here is the number of the use and goes on; 41 again, or a
    // value of 0 or less, means there is none to take.
    if (sn <= 0 || sn == m_llGiftUseSn)
        return;
    QV_LOG_DEBUG("CBJBlackJackController the user's gift use is transaction %lld of game %lld", sn,
                 m_llGiftUseGameId);
    m_pGameInfo->SetPlayerSN(own->GetPlayerId(), sn);
    m_pTranMgr->ExpectGameTransaction(m_llGiftUseGameId, sn);
}

// Shows the gift at the seat of the player it names, and OnGiftConsumed takes it off again.
// Without a view the event is dropped, not kept for later.
void CBJBlackJackController::OnGiftUse(const Poco::SharedPtr<QVTemplate::storage::CConsumedGift>& gift)
{
    if (gift.isNull() || !HasView())
        return;
    m_pViewController->UseGift(m_pGameInfo->GetPlayer(gift->GetPid()), gift->GetItemId(), gift->GetDuration(),
                               gift->GetAnimationMode());
}

void CBJBlackJackController::OnGiftConsumed(const Poco::SharedPtr<QVTemplate::storage::CConsumedGift>& gift)
{
    if (gift.isNull() || !HasView())
        return;
    m_pViewController->RemoveGift(m_pGameInfo->GetPlayer(gift->GetPid()));
}

// Returns true only when a popup was queued. No win, no room, a zero minimum bet or no suggested
// gift all give false and leave the popup queue untouched.
bool CBJBlackJackController::ShowGiftForTablePopup()
{
    const long long lastWon = m_pGameInfo->GetCurrentPlayerLastWonAmount();
    QV_LOG_DEBUG("CBJBlackJackController::ShowGiftForTablePopup: Last Won = %lld", lastWon);
    Poco::AutoPtr<storage::CBJRoom> room = m_pGameInfo->GetRoom();
    const long long minBet = room.isNull() ? 0 : room->GetMinBet();
    // The zero test also guards the division below, and covers a missing room, for which minBet
    // was set to 0.
    if (lastWon <= 0 || minBet == 0)
        return false;
    Poco::SharedPtr<QVTemplate::manager::CGiftManager> gifts =
        m_pCore.isNull() ? Poco::SharedPtr<QVTemplate::manager::CGiftManager>() : m_pCore->GetGiftManager();
    // The suggestion depends on the size of the win relative to the table: a win of 250 at a
    // minimum bet of 100 asks for 2.5. Both sides are cast first, as integer division would give
    // 2.
    Poco::SharedPtr<QVTemplate::storage::CItem> gift =
        gifts.isNull() ? Poco::SharedPtr<QVTemplate::storage::CItem>()
                       : gifts->GetSuggestGift(static_cast<float>(lastWon) / static_cast<float>(minBet));
    if (gift.isNull())
        return false;
    QVTemplate::controller::CGiftForTablePopupControllerAbstract::PlayerList players(
        new std::vector<Poco::SharedPtr<QVTemplate::storage::CPlayer>>());
    for (const auto& entry : m_pGameInfo->GetPlayerList())
    {
        if (!entry.second)
            continue;
        // The popup gets fresh player objects holding just the id and name, so they do not follow
        // later changes to the table's own players.
        Poco::SharedPtr<QVTemplate::storage::CPlayer> player(new QVTemplate::storage::CPlayer());
        player->SetPid(entry.first);
        player->SetName(entry.second->GetName());
        players->push_back(player);
    }
    m_pGiftForTablePopupController = new QVTemplate::controller::CGiftForTablePopupControllerAbstract(
        gift, players, TableIdentity(m_pGameInfo->GetCurrentPlayer()));
    QVTemplate::controller::CPopupQueueController::GetInstance()->AddPopup(
        m_pGiftForTablePopupController, new QVTemplate::storage::CBaseInfo(), true);
    return true;
}

// The popup appears even when the core, the level manager or the level's entry is missing; the
// three rewards then stay at 0.
void CBJBlackJackController::ShowLevelUp(int level)
{
    int chips = 0, gold = 0, tickets = 0;
    Poco::SharedPtr<QVTemplate::manager::CGameInfoManager> levels =
        m_pCore.isNull() ? Poco::SharedPtr<QVTemplate::manager::CGameInfoManager>() : m_pCore->GetGameInfoManager();
    Poco::SharedPtr<QVTemplate::storage::CLevel> reward = levels.isNull() ? nullptr : levels->GetLevelByLvl(level);
    if (reward)
    {
        chips = reward->GetRewardChip();
        gold = reward->GetRewardGold();
        tickets = reward->GetRewardTicket();
    }
    QVTemplate::controller::CPopupQueueController::GetInstance()->PopNow(
        new CBJLevelUpPopupController(level, chips, gold, tickets), new QVTemplate::storage::CBaseInfo());
}

void CBJBlackJackController::ShowVirtualPlayerLeft(const PlayerPtr& player)
{
    // Its leave reply and its leave on the stream both finish the leave; the view hears it once.
    if (!player || player->GetPlayerId() == m_llVirtualLeaveShownPid)
        return;
    // Noted before the view is checked, so a leave that came while there was no view is not
    // announced by the second report either.
    m_llVirtualLeaveShownPid = player->GetPlayerId();
    if (HasView())
        m_pViewController->LeaveGame(player);
}

// Asks for a seat for the virtual player unless one is held or on its way. A player marked as left
// does not count as seated, so a new one can follow it.
void CBJBlackJackController::CreateVirtualPlayer()
{
    const int mode = static_cast<int>(m_pGameInfo->GetTableMode());
    if (mode == 1 || mode == 2 || m_bVirtualPlayerJoining)
        return;
    PlayerPtr seated = m_pGameInfo->GetVirtualPlayer();
    if (seated && !seated->GetIsLeft())
        return;
    // Seated by the join reply but not yet in a game status: still ours.
    if (!seated && m_pGameInfo->GetVirtualPlayerId() > 0)
        return;
    QV_LOG_DEBUG("CBJBlackJackController CreateVirtualPlayer");
    // Set before the request goes out: until it is cleared, further calls return at the top
    // instead of sending a second join.
    m_bVirtualPlayerJoining = true;
    m_llVirtualJoinTaskId = NewTaskId();
    m_pBlackJackManager->JoinGame(m_llVirtualJoinTaskId, this, static_cast<int>(m_pGameInfo->GetRoomId()),
                                  m_pGameInfo->GetTableId(), true);
}

// Does nothing if no virtual player is seated, if it has already left or if its leave is under
// way, so repeated calls do not send a second leave.
void CBJBlackJackController::DeleteVirtualPlayer(bool immediately)
{
    PlayerPtr seated = m_pGameInfo->GetVirtualPlayer();
    if (!seated || seated->GetIsLeft() || m_bVirtualPlayerLeaving)
        return;
    QV_LOG_DEBUG("CBJBlackJackController DeleteVirtualPlayer");
    LeaveGame(immediately, true);
}

void CBJBlackJackController::VirtualPlayerSetBet()
{
    PlayerPtr seated = m_pGameInfo->GetVirtualPlayer();
    if (!seated)
        return;
    Poco::AutoPtr<storage::CBJRoom> room = m_pGameInfo->GetRoom();
    // Before the deal there are no cards, hands or bet, so an empty pointer and zeros are passed;
    // the room and the chip stock are what the decision has to go on.
    m_pVirtualPlayerDecision = m_pVirtualPlayer->ThinkAction(Poco::SharedPtr<CBJCards>(), room,
                                                             storage::EBJGamePlayState_Betting, 0,
                                                             seated->GetChipStock(), 0, 0);
    const long long minBet = room.isNull() ? 0 : room->GetMinBet();
    const bool minimum =
        !m_pVirtualPlayerDecision.isNull() &&
        m_pVirtualPlayerDecision->GetDecision() == storage::EBJDecisionType_BetMinimum;
    // Only an explicit BetMinimum gives the minimum. Any other decision, or none, bets five times
    // as much: at a minimum of 100 the bet is 100 or 500.
    const long long bet = minimum ? minBet : 5 * minBet;
    seated->SetBet(bet);
    m_llVirtualBetGameId = m_pGameInfo->GetGameId();
    SetBet(bet, true);
}

void CBJBlackJackController::VirtualPlayerBuyInsurence()
{
    PlayerPtr seated = m_pGameInfo->GetVirtualPlayer();
    if (!seated)
        return;
    m_pVirtualPlayerDecision =
        m_pVirtualPlayer->ThinkAction(seated->GetCards(0), m_pGameInfo->GetRoom(), storage::EBJGamePlayState_Insurance,
                                      seated->GetNumOfHands(), seated->GetChipStock(), seated->GetBet(), 0);
    // A missing decision counts as a refusal, and the refusal is still sent, so the insurance
    // question gets an answer either way.
    const bool buy = !m_pVirtualPlayerDecision.isNull() &&
                     m_pVirtualPlayerDecision->GetDecision() == storage::EBJDecisionType_BuyInsurance;
    Insurance(buy, true);
}

// The latest ThinkAction result, whether for a bet, insurance or a card. It can be null, and a
// finished hand that simply stands does not replace it.
Poco::AutoPtr<virtualPlayer::CBJVirtualPlayerDecision> CBJBlackJackController::GetVirtualPlayerDecision() const
{
    return m_pVirtualPlayerDecision;
}

void CBJBlackJackController::VirtualPlayerDoCardAction(int hand, int state)
{
    PlayerPtr seated = m_pGameInfo->GetVirtualPlayer();
    if (!seated)
        return;
    Poco::SharedPtr<CBJCards> cards = seated->GetCards(hand);
    // The first decision of its turn brings the turn to it on the table.
    if (hand == 0 && cards && cards->GetSizeOfDeck() == 2 && !cards->GetIsSplited() && HasView())
        m_pViewController->NextPlayer(seated);
    // A finished hand is stood at once without asking for a decision. The return matters, since
    // going on would act on the same hand twice.
    if (HandFinished(cards))
    {
        Stand(hand, true);
        return;
    }
    m_pVirtualPlayerDecision =
        m_pVirtualPlayer->ThinkAction(cards, m_pGameInfo->GetRoom(), static_cast<storage::EBJGamePlayState>(state),
                                      seated->GetNumOfHands(), seated->GetChipStock(), seated->GetBet(), hand);
    m_pVirtualPlayerActionController->TakeAction(m_pVirtualPlayerDecision, hand);
}

// Collects the playing seats other than the user's and the virtual player's, and hands them over
// with the 25 second limit. With no such seat no action is started.
void CBJBlackJackController::StartIdlePlayerRejectInsuranceTimer()
{
    std::vector<long long> others;
    for (const auto& entry : m_pGameInfo->GetPlayerList())
        if (entry.second && entry.second->IsPlaying() && !IsOwn(entry.first) && !IsVirtual(entry.first))
            others.push_back(entry.first);
    if (!others.empty())
        m_pIdlePlayerActionController->TakeIdleTableInsuranceAction(others, kTableInsuranceSeconds);
}

void CBJBlackJackController::UpdateStartGameWaitingList()
{
    // One reading serves the whole loop, so all viewers marked in this pass share the same time. A
    // viewer still waiting is marked anew, which restarts its count.
    const Poco::Timestamp now = ServerNow();
    for (const auto& entry : m_pGameInfo->GetPlayerList())
    {
        PlayerPtr player = entry.second;
        if (player && player->GetIsViewing() && !IsOwn(entry.first) && !IsVirtual(entry.first))
            player->SetIdleLeaveTimestamp(now);
    }
}

// Lists the players whose mark from UpdateStartGameWaitingList is more than 10 seconds old. It
// changes nothing, so a player is listed again on later calls for as long as the old mark stands.
std::vector<long long> CBJBlackJackController::GetIdlePlayerLeaveGameList() const
{
    std::vector<long long> idle;
    const Poco::Timestamp now = ServerNow();
    const Poco::Timestamp unset = Poco::Timestamp::fromEpochTime(0);
    for (const auto& entry : m_pGameInfo->GetPlayerList())
    {
        if (!entry.second)
            continue;
        const Poco::Timestamp mark = entry.second->GetIdleLeaveTimestamp();
        // Epoch 0 means never marked; without that test such a player would seem to have waited
        // since 1970. The limit itself is excluded: 10,000,000 microseconds is not enough,
        // 10,000,001 is.
        if (mark != unset && now - mark > kIdleLeaveMicroseconds)
            idle.push_back(entry.first);
    }
    return idle;
}

void CBJBlackJackController::UpdateStat(int hands, int naturals, int wins, int losses, int pushes,
                                        const long long& chips, const long long& biggest,
                                        const std::vector<int>& patterns)
{
    m_pBlackJackManager->UpdateUserStatistics(NewTaskId(), this, hands, naturals, wins, losses, pushes, chips,
                                              biggest, patterns);
}

void CBJBlackJackController::PostToFacebook(const std::string& title, const std::string& subtitle,
                                            const std::string& description, const std::string& picture)
{
    QVTemplate::manager::CFbManager* facebook = m_pCore.isNull() ? nullptr : m_pCore->GetFbManager();
    if (facebook)
        facebook->AutoFeed(title, subtitle, description, picture, Config::s_strAppDownloadLink, true);
}

namespace {

// "Won %s chips" with "120000" gives "Won 120000 chips". Only the first %s is replaced, and the
// value is not searched, so a percent sign in a user's name is printed as it is.
std::string FormatText(const std::string& format, const std::string& value)
{
    // The texts carry one %s; anything else in them is printed as it stands.
    const std::string::size_type at = format.find("%s");
    if (at == std::string::npos)
        return format;
    return format.substr(0, at) + value + format.substr(at + 2);
}

} // namespace

void CBJBlackJackController::PlayerClaimReward(const long long& tranId, const long long& playerId, int level,
                                               const long long& chipDelta, int /*expDelta*/)
{
    // Done for any claiming player, before the checks for the user's own seat, so that the virtual
    // player's and the others' numbers advance too.
    m_pGameInfo->SetPlayerSN(playerId, tranId);
    const bool own = IsOwn(playerId);
    // The queue holds the user's hand: the virtual player's claim leaves it for the user's own.
    if (own && HasView())
        m_pViewController->RemoveRetryClaimRewardRecord(m_pGameInfo->GetGamebleId(), m_pGameInfo->GetRoomId(),
                                                        m_pGameInfo->GetTableId(), m_pGameInfo->GetGameId());
    // The smallest gain that is posted is 100000, and only the user's own. If no user is signed
    // in, the title is filled with an empty name.
    if (own && chipDelta > 99999)
    {
        QVTemplate::storage::CUserPtr user = SignedInUser(m_pCore);
        PostToFacebook(FormatText(Config::s_strMsgFBWinBigMoneyTitle, user ? user->GetName() : std::string()),
                       FormatText(Config::s_strMsgFBWinBigMoneySubTitle, std::to_string(chipDelta)),
                       Config::s_strMsgFBWinBigMoneyDesc, Config::s_strMsgFBWinBigMoneyImg);
    }
    PlayerPtr player = m_pGameInfo->GetPlayer(playerId);
    // Levels only rise here: at level 4 a claim with 5 stores 5 and shows the popup, while a claim
    // with 4 or 3 changes nothing. The seat and the signed-in user are both updated so that they
    // agree.
    if (own && player && player->GetLevel() < level)
    {
        // A level not known yet (0) is learnt, not gained: no popup, as the recovery counts it.
        const bool levelUp = player->GetLevel() > 0;
        player->SetLevel(level);
        if (!m_pCore.isNull() && !m_pCore->GetAccountManager().isNull())
            m_pCore->GetAccountManager()->UpdateCurrentUser([level](QVTemplate::storage::CUser& user) { user.SetLvl(level); });
        if (levelUp)
            ShowLevelUp(level);
    }
    if (m_bCallLeaveRoomByIdle60sec || m_iIdleStandCnt < 1)
        ClearGameState(true);
    // A leave asked for during the hand is completed by the claim. The virtual player is sent off
    // first, while the user is still in the room.
    if (own && m_bOwnPlayerLeaving)
    {
        DeleteVirtualPlayer(true);
        LeaveRoom(false);
    }
    else if (IsVirtual(playerId) && m_bVirtualPlayerLeaving)
    {
        // Marking the seat as left and resetting the id to -1 undo the two signs by which
        // CreateVirtualPlayer takes the virtual player as still present.
        m_pGameInfo->SetPlayerAsLeft(playerId);
        m_pGameInfo->SetVirtualPlayerId(-1);
    }
}

} // namespace controller
} // namespace blackjack
