#pragma once
// The world follows the tables' seats: a player's "playing" names the table where the player
// sits (friends' lists show it and lead there), and only a player seated at a table invites
// others to it, the invitation and its push carrying that table's room and mode.

namespace testserver {

class GameApi;
class GameWorld;
class TableEmulator;

// Wraps the table module's join and leave commands and the world's "game"/"invite_game"; install
// after the world and the table module.
void InstallTableSeats(GameApi& api, GameWorld& world, TableEmulator& emulator);

} // namespace testserver
