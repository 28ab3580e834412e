#pragma once
// Mini-game popups over a running scene: the static rows they read, a replayable random source
// for their draws, the signed-in user as both the core and the test server hold it, and the
// claims the server saw.
#include "popups/PopupTest.h"
#include "support/ShopSupport.h"

#include "QVTemplate/controller/minigame/CMiniGamePopupControllerAbstract.h"
#include "QVTemplate/utils/CRandomSource.h"
#include "jvmharness/StandInScript.h"

#include <json/json.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

namespace minigametest {

// Hands out the scripted numbers in order (0 once they run out) and records the seeds.
class ScriptedRandom : public QVTemplate::utils::IRandomSource
{
public:
    void Seed(long seed) override { seeds.push_back(seed); }
    long Next() override
    {
        ++draws;
        if (values.empty())
            return 0;
        long v = values.front();
        values.pop_front();
        return v;
    }
    std::deque<long> values;
    std::vector<long> seeds;
    int draws = 0;
};

class MiniGameTest : public popuptest::PopupTest
{
protected:
    static constexpr long long kNow = 1800000000;

    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // A settings row from the JSON the static data holds ("r" chance, "chip", "gold", "ticket",
    // "like", "gift" ids; cells {"chip": n} or {"gold": n}).
    static QVTemplate::storage::CMiniGame Row(QVTemplate::storage::CMiniGame::EMiniGameId id, int ticket,
                                              const std::string& rewards, const std::string& cells = "[]",
                                              int minLevel = 1, int maxLevel = 99);
    // The rows as the static data holds them, and as the test server checks claims against (its
    // own rows come back after the test).
    static void SetGames(const std::vector<QVTemplate::storage::CMiniGame>& games);
    // The test server's own mini-game rows, as the start-up stores them.
    static void UseServerGames();
    // Level and tickets, on the client and on the server.
    void SetPlayer(int level, int tickets);
    int ServerTickets();
    static void SetUpsell(const std::vector<std::string>& ids);

    // Queued, shown and settled; draws come from `values`.
    template <class T> Poco::AutoPtr<T> Open(std::deque<long> values = {})
    {
        random.values = std::move(values);
        Poco::AutoPtr<T> controller = new T();
        Queue(controller.get());
        Settle();
        return controller;
    }
    // Taps the node of that tag in the popup and lets the frame run.
    static bool TapTag(int tag);
    // The fields of every claim_mini_reward the server saw in this test, oldest first.
    std::vector<std::map<std::string, std::string>> Claims() const;
    // Claims() starts from now.
    void ForgetClaims()
    {
        claimsBefore = 0;
        claimsBefore = Claims().size();
    }
    // Claims reach the server on a worker: waits until it has seen this many.
    bool AwaitClaims(size_t count) const;
    // Takes in the replies that come, the engine's clock standing, until the claim of the play on
    // screen has been answered: an end message that waits for it is up when its animation ends.
    static bool AwaitClaimAnswer(const QVTemplate::controller::CMiniGamePopupControllerAbstract* game);
    // Waits for the reply of a request sent after everything sent so far, so a claim wrongly
    // sent before it would have been seen.
    static void Barrier();
    static std::string ClaimText(const std::map<std::string, std::string>& fields);
    // The reward container's amount labels, "-" for a hidden one.
    static std::string Amounts(QVTemplate::ui::CMiniGamePopupAbstract* view, int count);
    // A result list as "type:amount" per slot, "_" for an empty slot, "*" marking a winner.
    static std::string Slots(const QVTemplate::controller::CMiniGamePopupControllerAbstract::CResultListPtr& results);

    ScriptedRandom random;
    size_t claimsBefore = 0;
    Json::Value serverGames; // the test server's rows before the test
    static screentest::PaymentPeer* s_paymentPeer;
    jvmharness::StandInScript billing{"org/qvframework/qvshop/googleplay/QVShopGooglePlayCpp2Java"};
};

} // namespace minigametest
