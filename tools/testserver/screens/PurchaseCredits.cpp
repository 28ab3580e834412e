/*
 * Registers a callback that pays a credited product out to the account its token belongs to. The
 * account changes under the world's mutex, and for chips the table's balance follows afterwards.
 */
#include "testserver/screens/PurchaseCredits.h"
#include "testserver/TableRules.h"

#include "testserver/GameApi.h"
#include "testserver/Payment.h"
#include "testserver/TableEmulator.h"

#include <json/value.h>

#include <algorithm>
#include <limits>
#include <mutex>

namespace testserver {

namespace {
// Pack kinds as the product list names them.
const int kChipPack = 0;
const int kGoldPack = 1;
const int kTicketPack = 2;
} // namespace

void InstallPurchaseCredits(Payment& payment, GameApi& api, TableEmulator* tables)
{
    GameApi* a = &api;
    // The callback keeps both pointers, so api and tables must outlive its use by payment.
    payment.onCredit([a, tables](const std::string& token, const Json::Value& product) {
        if (!product.isObject())
            return;
        // The pack's own amount of its kind ("amount": {"gold", "chip", "ticket"}).
        const int type = product["type"].asInt();
        const Json::Value& amounts = product["amount"];
        const char* member = type == kChipPack   ? "chip"
                             : type == kGoldPack   ? "gold"
                             : type == kTicketPack ? "ticket"
                                                   : "";
        const long long amount = amounts.isObject() && amounts[member].isIntegral() ? amounts[member].asInt64() : 0;
        // Stays 0 unless chips were credited, and carries the buyer's pid out of the locked block.
        long long chipsPid = 0;
        {
            std::lock_guard<std::recursive_mutex> lock(a->world().mutex());
            GameApiPlayer* buyer = a->world().findByToken(token);
            if (!buyer || amount <= 0)
                return;
            // Tickets are held in an int, so their sum is made in long long and capped at the
            // largest int.
            if (type == kChipPack)
            {
                buyer->chips = TableRules::ChipsPlus(buyer->chips, amount);
                chipsPid = buyer->pid;
            }
            else if (type == kGoldPack)
                buyer->gold = TableRules::ChipsPlus(buyer->gold, amount);
            else if (type == kTicketPack)
                buyer->tickets = static_cast<int>(
                    std::min<long long>(std::numeric_limits<int>::max(), buyer->tickets + amount));
        }
        // Done once the world's mutex is released, so this callback does not hold it while calling
        // into the tables.
        if (tables && chipsPid != 0 && tables->HasPlayer(chipsPid))
            tables->AdjustChips(chipsPid, amount);
    });
}

} // namespace testserver
