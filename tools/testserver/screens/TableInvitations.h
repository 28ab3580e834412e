#pragma once
// Invitations to a table checked against the tables: only a player seated at a table invites
// others to it, and the invitation (and its push) carries that table's room and mode.

namespace testserver {

class GameApi;
class GameWorld;
class TableEmulator;

// Wraps the world's "game"/"invite_game"; install after the world and the table.
void InstallTableInvitations(GameApi& api, GameWorld& world, TableEmulator& emulator);

} // namespace testserver
