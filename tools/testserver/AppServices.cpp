#include "testserver/AppServices.h"

#include "testserver/ChatServer.h"
#include "testserver/CrossSellService.h"
#include "testserver/GameApi.h"
#include "testserver/GameWorld.h"
#include "testserver/Module.h"
#include "testserver/Payment.h"
#include "testserver/TableModule.h"
#include "testserver/TestServer.h"
#include "testserver/TourSwitches.h"
#include "testserver/screens/GiftAnswers.h"
#include "testserver/screens/BjRoomTables.h"
#include "testserver/screens/PurchaseCredits.h"
#include "testserver/screens/TableSeats.h"

namespace testserver {

namespace {

// The game sells tickets too: a ticket book beside the chip and gold packs.
void AddTicketPack(Payment& payment)
{
    Json::Value list = payment.products(false);
    Json::Value pack(Json::objectValue);
    pack["ref_id"] = 301;
    pack["id"] = "bj.tickets";
    pack["name"] = "Ticket book";
    pack["price"] = "$1.99";
    pack["unit"] = "USD";
    pack["type"] = 2;
    pack["amount"]["gold"] = 0;
    pack["amount"]["chip"] = 0;
    pack["amount"]["ticket"] = 5;
    pack["new_amount"] = pack["amount"];
    pack["new_amount"]["ticket"] = 6;
    pack["tag"] = "";
    pack["desc"] = "Ticket book for the tables";
    pack["is_csm"] = 1;
    list.append(pack);
    payment.setProducts(false, list);
}

// The app lists the store's packs from the payment module's product list: the upsells name packs
// of that list (the world's own catalogue of products is not what the app is shown). Type 1, at
// start-up, the small chip pack; type 2, in the lobby, a gold pack beside the large chip pack.
void NameUpsellPacks(GameWorld& world, const Payment& payment)
{
    std::string gold, smallChips, largeChips;
    for (const Json::Value& product : payment.products(false))
    {
        const std::string id = product["id"].asString();
        if (product["type"].asInt() == 1 && gold.empty())
            gold = id;
        else if (product["type"].asInt() == 0)
            (smallChips.empty() ? smallChips : largeChips) = id;
    }
    auto pack = [](const std::string& id) {
        Json::Value v(Json::objectValue);
        v["pid"] = id;
        return v;
    };
    Json::Value& upsell = world.catalogue()["upsell"];
    upsell["1"] = Json::Value(Json::arrayValue);
    upsell["1"].append(pack(smallChips));
    upsell["2"] = Json::Value(Json::arrayValue);
    upsell["2"].append(pack(gold));
    upsell["2"].append(pack(largeChips.empty() ? smallChips : largeChips));
}

} // namespace

AppServices AppServices::Install(TestServer& server, TableClock& clock, const TableEmulator::Options& table)
{
    AppServices s;
    s.api = &server.install<GameApi>();
    s.world = &server.install<GameWorld>(*s.api);
    s.table = &server.install<TableModule>(*s.api, clock, table);
    GameWorld* world = s.world;
    s.table->SetSocialSource([world](long long pid, std::set<long long>& friends, std::set<long long>& tables) {
        const GameWorld::Social& social = world->social(pid);
        friends.insert(social.friends.begin(), social.friends.end());
        tables = world->invitedTables(pid);
    });
    InstallGiftAnswers(*s.api, *s.world, &s.table->emulator());
    InstallTableSeats(*s.api, *s.world, s.table->emulator());
    OpenBjRoomTables(s.world->catalogue(), s.table->emulator());
    // After the game API: it takes only the payment requests on the shared path.
    s.payment = &server.install<Payment>();
    AddTicketPack(*s.payment);
    InstallPurchaseCredits(*s.payment, *s.api, &s.table->emulator());
    NameUpsellPacks(*s.world, *s.payment);
    s.modules = {s.api->name(), "game-world", s.table->name(), s.payment->name()};
    for (const std::string& name : ModuleRegistry::names())
    {
        if (name == s.api->name())
            continue;
        Module& module = server.installModule(ModuleRegistry::create(name));
        if (auto* chat = dynamic_cast<ChatModule*>(&module))
            s.world->setChatPort(chat->chat().port());
        if (auto* crossSell = dynamic_cast<CrossSellService*>(&module))
        {
            crossSell->setList(CrossSellService::kMoreGamesPlace, CrossSellService::MoreGames());
            s.crossSell = crossSell;
        }
        s.modules.push_back(name);
    }
    // The main job's set-ups and faults, on the loopback route beside the ledger.
    const TourSwitches& switches = server.install<TourSwitches>(*s.api, *s.world, *s.table, s.crossSell, s.payment);
    s.modules.push_back(switches.name());
    return s;
}

} // namespace testserver
