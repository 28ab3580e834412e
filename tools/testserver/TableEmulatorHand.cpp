// The table emulator: the hand as the server deals and settles it, and the
// server's own time-outs for players who do not act.
#include "testserver/TableEmulator.h"
#include "testserver/TableEmulatorPrivate.h"
#include "testserver/TableRules.h"

#include <algorithm>

namespace testserver {

// ---------------------------------------------------------------- the hand

void TableEmulator::Deal(Table& t)
{
    // Bettors are gathered in seat order, and the cards are drawn in that same order further down.
    // A seat whose id finds no player is passed over.
    std::vector<Player*> bettors;
    for (long long seat : t.seats)
    {
        Player* p = PlayerById(seat);
        if (!p)
            continue;
        // The stake on the first hand decides who is dealt in. Someone seated without one is
        // marked as waiting and gets no cards this time.
        const bool bet = !p->hands.empty() && p->hands[0].bet > 0;
        p->waiting = !bet;
        if (bet)
            bettors.push_back(p);
    }
    if (t.handScript)
    {
        std::vector<long long> pids;
        for (Player* p : bettors)
            pids.push_back(p->pid);
        // The script is kept until its player has a bet in the deal; until then hands are dealt
        // from the shoe as usual. Once used it is cleared, so it serves a single hand.
        if (std::find(pids.begin(), pids.end(), t.handScriptPid) != pids.end())
        {
            // The shoe gets the script before the first Draw below, and the script gets the pids
            // in dealing order, so it can tell whose card comes when.
            t.shoe->ScriptHand(t.handScript(pids));
            Log("scripted hand pid=" + std::to_string(t.handScriptPid) + " game=" + std::to_string(t.gameId));
            t.handScript = nullptr;
            t.handScriptPid = 0;
        }
    }
    // One card to each bettor, then the dealer's hole card, then a second round and the up card.
    // With bettors A and B the six draws go to A, B, hole, A, B, up.
    for (Player* p : bettors)
        p->hands[0].cards.push_back(t.shoe->Draw());
    const int hole = t.shoe->Draw();
    for (Player* p : bettors)
        p->hands[0].cards.push_back(t.shoe->Draw());
    const int up = t.shoe->Draw();
    // The hole card must stay at index 0 and the up card at index 1: StatusJson shows dealer[1]
    // and puts 0 in place of the other until the dealer has played.
    t.dealer = {hole, up};
    t.dealt = true;
    // An up card of rank 1 opens stage 1, the insurance question; any other card goes straight to
    // stage 2, the players' turns.
    t.stage = TableRules::Rank(up) == 1 ? 1 : 2;
    t.stageTs = m_clock.Now();
    Log("deal game=" + std::to_string(t.gameId) + " players=" + std::to_string(bettors.size()) +
        " stage=" + std::to_string(t.stage));

    Json::Value txns(Json::arrayValue);
    // Pid 0 stands for the table itself in the records. The push comes after stage, dealer and
    // hands are set because it carries the whole status.
    txns.append(Record(t, 0, NewAction("prepare_start")));
    txns.append(Record(t, 0, NewAction("start")));
    PushGameAction(t, txns);
    if (t.stage == 1)
    {
        // Bots decline at once, since NextStage refuses stage 2 while somebody in the hand has not
        // answered.
        for (Player* p : bettors)
        {
            if (!p->bot)
                continue;
            // A bot told to sit the question out leaves it to the others' idle reports.
            if (!p->script.empty() && p->script.front() == "no-insurance")
            {
                p->script.pop_front();
                continue;
            }
            Insure(t, *p, false);
        }
        // No turn begins yet: stage 1 ends through NextStage, on a client's bj_next_stage or from
        // ExpireTable.
        return;
    }
    BeginTurns(t);
    RunBots(t);
}

// Gives the turn to the first hand of the lowest seat still playing. If there is none, turnSeat
// stays -1, which NextStage reads as the players being done.
void TableEmulator::BeginTurns(Table& t)
{
    t.turnSeat = -1;
    t.turnHand = 0;
    for (int i = 0; i < kSeats; ++i)
    {
        Player* p = PlayerById(t.seats[i]);
        if (p && IsPlaying(t, *p))
        {
            t.turnSeat = i;
            break;
        }
    }
    t.turnTs = m_clock.Now();
}

// A player's further hands come before the next seat. With two hands after a split, turnHand 0
// moves to 1 in the same seat; the next call finds 2 < 2 false and looks at the higher seats. If
// none is playing, turnSeat ends at -1. The turn's clock restarts in both cases.
void TableEmulator::AdvanceTurn(Table& t)
{
    if (t.turnSeat < 0)
        return;
    Player* p = PlayerById(t.seats[t.turnSeat]);
    if (p && t.turnHand + 1 < static_cast<int>(p->hands.size()))
    {
        ++t.turnHand;
        t.turnTs = m_clock.Now();
        return;
    }
    const int from = t.turnSeat;
    t.turnSeat = -1;
    t.turnHand = 0;
    for (int i = from + 1; i < kSeats; ++i)
    {
        Player* next = PlayerById(t.seats[i]);
        if (next && IsPlaying(t, *next))
        {
            t.turnSeat = i;
            break;
        }
    }
    t.turnTs = m_clock.Now();
}

// Plays bots' turns until a human is due, a bot pauses or the players are done. Stand calls this
// method again from inside, so the turn may have moved several seats when it returns; the loop
// therefore reads stage and turn afresh on each round.
void TableEmulator::RunBots(Table& t)
{
    // Bounded: a bot hand takes at most a handful of moves.
    for (int guard = 0; guard < 64 && t.stage == 2 && t.turnSeat >= 0; ++guard)
    {
        Player* bot = PlayerById(t.seats[t.turnSeat]);
        if (!bot || !bot->bot)
            return;
        // A bot thinking over its move makes it when its time is up (ExpireTable).
        if (t.botThinksUntil > 0)
        {
            // A pause still running leaves the turn where it is; ExpireTable calls in again once
            // the time is up.
            if (m_clock.Now() < t.botThinksUntil)
                return;
            t.botThinksUntil = 0;
        }
        else if (!bot->script.empty() && bot->script.front() == "think")
        {
            bot->script.pop_front();
            // The clock counts whole seconds: two of them are more than one second from now.
            t.botThinksUntil = m_clock.Now() + 2;
            Log("bot thinks pid=" + std::to_string(bot->pid));
            return;
        }
        else if (!bot->script.empty() && bot->script.front() == "hold")
        {
            // With turnTs 100 and actionTimeout 20 the bot moves at 120, while ExpireTable would
            // stand it only a grace later. The max keeps the moment in the future even if the
            // turn's time is already over.
            bot->script.pop_front();
            // Up to the end of its turn's time, before the server's own time-out stands it.
            t.botThinksUntil = std::max(t.turnTs + t.actionTimeout, m_clock.Now() + 1);
            Log("bot holds pid=" + std::to_string(bot->pid));
            return;
        }
        const int hand = t.turnHand;
        // This refers into the bot's hands, and a successful Split may move them in memory. It is
        // read again below only after a move that was refused and so changed nothing.
        const std::vector<int>& cards = bot->hands[hand].cards;
        std::string move;
        if (!bot->script.empty())
        {
            move = bot->script.front();
            bot->script.pop_front();
        }
        // Starting from a refusal sends an empty script, an unknown word or a refused move on to
        // the default play below.
        TableReply done = TableReply::Error(kErrRefused, "");
        if (move == "hit")
            done = Hit(t, *bot, hand);
        else if (move == "double")
            done = Double(t, *bot, hand);
        else if (move == "split")
            done = Split(t, *bot, hand);
        else if (move == "stand")
            done = Stand(t, *bot, hand);
        if (done.suc)
            continue;
        // The same limits as in Hit, so the default play does not ask for a card it would be
        // refused. Doubling does not end a hand: with the script used up, the next round finds it
        // doubled and stands it.
        const bool canHit = !bot->hands[hand].doubled && TableRules::HardTotal(cards) < 21 && cards.size() < 6;
        if (canHit && TableRules::SoftTotal(cards) < 17)
            Hit(t, *bot, hand);
        else
            Stand(t, *bot, hand);
    }
}

// Finishes the dealer's hand and then settles, in that order, because SettleClaims compares the
// players with the dealer's final cards. NextStage has set stage 3 before calling.
void TableEmulator::PlayDealer(Table& t)
{
    while (TableRules::DealerMustHit(t.dealer) && t.dealer.size() < 10)
        t.dealer.push_back(t.shoe->Draw());
    // From here StatusJson lists the dealer's real cards, the hole card included.
    t.dealerPlayed = true;
    Json::Value deal = NewAction("deal");
    for (int card : t.dealer)
        deal["all_cards"].append(card);
    Json::Value txns(Json::arrayValue);
    txns.append(Record(t, 0, deal));
    PushGameTxns(t, txns);
    SettleClaims(t);
}

// Works out what each player of the hand may claim and stores it with the game. No chips move
// here: ClaimReward pays when the client names the same figures.
void TableEmulator::SettleClaims(Table& t)
{
    Game& g = Current(t);
    // A player who left during the hand keeps its result: it can be claimed later.
    std::vector<long long> players(t.seats, t.seats + kSeats);
    players.insert(players.end(), t.left.begin(), t.left.end());
    for (long long pid : players)
    {
        // A leaver's hand as he left it: a join elsewhere since then does not take it from him.
        auto copy = t.leftAsTheyWent.find(pid);
        Player* p = SeatOf(t, pid) < 0 && copy != t.leftAsTheyWent.end() ? &copy->second : PlayerById(pid);
        // A pid that already has a claim is passed over, so one met twice is not settled twice.
        if (!p || !PlayedIn(t, *p) || g.claims.count(p->pid))
            continue;
        Claim claim;
        int wins = 0;
        for (const Hand& h : p->hands)
        {
            const TableRules::HandResult r = TableRules::Settle(t.dealer, h.cards, h.split, h.bet);
            claim.chips = TableRules::ChipsPlus(claim.chips, r.chips);
            claim.exp += r.exp;
            wins += r.win ? 1 : 0;
        }
        // The insurance stake left the player's chips when he bought it, so three times the stake
        // returns it with two to one on top: a bet of 100, insured for 50, adds 150.
        if (p->insured && t.insuranceWins)
            claim.chips = TableRules::ChipsPlus(claim.chips, TableRules::ChipsTimes(p->insuranceStake, 3));
        // One winning hand is enough, even if the other hands of a split lost.
        claim.win = wins > 0;
        g.claims[p->pid] = claim;
        Log("result pid=" + std::to_string(p->pid) + " game=" + std::to_string(g.id) +
            " chip=" + std::to_string(claim.chips) + " exp=" + std::to_string(claim.exp) +
            " win=" + std::to_string(claim.win));
    }
}

// Closes the running game and opens the next. The end and the leaves are recorded while gameId is
// still the old one, so they belong to the game they finish.
void TableEmulator::EndGame(Table& t)
{
    t.shoe->EndHand();
    Game& g = Current(t);
    // Taken before the end is recorded because that record tells the clients the next game's id.
    const long long next = m_nextGameId++;
    Json::Value end = NewAction("end");
    end["next_game_id"] = Json::Value(static_cast<Json::Int64>(next));
    Json::Value txns(Json::arrayValue);
    txns.append(Record(t, 0, end));
    t.stage = 4;
    PushGameTxns(t, txns);
    for (long long seat : t.seats)
    {
        Player* p = PlayerById(seat);
        if (!p || !p->leaveAfterGame)
            continue;
        Json::Value leave(Json::arrayValue);
        // Recorded before the seat is emptied, so the leaver is still in the record's sn_list.
        leave.append(Record(t, p->pid, NewAction("leave_after_game")));
        PushGameTxns(t, leave);
        RemoveFromSeat(t, *p);
    }
    // Must be stored before OpenGame clears hands, dealer and leavers; GetGameStatus answers from
    // it once the game is past. The game itself stays in t.games, so its claims can still be made.
    g.finalStatus = StatusJson(t);
    t.gameId = next;
    OpenGame(t);
}

// Creates the entry for gameId and resets what belongs to one hand, for the table and for those
// seated.
void TableEmulator::OpenGame(Table& t)
{
    Game& g = t.games[t.gameId];
    g.id = t.gameId;
    t.stage = 0;
    t.dealt = false;
    t.dealerPlayed = false;
    t.insuranceWins = false;
    // Zero means no start is planned: StartGame and ExpireTable do not deal until BetBots has set
    // a time.
    t.startTs = 0;
    t.stageTs = m_clock.Now();
    t.dealer.clear();
    t.turnSeat = -1;
    t.turnHand = 0;
    t.left.clear();
    t.leftAsTheyWent.clear();
    for (long long seat : t.seats)
    {
        Player* p = PlayerById(seat);
        if (!p)
            continue;
        p->hands.clear();
        p->waiting = false;
        p->insured = false;
        p->insuranceStake = 0;
        p->insuranceAnswered = false;
        p->claimed = false;
    }
    Json::Value txns(Json::arrayValue);
    txns.append(Record(t, 0, NewAction("null")));
    PushGameAction(t, txns);
}

// Empties the seat, keeps the hand for settling if it was dealt, and passes the turn on. It
// records and pushes nothing: EndGame, LeaveGame, PlayerIdle and ClaimReward do that beforehand.
void TableEmulator::RemoveFromSeat(Table& t, Player& p)
{
    const int seat = SeatOf(t, p.pid);
    if (seat < 0)
        return;
    const bool turn = t.stage == 2 && t.turnSeat == seat;
    t.seats[seat] = 0;
    if (t.handScriptPid == p.pid)
    {
        t.handScript = nullptr;
        t.handScriptPid = 0;
    }
    t.left.push_back(p.pid);
    p.tableId = 0;
    p.leaveAfterGame = false;
    // The copy holds the hands as they are now, since the player's own record may take on another
    // table's hand. Before the deal there is no hand to keep.
    if (t.dealt)
        t.leftAsTheyWent[p.pid] = p;
    if (turn)
    {
        t.turnSeat = seat; // walk on from the empty seat
        t.turnHand = 0;
        // The search starts at the next seat, so the leaver's other split hands are skipped too:
        // from seat 2 it looks at 3 and 4.
        const int from = seat;
        t.turnSeat = -1;
        for (int i = from + 1; i < kSeats; ++i)
        {
            Player* next = PlayerById(t.seats[i]);
            if (next && IsPlaying(t, *next))
            {
                t.turnSeat = i;
                break;
            }
        }
        t.turnTs = m_clock.Now();
        RunBots(t);
    }
}

// ---------------------------------------------------------------- the server's own time-outs

void TableEmulator::Expire()
{
    // The lock covers the whole round over the tables. A std::mutex cannot be taken twice by one
    // thread, so nothing called from here may use a public method that locks.
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto& entry : m_tables)
        ExpireTable(entry.second);
}

