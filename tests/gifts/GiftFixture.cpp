/*
 * Puts the client and the test server into the same known state before each gift test and gives
 * the tests ways to read and change both sides. SetUp signs in, adds the test gifts to the
 * server's catalogue, loads the client's static store from it and then sets equal balances. The
 * ledger and account helpers work directly on the server's world under its mutex, because the
 * server may be answering requests meanwhile. The popup helpers work on the running scene and
 * advance frames so that presses and closings take effect.
 */
#include "GiftFixture.h"

#include "corelocator/LocatorSupport.h"
#include "support/SeenRequests.h"

#include "QVTemplate/manager/CAccountManager.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoUserInfo.h"
#include "QVTemplate/ui/CGenericPopup.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/base/layer/CPopupLayer.h"
#include "QVTemplate/ui/base/menu/CMenuItemImage.h"
#include "app/Config.h"
#include "engine/nodes/NodeFinder.h"

#include <mutex>

namespace gifttest
{

namespace
{

// A price of zero is written as JSON null, not as 0, so a gift can lack one price or both. Star,
// with 0 chips and 50 gold, gets a null chip_price and a gold_price of 50; Ghost gets two nulls.
Json::Value Item(int iid, const std::string& name, long long chips, long long gold, int dur)
{
    Json::Value item(Json::objectValue);
    item["iid"] = iid;
    item["type"] = 1;
    item["name"] = name;
    item["chip_price"] = chips > 0 ? Json::Value(static_cast<Json::Int64>(chips)) : Json::Value();
    item["gold_price"] = gold > 0 ? Json::Value(static_cast<Json::Int64>(gold)) : Json::Value();
    item["dur"] = dur;
    item["ani_mode"] = 1;
    return item;
}

// An entry carries just the item's id; name and price stay in the item list. That is what lets a
// category name an item that does not exist, as kMissing does.
Json::Value Category(int id, const std::string& name, const std::vector<int>& items)
{
    Json::Value cate(Json::objectValue);
    cate["cate_id"] = id;
    cate["cate_name"] = name;
    Json::Value list(Json::arrayValue);
    for (int iid : items)
    {
        Json::Value entry(Json::objectValue);
        entry["iid"] = iid;
        entry["ani"] = 0;
        list.append(entry);
    }
    cate["list"] = list;
    return cate;
}

// Once per server (each suite has its own).
void PrepareCatalogue(testserver::GameApi& api, testserver::GameWorld& world)
{
    std::lock_guard<std::recursive_mutex> lock(api.world().mutex());
    Json::Value& c = world.catalogue();
    // Teddy's presence marks a catalogue that is already prepared. SetUp runs for every test, and
    // without this check the items would be appended again each time.
    for (const Json::Value& item : c["item_list"])
        if (item["iid"].asInt() == kTeddy)
            return;
    c["item_list"].append(Item(kTeddy, "Teddy", 1000, 0, 60));
    c["item_list"].append(Item(kStar, "Star", 0, 50, 120));
    c["item_list"].append(Item(kGhost, "Ghost", 0, 0, 30));
    c["item_list"].append(Item(kCrown, "Crown", 25000, 0, 7200));
    c["item_list"].append(Item(kRuby, "Ruby", 0, 1500, 90));
    c["item_list"].append(Item(kLantern, "Lantern", 5000, 0, 60));
    Json::Value shop(Json::arrayValue);
    shop.append(Category(200, "Popular", {1, 2, kTeddy}));
    shop.append(Category(1, "Treats", {2, 5}));
    shop.append(Category(2, "Emotes", {1, 3, 4, kTeddy}));
    shop.append(Category(3, "Pets", {kMissing}));
    shop.append(Category(4, "Chips", {kCrown}));
    shop.append(Category(5, "Gold", {kRuby, kStar}));
    // The shop list is replaced as a whole while the item list was extended, so the world's own
    // gifts keep their entries. Ghost and Lantern are in no category.
    c["shop_item_list"] = shop;
}

} // namespace

void GiftTest::SetUp()
{
    ScreenTest::SetUp();
    pid = SignIn();
    PrepareCatalogue(*s_api, *s_world);
    // The store is filled after the catalogue is prepared, or the client would not know the added
    // gifts.
    ASSERT_EQ(locatortest::FillStaticStore(*s_core->GetStaticDataProcessor(),
                                           locatortest::FetchStaticData(Config::s_strApiHost)),
              0);
    user = new QVTemplate::storage::CUser();
    user->SetPid(pid);
    user->SetName("Myself");
    user->SetVip(1);
    s_core->GetAccountManager()->SetCurrentUser(user);
    // Needs the current user set just above, since it updates that record.
    SetBalance(10000, 100);
    SetFrozenChips(0);
    // Comes last, so that the requests of signing in and loading are not counted by a test.
    s_api->clearSeen();
}

void GiftTest::TearDown()
{
    CloseAll();
    SetFrozenChips(0);
    ScreenTest::TearDown();
}

void GiftTest::SetBalance(long long chips, long long gold)
{
    // A new record, as a reply hands one over: workers may be reading the current one now.
    s_core->GetAccountManager()->UpdateCurrentUser(
        [&](QVTemplate::storage::CUser& next)
        {
            next.SetChip(chips);
            next.SetGold(gold);
        });
    // The update put a new record in place, so the member is read again; the old pointer would go
    // on showing the old balance.
    user = s_core->GetAccountManager()->GetCurrentUser();
    std::lock_guard<std::recursive_mutex> lock(s_api->world().mutex());
    testserver::GameApiPlayer* p = s_api->world().findByPid(pid);
    ASSERT_NE(p, nullptr);
    p->chips = chips;
    p->gold = gold;
}

void GiftTest::SetFrozenChips(long long chips)
{
    s_core->GetAccountManager()->SetFrozenChipAmt(chips);
}

// The player must exist on the server, as the lookup result is used without a check.
long long GiftTest::ServerChips(long long who)
{
    std::lock_guard<std::recursive_mutex> lock(s_api->world().mutex());
    return s_api->world().findByPid(who)->chips;
}

long long GiftTest::ServerGold(long long who)
{
    std::lock_guard<std::recursive_mutex> lock(s_api->world().mutex());
    return s_api->world().findByPid(who)->gold;
}

std::vector<int> GiftTest::Waiting(long long who)
{
    std::lock_guard<std::recursive_mutex> lock(s_api->world().mutex());
    std::vector<int> out;
    for (const auto& gift : s_world->social(who).gifts)
        out.push_back(gift.iid);
    return out;
}

// Replaces whatever was waiting, so an empty item list empties the ledger. Each gift gets a fresh
// ledger id, all share one duration, and the sender is one of the world's own players.
void GiftTest::SetWaiting(long long who, const std::vector<int>& itemIds, int duration)
{
    std::lock_guard<std::recursive_mutex> lock(s_api->world().mutex());
    auto& gifts = s_world->social(who).gifts;
    gifts.clear();
    for (int iid : itemIds)
    {
        testserver::GameWorld::Gift gift;
        gift.pgid = s_world->nextGiftId();
        gift.fromPid = s_world->npc(0);
        gift.iid = iid;
        gift.dur = duration;
        gifts.push_back(gift);
    }
}

long long GiftTest::NewPlayer(const std::string& name)
{
    std::lock_guard<std::recursive_mutex> lock(s_api->world().mutex());
    // The counter lives across tests, so the device names go on as gift-friend-1, gift-friend-2
    // and a later test does not reuse one.
    static int s_device = 0;
    testserver::GameApiPlayer& p = s_api->world().registerGuest("gift-friend-" + std::to_string(++s_device));
    p.name = name;
    return p.pid;
}

int GiftTest::Sent(const std::string& command)
{
    return seenrequests::CountCommand(s_api->seen(), command);
}

std::vector<std::map<std::string, std::string>> GiftTest::SentFields(const std::string& command)
{
    std::vector<std::map<std::string, std::string>> out;
    for (const auto& seen : s_api->seen())
        if (seen.command == command)
            out.push_back(seen.fields);
    return out;
}

std::vector<std::string> GiftTest::Messages()
{
    std::vector<std::string> out;
    // A popup without a label still adds an empty string, so the number of messages equals the
    // number of popups.
    for (auto* popup : engine::NodeFinder::allOf<QVTemplate::ui::CGenericPopup>(Running()))
        out.push_back(popup->GetMessageLabel() ? popup->GetMessageLabel()->getString() : "");
    return out;
}

bool GiftTest::PressOk(const std::string& message)
{
    for (auto* popup : engine::NodeFinder::allOf<QVTemplate::ui::CGenericPopup>(Running()))
        if (popup->GetMessageLabel() && popup->GetMessageLabel()->getString() == message && popup->GetOkButton())
        {
            // Passes the button with its own tag, as the popup's handler takes both.
            popup->OnButtonPressed(popup->GetOkButton(), static_cast<unsigned>(popup->GetOkButton()->getTag()));
            Advance(0.1);
            // Returns straight after the frames have run: the popup may be gone by then, and the
            // other pointers in the list may be stale.
            return true;
        }
    return false;
}

void GiftTest::CloseAll()
{
    // The list is searched again on each pass, because closing one popup can bring up the next in
    // the queue. The limit of 20 keeps a popup that reopens from hanging the test run.
    for (int guard = 0; guard < 20; ++guard)
    {
        auto open = engine::NodeFinder::allOf<QVTemplate::ui::CPopupLayer>(Running());
        if (open.empty())
            break;
        open.back()->Close();
        Advance(0.5);
    }
    // Loading overlays are counted, so one removal is needed for each one added.
    while (Scene() && Scene()->GetLoadingCount() > 0)
        Scene()->RemoveLoading();
}

int GiftTest::Overlays() const
{
    return Scene() ? Scene()->GetLoadingCount() : 0;
}

} // namespace gifttest
