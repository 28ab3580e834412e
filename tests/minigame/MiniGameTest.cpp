/*
 * Runs the mini game tests against a client and a test server that must agree: games, level and
 * tickets are written to both sides, because the server checks each claim against its own rows. A
 * test sets its games first, opens a popup, taps by tag and then reads back what the server has
 * seen. SetUp puts in a fixed clock and a scripted random source and saves the server's games;
 * TearDown puts the games and the random source back. The waits come in two sorts, those that run
 * frames and one that leaves the animation standing, and timed tests depend on the difference.
 */
#include "minigame/MiniGameTest.h"

#include "QVTemplate/controller/CBaseController.h"
#include "QVTemplate/iap/CIAPManager.h"
#include "QVTemplate/manager/CPlayerManager.h"
#include "QVTemplate/task/CAbstractTask.h"
#include "QVTemplate/task/dispatch/GLDispatcher.h"
#include "QVTemplate/storage/store/CStaticDataProcessor.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/minigame/CMiniGamePopupAbstract.h"
#include "QVTemplate/utils/CWallClock.h"
#include "engine/base/Director.h"
#include "engine/nodes/Layer.h"
#include "engine/ui/Label.h"

#include <json/json.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <memory>
#include <sstream>

namespace minigametest {

using namespace QVTemplate;

// Lives as long as the suite: made after the base suite is up and deleted before it goes down.
screentest::PaymentPeer* MiniGameTest::s_paymentPeer = nullptr;

namespace {

Json::Value Parse(const std::string& text)
{
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value value;
    std::string errors;
    reader->parse(text.data(), text.data() + text.size(), &value, &errors);
    return value;
}

} // namespace

void MiniGameTest::SetUpTestSuite()
{
    PopupTest::SetUpTestSuite();
    s_paymentPeer = new screentest::PaymentPeer();
}

void MiniGameTest::TearDownTestSuite()
{
    delete s_paymentPeer;
    s_paymentPeer = nullptr;
    PopupTest::TearDownTestSuite();
}

void MiniGameTest::SetUp()
{
    PopupTest::SetUp();
    billing.Reset();
    billing.Act("forget");
    screentest::SignInShop(pid);
    SetUpsell({});
    SetWallClock(kNow);
    // Numbers now come from the values a test lists. Tests over many draws replace this source
    // with nullptr.
    utils::CRandomSource::Set(&random);
    SetPlayer(5, 10);
    ForgetClaims();
    std::lock_guard<std::recursive_mutex> lock(s_api->world().mutex());
    // A copy, since SetGames overwrites this entry. The server's world is touched only under its
    // mutex.
    serverGames = s_world->catalogue()["minigames"];
}

void MiniGameTest::TearDown()
{
    // Claims still on their way reach the server before the next test counts its own.
    Barrier();
    CloseAll();
    Frames(2);
    // The source points at the fixture's own object, so it is taken out before the fixture goes.
    // The popups are closed by then and draw no more.
    utils::CRandomSource::Set(nullptr);
    EXPECT_TRUE(billing.AwaitIdle());
    {
        std::lock_guard<std::recursive_mutex> lock(s_api->world().mutex());
        // Without this the next SetUp would save this test's rows as if they were the server's
        // own.
        s_world->catalogue()["minigames"] = serverGames;
    }
    PopupTest::TearDown();
}

// Keeps each list in two forms: processed, as the client plays it, and as JSON, which SetGames
// hands to the server unchanged.
storage::CMiniGame MiniGameTest::Row(storage::CMiniGame::EMiniGameId id, int ticket, const std::string& rewards,
                                     const std::string& cells, int minLevel, int maxLevel)
{
    storage::CMiniGame game;
    game.SetMiniGameId(id);
    game.SetTicket(ticket);
    game.SetMinLevel(minLevel);
    game.SetMaxLevel(maxLevel);
    Json::Value r = Parse(rewards), c = Parse(cells);
    game.ProcessRewards(r);
    game.ProcessCells(c);
    game.SetJRewards(r);
    game.SetJCells(c);
    return game;
}

// Gives the same games to the client's static data and to the server's catalogue. If only one side
// had them, a claim the client works out would not match the server's row.
void MiniGameTest::SetGames(const std::vector<storage::CMiniGame>& games)
{
    SetStaticData({}, games);
    {
        Json::Value server(Json::objectValue);
        for (const storage::CMiniGame& game : games)
        {
            Json::Value& entry = server[std::to_string(static_cast<int>(game.GetMiniGameId()))];
            // Rows with one id share an entry: the first sets the ticket price and the cell list,
            // and each adds a setting with its levels and rewards. Two rows of game 1 for
            // different levels become one entry "1" with two settings.
            if (!entry.isMember("ticket"))
            {
                entry["ticket"] = game.GetTicket();
                entry["list"] = game.GetJCells();
            }
            Json::Value setting(Json::objectValue);
            setting["min_lvl"] = game.GetMinLevel();
            setting["max_lvl"] = game.GetMaxLevel();
            setting["rewards"] = game.GetJRewards();
            entry["setting"].append(setting);
        }
        std::lock_guard<std::recursive_mutex> lock(s_api->world().mutex());
        s_world->catalogue()["minigames"] = server;
    }
    // The items the gift rewards name.
    storage::CStaticDataProcessor::ListPtr<storage::CItem> items(new std::vector<Poco::SharedPtr<storage::CItem>>);
    const std::pair<int, const char*> names[] = {{1, "Rose"}, {3, "Cigar"}, {4, "Golden Cup"}, {5, "Champagne"}};
    for (const auto& n : names)
    {
        Poco::SharedPtr<storage::CItem> item(new storage::CItem);
        item->SetIid(n.first);
        item->SetName(n.second);
        items->push_back(item);
    }
    // A failed assertion leaves only this helper, and the test that called it runs on.
    ASSERT_EQ(s_core->GetStaticDataProcessor()->InsertItemList(items), 0);
}

// The way back from SetGames: each setting of a game becomes a row of its own, carrying the game's
// ticket price and cells. The lists go through text because Row parses text.
void MiniGameTest::UseServerGames()
{
    std::vector<storage::CMiniGame> games;
    std::lock_guard<std::recursive_mutex> lock(s_api->world().mutex());
    const Json::Value& all = s_world->catalogue()["minigames"];
    for (const std::string& id : all.getMemberNames())
    {
        const Json::Value& game = all[id];
        for (const Json::Value& setting : game["setting"])
            games.push_back(Row(static_cast<storage::CMiniGame::EMiniGameId>(std::stoi(id)), game["ticket"].asInt(),
                                setting["rewards"].toStyledString(), game["list"].toStyledString(),
                                setting["min_lvl"].asInt(), setting["max_lvl"].asInt()));
    }
    // Called with the mutex still held, which works because it is recursive. SetGames replaces the
    // catalogue that "all" refers to, so the rows have to be complete by now.
    SetGames(games);
}

// Level and tickets are set on both sides, as the client sends its level with each claim and the
// server keeps its own count of tickets.
void MiniGameTest::SetPlayer(int level, int tickets)
{
    User()->SetLvl(level);
    User()->SetTicket(tickets);
    std::lock_guard<std::recursive_mutex> lock(s_api->world().mutex());
    testserver::GameApiPlayer* p = s_api->world().findByPid(pid);
    ASSERT_NE(p, nullptr);
    p->level = level;
    p->tickets = tickets;
}

// Needs the signed-in player to exist on the server, which SetPlayer asserts during SetUp.
int MiniGameTest::ServerTickets()
{
    std::lock_guard<std::recursive_mutex> lock(s_api->world().mutex());
    return s_api->world().findByPid(pid)->tickets;
}

void MiniGameTest::SetUpsell(const std::vector<std::string>& ids)
{
    s_core->GetIAPManager()->UpdateIAPUpsellList(controller::CMiniGamePopupControllerAbstract::kTicketUpsellType,
                                                  new std::vector<std::string>(ids));
}

// False when no node has the tag or the tap is not taken. One frame runs after a tap, so a spin or
// scratch has already begun when this returns.
bool MiniGameTest::TapTag(int tag)
{
    engine::Node* node = Tagged(tag);
    if (!node || !Tap(node))
        return false;
    Frames(1);
    return true;
}

std::vector<std::map<std::string, std::string>> MiniGameTest::Claims() const
{
    std::vector<std::map<std::string, std::string>> claims;
    for (const testserver::GameApi::Seen& seen : s_api->seen())
        if (seen.command == "game/claim_mini_reward")
            claims.push_back(seen.fields);
    // The server's record keeps growing, so the claims from before the last ForgetClaims are cut
    // off the front. The minimum keeps the cut inside the list.
    claims.erase(claims.begin(), claims.begin() + static_cast<long>(std::min(claimsBefore, claims.size())));
    return claims;
}

// Satisfied by more claims than asked for; to prove there was no extra one, call Barrier and
// compare the exact size.
bool MiniGameTest::AwaitClaims(size_t count) const
{
    return Pump([&] { return Claims().size() >= count; });
}

// Hands out the waiting tasks one at a time instead of pumping frames, so the answer is handled
// while the animation stands still and a following Advance measures from the tap. Gives up after
// 15 seconds.
bool MiniGameTest::AwaitClaimAnswer(const controller::CMiniGamePopupControllerAbstract* game)
{
    task::GLDispatcher* dispatcher = task::GLDispatcher::sharedGLDispatcher();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (game->IsClaimPending())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        if (dispatcher->GetPendingCount() > 0)
            dispatcher->DispatchATask(task::GLDispatcher::kTickInterval);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

namespace {

class CountingController : public controller::CBaseController
{
public:
    void OnServerCompleted(int, int, Poco::AutoPtr<server::CQVServerCommunicator>,
                           Poco::AutoPtr<server::CQVServerData>) override
    {
        ++replies;
    }
    int replies = 0;
};

} // namespace

// Sends a harmless request of its own and waits for the reply. Claims sent earlier have reached
// the server by then, so a count taken afterwards can show that none was sent.
void MiniGameTest::Barrier()
{
    Poco::AutoPtr<CountingController> probe = new CountingController();
    s_core->GetPlayerManager()->GetUserVIPData(task::CAbstractTask::GenerateTaskId(), probe.get());
    EXPECT_TRUE(Pump([&] { return probe->replies == 1; }));
}

// Values in a fixed order with a space between: "1 5 2 0 0 0 0 3 1" is game 1 at level 5 for two
// tickets, won, claiming 3 tickets. A field the client left out reads "?", which keeps it apart
// from a sent 0.
std::string MiniGameTest::ClaimText(const std::map<std::string, std::string>& fields)
{
    std::string text;
    for (const char* name : {"mgame_id", "level", "use_ticket", "like", "gift", "chip", "gold", "ticket", "win"})
    {
        auto found = fields.find(name);
        text += (text.empty() ? "" : " ") + (found == fields.end() ? std::string("?") : found->second);
    }
    return text;
}

// Reads what the player sees, not the results behind it: "?" stands for a missing label and "-"
// for a hidden one.
std::string MiniGameTest::Amounts(ui::CMiniGamePopupAbstract* view, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
    {
        auto* label = dynamic_cast<engine::Label*>(view->RewardNode(2001 + i));
        text += (i ? "," : "") + (!label ? std::string("?") : label->isVisible() ? label->getString() : std::string("-"));
    }
    return text;
}

// Reads the results themselves, with "_" for an empty slot and "*" for the winner, so chips 100
// that won is "1:100*".
std::string MiniGameTest::Slots(const controller::CMiniGamePopupControllerAbstract::CResultListPtr& results)
{
    std::string text;
    for (size_t i = 0; i < results->size(); ++i)
    {
        const Poco::SharedPtr<storage::CMiniGameResult>& r = (*results)[i];
        text += i ? "," : "";
        if (r.isNull())
            text += "_";
        else
            text += std::to_string(static_cast<int>(r->GetCellType())) + ":" + std::to_string(r->GetAmount()) +
                    (r->GetIsWin() ? "*" : "");
    }
    return text;
}

} // namespace minigametest
