/*
 * Settles one finished play of a mini-game, charging its tickets and paying out the reward the
 * client says it won. The handler finds the game and the row for the player's level, checks the
 * claimed figures against them through Row and Holds, and only then touches the account. Each
 * check returns on failure with its own error code, so the changes at the end are made together or
 * not at all.
 */
#include "testserver/screens/MiniGameClaims.h"
#include "testserver/TableRules.h"

#include <string>

namespace testserver {

namespace {

const int kGoldenGoal = 2;

enum EClaimError
{
    eUNKNOWN_GAME = 31,
    eLEVEL_MISMATCH = 32,
    eNO_ROW = 33,
    eWRONG_COST = 34,
    eNOT_ENOUGH_TICKETS = 35,
    eBAD_AMOUNTS = 36,
    eNOT_A_REWARD = 37,
};

struct Claim
{
    long long like = 0, gift = 0, chip = 0, gold = 0, ticket = 0, win = 0;
};

// A missing or non-integer amount counts as 0, so a claim above 0 cannot match it.
long long Amount(const Json::Value& reward, const char* key)
{
    return reward.isObject() && reward[key].isIntegral() ? reward[key].asInt64() : 0;
}

// Every amount claimed is that of the reward (or 0); a gift is one of its items.
bool Holds(const Json::Value& reward, const Claim& c)
{
    // A claimed 0 fits whatever the reward holds. Against a reward of 100 chips and 2 likes, a
    // claim of 100 chips and 0 likes passes, while 50 chips does not.
    auto part = [&reward](long long claimed, const char* key) { return claimed == 0 || claimed == Amount(reward, key); };
    if (!part(c.like, "like") || !part(c.chip, "chip") || !part(c.gold, "gold") || !part(c.ticket, "ticket"))
        return false;
    if (c.gift == 0)
        return true;
    for (const Json::Value& id : reward["gift"])
        if (id.isIntegral() && id.asInt64() == c.gift)
            return true;
    return false;
}

// Both ends of a level range are included and the first matching row wins. With rows 1 to 10 and
// 11 to 20, level 10 takes the first; a level outside all rows gives null.
const Json::Value* Row(const Json::Value& game, int level)
{
    for (const Json::Value& setting : game["setting"])
        if (setting["min_lvl"].asInt() <= level && level <= setting["max_lvl"].asInt())
            return &setting;
    return nullptr;
}

} // namespace

void AnswerMiniGameClaims(GameApi& api, GameWorld& world)
{
    api.addAction("game", "claim_mini_reward", [&world](GameApiCall& call) {
        GameApiPlayer& p = *call.player();
        const std::string id = std::to_string(call.fieldInt64("mgame_id", -1));
        const Json::Value& game = world.catalogue()["minigames"][id];
        if (!game.isObject())
        {
            call.fail(eUNKNOWN_GAME, "unknown mini-game");
            return;
        }
        if (call.fieldInt64("level", -1) != p.level)
        {
            call.fail(eLEVEL_MISMATCH, "level does not match");
            return;
        }
        const Json::Value* row = Row(game, p.level);
        if (!row)
        {
            call.fail(eNO_ROW, "no mini-game at this level");
            return;
        }
        const long long cost = game["ticket"].asInt64();
        // The default of -1 keeps a missing field from passing as 0, so even a game that costs
        // nothing needs use_ticket sent as 0.
        if (call.fieldInt64("use_ticket", -1) != cost)
        {
            call.fail(eWRONG_COST, "wrong ticket cost");
            return;
        }
        if (p.tickets < cost)
        {
            call.fail(eNOT_ENOUGH_TICKETS, "not enough tickets");
            return;
        }
        // A field left out becomes -1 and is refused below, so the client has to send all six,
        // zeros included.
        Claim c;
        c.like = call.fieldInt64("like", -1);
        c.gift = call.fieldInt64("gift", -1);
        c.chip = call.fieldInt64("chip", -1);
        c.gold = call.fieldInt64("gold", -1);
        c.ticket = call.fieldInt64("ticket", -1);
        c.win = call.fieldInt64("win", -1);
        // A lost play must claim nothing, and win itself may only be 0 or 1.
        const bool nothing = c.like == 0 && c.gift == 0 && c.chip == 0 && c.gold == 0 && c.ticket == 0;
        if (c.like < 0 || c.gift < 0 || c.chip < 0 || c.gold < 0 || c.ticket < 0 || (c.win != 0 && c.win != 1) ||
            (c.win == 0 && !nothing))
        {
            call.fail(eBAD_AMOUNTS, "bad amounts");
            return;
        }
        if (c.win == 1)
        {
            const Json::Value& rewards = (*row)["rewards"];
            bool held = false;
            // Here the chips must equal the first reward's exactly, so unlike in Holds a claimed 0
            // does not fit a reward that has chips.
            if (id == std::to_string(kGoldenGoal))
                held = rewards.size() > 0 && c.like == 0 && c.gift == 0 && c.gold == 0 && c.ticket == 0 &&
                       c.chip == Amount(rewards[0], "chip");
            else
                for (const Json::Value& reward : rewards)
                    held = held || Holds(reward, c);
            // One reward must cover the whole claim; amounts taken from two different rewards do
            // not add up to a valid one.
            if (!held)
            {
                call.fail(eNOT_A_REWARD, "reward not in the mini-game");
                return;
            }
        }
        // Nothing refuses from here on, and a lost play gets here too and pays its cost. With 5
        // tickets, a cost of 2 and 3 tickets won, the player ends with 6.
        p.tickets -= static_cast<int>(cost);
        p.tickets += static_cast<int>(c.ticket);
        p.chips = TableRules::ChipsPlus(p.chips, c.chip);
        p.gold = TableRules::ChipsPlus(p.gold, c.gold);
        GameWorld::Social& s = world.social(p.pid);
        s.like += static_cast<int>(c.like);
        if (c.gift > 0)
        {
            // fromPid is left unset because no player sent this gift.
            GameWorld::Gift g;
            g.pgid = world.nextGiftId();
            g.iid = static_cast<int>(c.gift);
            s.gifts.push_back(g);
        }
    });
}

} // namespace testserver
