#pragma once
namespace testserver {

class GameApi;
class GameWorld;
class TableEmulator;

// The gift ledger of the game world. "item/gift" charges the buyer the item's price times its
// receivers (chips when the item has a chip price, else gold; an item with neither is not for
// sale), refusing a short balance with "Insufficient Chip" or "Insufficient Gold", and puts one
// unused gift in each receiver's list ("user_gift_list"). "item/use_gift" takes the named gift
// out of the list of its player (the caller or the caller's virtual player).
// With a table emulator, a purchase made at a table also flies there (the table's "send_gift"),
// every receiver at the table gets "recv_gift" with the ledger's gift id, and a bot of the table
// uses its gift at once; a gift put into use shows on the player's seat (the table's "use_gift").
void InstallGiftAnswers(GameApi& api, GameWorld& world, TableEmulator* table = nullptr);

} // namespace testserver
