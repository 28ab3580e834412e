/*
 * Gives each usable blackjack room of the catalogue an emulator room, an open table and one seated
 * bot, and returns the ids of the tables that opened.
 */
#include "testserver/screens/BjRoomTables.h"

#include "testserver/TableEmulator.h"

#include <string>

namespace testserver {

namespace {
const int kDefaultActionTimeout = 10;
// With a minimum bet of 20 the bot sits down with 20 * 500 = 10000 chips.
const long long kBotChipsPerMinBet = 500;
} // namespace

std::vector<long long> OpenBjRoomTables(const Json::Value& catalogue, TableEmulator& emulator)
{
    std::vector<long long> tables;
    const Json::Value& rooms = catalogue["rooms"]["2"];
    if (!rooms.isArray())
        return tables;
    for (const Json::Value& room : rooms)
    {
        const long long rid = room["rid"].asInt64();
        const long long minBet = room["min_bet"].asInt64();
        // A missing number reads as 0, so an entry without a room id or a minimum bet is skipped
        // before the emulator hears of it.
        if (rid <= 0 || minBet <= 0)
            continue;
        const int timeout = room.isMember("action_timeout") ? room["action_timeout"].asInt() : kDefaultActionTimeout;
        emulator.AddRoom(rid, minBet, timeout);
        const long long table = emulator.OpenTable(rid);
        if (table <= 0)
            continue;
        emulator.AddBot(table, "Rosa", minBet * kBotChipsPerMinBet);
        tables.push_back(table);
    }
    return tables;
}

} // namespace testserver