// Goes through the stages in order and does whatever is overdue, so one call can carry a table
// through more than one of them. The extra kServerGrace lets a client's own request or idle
// report, accepted from the plain limit on, come first.
void TableEmulator::ExpireTable(Table& t)
{
    const long long now = m_clock.Now();
    if (!t.dealt)
    {
        // The hand is dealt at its planned start whether or not a client asks for it: a seated
        // client's start_game only comes first. A grace leaves the clients the first word.
        if (t.startTs == 0 || now < t.startTs + kServerGrace)
            return;
        Log("time-out deal game=" + std::to_string(t.gameId));
        Deal(t);
    }
    if (t.stage == 1)
    {
        bool answered = true;
        for (long long seat : t.seats)
        {
            Player* p = PlayerById(seat);
            if (!p || !IsPlaying(t, *p) || p->insuranceAnswered)
                continue;
            if (now < t.stageTs + t.actionTimeout + kServerGrace)
            {
                answered = false;
                continue;
            }
            Log("time-out insurance declined pid=" + std::to_string(p->pid));
            Insure(t, *p, false);
        }
        // Counted from the last record, which a decline made in the loop above has just renewed;
        // seated clients thus get a grace in which to ask for the next stage themselves.
        if (!answered || now < t.lastActTs + kServerGrace)
            return;
        Log("time-out next stage 2 game=" + std::to_string(t.gameId));
        NextStage(t, 2);
    }
    if (t.stage == 2 && t.botThinksUntil > 0 && now >= t.botThinksUntil)
        RunBots(t);
    // Bounded: each round stands one player's hand.
    for (int guard = 0; guard < 32 && t.stage == 2 && t.turnSeat >= 0; ++guard)
    {
        Player* p = PlayerById(t.seats[t.turnSeat]);
        if (!p || now < t.turnTs + t.actionTimeout + kServerGrace)
            return;
        Log("time-out stand pid=" + std::to_string(p->pid) + " hand=" + std::to_string(t.turnHand));
        // Stand passes the turn on and restarts its clock, so the next hand gets its own full
        // time. Five seats with at most four hands make 20 turns, within the bound of 32.
        Stand(t, *p, t.turnHand);
    }
    if (t.stage == 2 && t.turnSeat < 0)
    {
        if (now < t.lastActTs + kServerGrace)
            return;
        Log("time-out next stage 3 game=" + std::to_string(t.gameId));
        NextStage(t, 3);
    }
    // Stage 3 stays open for kEndDelay and a grace, in which players can claim before the table
    // moves on.
    if (t.stage == 3 && now >= t.stageTs + kEndDelay + kServerGrace)
    {
        for (long long seat : t.seats)
        {
            Player* p = PlayerById(seat);
            if (p && !p->bot && !Present(t, *p))
                p->leaveAfterGame = true; // gone: out at the end, the result kept
        }
        Log("time-out end game=" + std::to_string(t.gameId));
        EndGame(t);
    }
}

} // namespace testserver
