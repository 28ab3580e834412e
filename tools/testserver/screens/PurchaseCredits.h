#pragma once
// A purchase the payment interface credits pays its pack out to the buyer's account: chips or
// gold, and the table's balance when the buyer is known to the tables.

namespace testserver {

class GameApi;
class Payment;
class TableEmulator;

void InstallPurchaseCredits(Payment& payment, GameApi& api, TableEmulator* tables);

} // namespace testserver
