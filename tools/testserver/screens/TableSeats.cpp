/*
 * Keeps the world's "playing" entry in step with the seats held by the table emulator, by wrapping
 * handlers already registered with the api. Join and leave commands run first and the seat is read
 * afterwards; an invitation is checked against the seat first and runs only if it matches. Actions
 * with no handler at install time are left unwrapped, so order of installation matters. The
 * wrappers keep pointers to the world and the emulator, so both must outlive them.
 */
#include "testserver/screens/TableSeats.h"

#include "testserver/GameApi.h"
#include "testserver/GameApiCall.h"
#include "testserver/GameWorld.h"
#include "testserver/TableEmulator.h"

#include <json/value.h>

namespace testserver {

namespace {

const int kErrInvitation = 13;
const int kBlackjack = 2;

// Where the player sits now, as the world's "playing" has it; null at no table.
Json::Value Playing(TableEmulator& tables, long long pid)
{
    long long tableId = 0, roomId = 0;
    int mode = 0;
    if (!tables.SeatedAt(pid, tableId, roomId, mode))
        return Json::Value();
    Json::Value playing(Json::objectValue);
    playing["gamble_id"] = kBlackjack;
    playing["room_id"] = static_cast<Json::Int64>(roomId);
    playing["table_id"] = static_cast<Json::Int64>(tableId);
    playing["table_mode"] = mode;
    return playing;
}

} // namespace

void InstallTableSeats(GameApi& api, GameWorld& world, TableEmulator& emulator)
{
    GameWorld* w = &world;
    TableEmulator* tables = &emulator;
    for (const char* action : {"join_game", "leave_game", "leave_after_game"})
    {
        // Fetched before the wrapper is registered under the same name, so the wrapper calls the
        // earlier handler and not itself.
        GameApi::ActionHandler inner = api.actionHandler("game", action);
        if (!inner)
            continue;
        api.addAction("game", action, [w, tables, inner](GameApiCall& call) {
            inner(call);
            // The seat is looked up again instead of being inferred from the command: a player
            // still seated after "leave_after_game" keeps the entry, and one without a seat gets
            // null.
            if (call.player())
                w->social(call.player()->pid).playing = Playing(*tables, call.player()->pid);
        });
    }

    GameApi::ActionHandler record = api.actionHandler("game", "invite_game");
    if (!record)
        return;
    api.addAction("game", "invite_game", [w, tables, record](GameApiCall& call) {
        const long long me = call.player()->pid;
        const Json::Value playing = Playing(*tables, me);
        // An invitation opens a private table to the invitee: only someone sitting there gives one.
        if (playing.isNull() || playing["table_id"].asInt64() != call.fieldInt64("table_id") ||
            playing["room_id"].asInt64() != call.fieldInt64("room_id") || call.fieldInt64("gamble_id") != kBlackjack)
        {
            // Someone seated at table 7 in room 3 who names table 7 in room 4 ends here, with
            // "playing" untouched and the wrapped handler not called.
            call.fail(kErrInvitation, "not at that table");
            return;
        }
        // Stored before the wrapped handler runs, so the room and mode it can read there come from
        // the seat, not from the request.
        w->social(me).playing = playing;
        record(call);
    });
}

} // namespace testserver
