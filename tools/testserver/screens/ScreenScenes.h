#pragma once
// Set-ups of the server for screens a fresh account does not reach on its own: one more friend
// request, an account to switch to, a level about to be gained, a hand dealt a pair or an ace
// up, a friend at a table inviting the player. Each takes the world's lock itself.
#include <string>
#include <vector>

namespace testserver {

class GameApi;
class GameWorld;
class TableEmulator;

// A new account called name asks toPid to be its friend; its pid.
long long AddFriendRequest(GameApi& api, GameWorld& world, long long toPid, const std::string& name);

// A new account called name that signs in with its pid (its friend code) and the passcode; its pid.
long long AddPasscodeAccount(GameApi& api, const std::string& name, const std::string& passcode);

// The player's experience one short of the given level, so the next hand's claim reaches it;
// false when the table does not know the player or the level is not above the current one.
bool SetExpShortOfLevel(TableEmulator& tables, long long pid, int level);

// The player's next hand at his table (the next deal in which he has a stake; the others who bet
// in it are dealt 18): "split" a pair of eights and "aces" a pair of aces, against the dealer's 17;
// "insurance" 19 against an ace up without a natural; "dealer-natural-19" and
// "dealer-natural-17" that holding against the dealer's natural; "lose" 17 against the dealer's 20.
// A deal planned before it is dealt gives way to it; the cards its hand does not draw go with the
// hand. own and up, when given, get the player's two cards and the dealer's up card. False when the
// player sits at no table or the kind is none of these.
bool ScriptNextDeal(TableEmulator& tables, long long pid, const std::string& kind, std::string& error,
                    std::vector<int>* own = nullptr, int* up = nullptr);

// The table's bots at the player's table hold their next move until BotsGo lets them make it (or
// their turn's time is up), so the seats before the player are still to act however long the
// player's screen takes; false when the player sits at no table.
bool BotsHold(TableEmulator& tables, long long pid, std::string& error);
// The bot holding its move at the player's table makes it now; false when the player sits at no
// table. held tells whether a bot held one.
bool BotsGo(TableEmulator& tables, long long pid, bool& held, std::string& error);

// The account holds that many mini-game tickets; false when there is no such account.
bool SetTickets(GameApi& api, long long pid, int tickets);

// pid sits down at a table of the room, seated through the game API's get_table and join_game as a
// client is (without a bet it sits the hands out); its table id, 0 with a reason when refused.
long long SeatAtTable(GameApi& api, long long pid, long long roomId, std::string& error);

// fromPid sits down at a table of the room (as SeatAtTable) and invites toPid through
// "game"/"invite_game"; the push message the invitee's device gets is returned in push. False with
// a reason when a step is refused.
bool InviteFromTable(GameApi& api, GameWorld& world, long long fromPid, long long toPid, long long roomId,
                     std::string& push, std::string& error);

} // namespace testserver
