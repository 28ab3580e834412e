#include "testserver/screens/TableInvitations.h"

#include "testserver/GameApi.h"
#include "testserver/GameApiCall.h"
#include "testserver/GameWorld.h"
#include "testserver/TableEmulator.h"

#include <json/value.h>

namespace testserver {

namespace {
const int kErrInvitation = 13;
const int kBlackjack = 2;
} // namespace

void InstallTableInvitations(GameApi& api, GameWorld& world, TableEmulator& emulator)
{
    GameApi::ActionHandler record = api.actionHandler("game", "invite_game");
    if (!record)
        return;
    GameWorld* w = &world;
    TableEmulator* tables = &emulator;
    api.addAction("game", "invite_game", [w, tables, record](GameApiCall& call) {
        const long long me = call.player()->pid;
        long long tableId = 0, roomId = 0;
        int mode = 0;
        // An invitation opens a private table to the invitee: only someone sitting there gives one.
        if (!tables->SeatedAt(me, tableId, roomId, mode) || tableId != call.fieldInt64("table_id") ||
            roomId != call.fieldInt64("room_id") || call.fieldInt64("gamble_id") != kBlackjack)
        {
            call.fail(kErrInvitation, "not at that table");
            return;
        }
        // The world learns where the inviter plays: friends see it and the push carries the mode.
        Json::Value playing(Json::objectValue);
        playing["gamble_id"] = kBlackjack;
        playing["room_id"] = static_cast<Json::Int64>(roomId);
        playing["table_id"] = static_cast<Json::Int64>(tableId);
        playing["table_mode"] = mode;
        w->social(me).playing = playing;
        record(call);
    });
}

} // namespace testserver
