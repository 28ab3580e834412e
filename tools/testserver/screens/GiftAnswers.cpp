/*
 * Answers the purchase and the use of gifts, keeping the world's gift lists and the optional table
 * emulator in step. SendGift checks the item, the receivers and the balance before it charges,
 * then adds a gift to each receiver's list or has a table bot use it at once. UseGift later finds
 * such a gift by its pgid, removes it and shows it at the table. Both reply with a gtid, taken
 * from the table when it gives one and from the world's counter otherwise.
 */
#include "testserver/screens/GiftAnswers.h"
#include "testserver/TableRules.h"

#include "testserver/GameApi.h"
#include "testserver/GameWorld.h"
#include "testserver/TableEmulator.h"

#include <algorithm>
#include <vector>

namespace testserver {

namespace {

Json::Value Int64(long long v)
{
    return Json::Value(static_cast<Json::Int64>(v));
}

const Json::Value* FindItem(GameWorld& world, long long iid)
{
    for (const Json::Value& item : world.catalogue()["item_list"])
        if (item["iid"].isIntegral() && item["iid"].asInt64() == iid)
            return &item;
    return nullptr;
}

// A missing or non-integer price counts as 0, which SendGift takes as not sold in that currency.
long long Price(const Json::Value& item, const char* key)
{
    return item[key].isIntegral() ? item[key].asInt64() : 0;
}

void SendGift(GameApiCall& call, GameWorld& world, TableEmulator* table)
{
    GameApiPlayer* buyer = call.player();
    const Json::Value* item = FindItem(world, call.fieldInt64("iid", 0));
    if (!item)
    {
        call.fail(1, "Unknown item");
        return;
    }
    const Json::Value to = call.fieldJson("tpid");
    std::vector<long long> receivers;
    if (to.isArray())
        for (const Json::Value& pid : to)
            if (pid.isIntegral())
                receivers.push_back(pid.asInt64());
    // Entries that are not integers were left out above, so a size difference means a malformed
    // list: [5, "x"] gives 1 against 2 and the whole purchase is refused.
    if (receivers.empty() || receivers.size() != to.size())
    {
        call.fail(1, "No receiver");
        return;
    }
    // Every receiver is checked before any money moves, so one unknown pid refuses the purchase
    // for all. The table is asked too, because its bots need not be accounts of the world.
    for (long long pid : receivers)
        if (!call.world().findByPid(pid) && !(table && table->HasPlayer(pid)))
        {
            call.fail(1, "Unknown receiver");
            return;
        }
    // A pid listed twice counts twice: it is paid for twice and handled twice in the delivery
    // below.
    const long long count = static_cast<long long>(receivers.size());
    const long long chipPrice = Price(*item, "chip_price");
    const long long goldPrice = Price(*item, "gold_price");
    // A price for many receivers beyond what a balance holds is more than any balance.
    const long long chipCost = TableRules::ChipsTimes(chipPrice, count);
    const long long goldCost = TableRules::ChipsTimes(goldPrice, count);
    // The chip price comes first, and gold is charged only for an item without one. A chip price
    // of 50 for three receivers costs 150 chips.
    if (chipPrice > 0)
    {
        if (buyer->chips < chipCost)
        {
            call.fail(1, "Insufficient Chip");
            return;
        }
        buyer->chips -= chipCost;
        // The table keeps its own balance for a player, so the same amount is taken off there.
        if (table)
            table->AdjustChips(buyer->pid, -chipCost);
    }
    else if (goldPrice > 0)
    {
        if (buyer->gold < goldCost)
        {
            call.fail(1, "Insufficient Gold");
            return;
        }
        buyer->gold -= goldCost;
    }
    else
    {
        call.fail(1, "This gift is not for sale");
        return;
    }

    const int iid = item->get("iid", 0).asInt();
    const int dur = item->get("dur", 0).asInt();
    long long gtid = 0;
    if (table && call.has("table_id"))
        gtid = table->SendGiftAtTable(buyer->pid, receivers, iid, dur);
    for (long long pid : receivers)
    {
        GameWorld::Gift gift;
        // The id is drawn before the bot check, so a gift to a bot uses up an id that no list ever
        // shows.
        gift.pgid = world.nextGiftId();
        gift.fromPid = buyer->pid;
        gift.iid = iid;
        gift.dur = dur;
        if (table && table->IsTableBot(pid))
        {
            // The table's own players use what they get at once.
            table->UseGiftAtTable(pid, iid, dur);
            continue;
        }
        // The list entry and the table's message carry the same pgid, which is what lets the
        // receiver name this gift in a later use_gift.
        world.social(pid).gifts.push_back(gift);
        if (table && table->HasPlayer(pid))
            table->GiveGift(buyer->pid, pid, iid, dur, gift.pgid);
    }
    call.reply()["gtid"] = Int64(gtid > 0 ? gtid : call.world().nextId("gtid"));
}

void UseGift(GameApiCall& call, GameWorld& world, TableEmulator* table)
{
    GameApiPlayer* caller = call.player();
    const long long pid = call.fieldInt64("pid", caller->pid);
    // Without a table emulator nobody can act for another player, so only the caller's own gifts
    // can be used.
    if (pid != caller->pid && !(table && table->MayActFor(caller->pid, pid)))
    {
        call.fail(1, "Not your gift");
        return;
    }
    const long long pgid = call.fieldInt64("pgid", 0);
    std::vector<GameWorld::Gift>& gifts = world.social(pid).gifts;
    auto found = std::find_if(gifts.begin(), gifts.end(), [pgid](const GameWorld::Gift& g) { return g.pgid == pgid; });
    if (found == gifts.end())
    {
        call.fail(1, "Unknown gift");
        return;
    }
    // Copied before the erase, which invalidates the iterator while iid and dur are still needed.
    // Once erased, a second use of the same pgid is refused as unknown.
    const GameWorld::Gift gift = *found;
    gifts.erase(found);
    long long gtid = 0;
    if (table && call.has("table_id"))
        gtid = table->UseGiftAtTable(pid, gift.iid, gift.dur);
    call.reply()["gtid"] = Int64(gtid > 0 ? gtid : call.world().nextId("gtid"));
}

} // namespace

void InstallGiftAnswers(GameApi& api, GameWorld& world, TableEmulator* table)
{
    // The handlers keep a reference to world and the table pointer, so both must live as long as
    // api can call them.
    api.addAction("item", "gift", [&world, table](GameApiCall& call) { SendGift(call, world, table); });
    api.addAction("item", "use_gift", [&world, table](GameApiCall& call) { UseGift(call, world, table); });
}

} // namespace testserver
