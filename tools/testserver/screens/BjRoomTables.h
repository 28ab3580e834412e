#pragma once
// Emulator tables for the game's rooms, so the app can sit down without a test's set-up.
#include <json/value.h>

#include <vector>

namespace testserver {

class TableEmulator;

// For each blackjack room of the catalogue ("rooms" / "2"): the room on the emulator with its
// minimum bet and decision time, one open table, and one bot seated there. Returns the tables.
std::vector<long long> OpenBjRoomTables(const Json::Value& catalogue, TableEmulator& emulator);

} // namespace testserver
