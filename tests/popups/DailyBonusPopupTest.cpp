// The daily bonus popup's claim against the test server: a claim that goes through closes the
// popup and refreshes the header; a failed one keeps the popup for another try; the server pays
// what the popup shows for today.
#include "popups/PopupTest.h"

#include "QVTemplate/controller/CGenericPopupController.h"
#include "QVTemplate/controller/popup/CDailyBonusPopupControllerAbstract.h"
#include "QVTemplate/server/CQVServerCommunicator.h"
#include "QVTemplate/server/CQVServerData.h"
#include "QVTemplate/storage/model/popup/CGenericPopupInfo.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/popup/CDailyBonusCellLayerAbstract.h"
#include "QVTemplate/ui/popup/CDailyBonusPopupAbstract.h"
#include "testserver/GameWorld.h"
#include "app/Config.h"
#include "engine/media/SoundEngine.h"

using namespace QVTemplate;
using controller::CDailyBonusPopupControllerAbstract;
using testserver::GameApi;

namespace {

// One string serves both sides of these tests: it picks the claims out of what the server saw, and
// it aims the staged failures at the same request.
const char* const kClaim = "user/claim_daily_bonus";

// The world's state and the client's CUserBonus are set separately here, so a test has to keep the
// two in step by hand. The tests read a null GetPopup() as "the popup has closed".
class DailyBonusPopupTest : public popuptest::PopupTest
{
protected:
    void SetUp() override
    {
        PopupTest::SetUp();
        s_world->social(pid).dailyActive = true; // today's bonus not yet collected
    }
    // Puts the popup on screen for the second consecutive day with an empty plan, since the tests
    // using this look at the claim and not at the amounts. The returned AutoPtr holds a reference
    // to the controller, so GetPopup() can still be asked after the popup has gone.
    static Poco::AutoPtr<CDailyBonusPopupControllerAbstract> Show()
    {
        Poco::SharedPtr<storage::CUserBonus> bonus = new storage::CUserBonus();
        bonus->SetActive(true);
        bonus->SetConDay(2);
        Poco::AutoPtr<CDailyBonusPopupControllerAbstract> controller =
            new CDailyBonusPopupControllerAbstract(bonus, new std::vector<Poco::SharedPtr<storage::CBonus>>());
        Queue(controller.get());
        Settle();
        return controller;
    }
    // Counts sightings since the last clearSeen(), not distinct claims: a request the transport
    // sends twice counts twice.
    static int Claims()
    {
        int n = 0;
        for (const GameApi::Seen& s : s_api->seen())
            n += s.command == kClaim;
        return n;
    }
    // A message popup waiting behind the bonus popup in the queue.
    static void QueueMarker()
    {
        // The title is what the tests look for. While "next" is missing from MessageTitles() the
        // queue is still held, and once it appears the queue has moved on.
        Poco::AutoPtr<storage::CGenericPopupInfo> info = new storage::CGenericPopupInfo();
        info->SetTitle("next");
        Poco::AutoPtr<controller::CGenericPopupController> marker = new controller::CGenericPopupController();
        Queue(marker.get(), info.cast<storage::CBaseInfo>());
    }
};

} // namespace

TEST_F(DailyBonusPopupTest, AClaimThatGoesThroughClosesThePopupAndRefreshesTheHeader)
{
    Poco::AutoPtr<CDailyBonusPopupControllerAbstract> controller = Show();
    // Queued after the bonus popup, so it can show only when that one gives up its place.
    QueueMarker();
    ASSERT_NE(controller->GetPopup(), nullptr);
    EXPECT_TRUE(MessageTitles().empty()) << "the next popup waits";
    // Sounds made while the popup opened are dropped here, because the check after the tap
    // compares the whole list and one extra entry would fail it.
    engine::SoundEngine::getInstance()->clear();
    ASSERT_TRUE(TapNamed("ClaimBtn"));
    EXPECT_EQ(Effects(), std::vector<std::string>{popuptest::kButtonSound});
    EXPECT_EQ(Overlays(), 1) << "the overlay holds off further presses";
    // Closing is the sign that the reply was handled, so the counts below wait for it. Checked
    // earlier, the overlay would still be up.
    ASSERT_TRUE(Pump([&] { return controller->GetPopup() == nullptr; }));
    EXPECT_EQ(Claims(), 1);
    EXPECT_EQ(Overlays(), 0);
    EXPECT_EQ(scene->headerRefreshes, 1);
    Frames(2);
    EXPECT_EQ(MessageTitles(), std::vector<std::string>{"next"}) << "the queue moves on";
}

// Each case fails a claim and then repeats it on the same controller, which shows that a failure
// leaves nothing behind that blocks the next press.
TEST_F(DailyBonusPopupTest, AFailedClaimKeepsThePopupAndASecondPressSendsAgain)
{
    struct Case
    {
        const char* name;
        GameApi::Misbehaviour::Kind kind;
        int errCode;
        std::string title; // the shared error popup
    };
    const Case cases[] = {
        {"daily limit", GameApi::Misbehaviour::kFailure, 30000, "Daily Limit Reached"},
        {"connection dropped", GameApi::Misbehaviour::kDrop, 0, Config::s_strMsgPopupInternetErrTitle},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The server's record carries over between cases, so it is emptied before this one begins.
        s_api->clearSeen();
        // The previous case ended with a claim that went through, so the bonus is made collectable
        // again.
        s_world->social(pid).dailyActive = true;
        GameApi::Misbehaviour m;
        m.kind = c.kind;
        m.command = kClaim;
        m.errCode = c.errCode;
        m.errMsg = "Daily Limit Reached";
        m.times = -1; // retries of the transport included
        s_api->misbehave(m);
        Poco::AutoPtr<CDailyBonusPopupControllerAbstract> controller = Show();
        ASSERT_TRUE(TapNamed("ClaimBtn"));
        // Waits for the error message and not for the popup to close, as staying open is the
        // behaviour under test.
        ASSERT_TRUE(Pump([&] { return !MessageTitles().empty(); }));
        // With times at -1 the failure would never run out, so it has to be lifted before the
        // second press can succeed.
        s_api->clearMisbehaviour();
        EXPECT_EQ(MessageTitles(), std::vector<std::string>{c.title});
        EXPECT_NE(controller->GetPopup(), nullptr) << "the bonus popup stays for another try";
        EXPECT_EQ(Overlays(), 0);
        EXPECT_EQ(scene->headerRefreshes, 0);
        PopupsOf<ui::CGenericPopup>()[0]->Close();
        Frames(1);

        // The next press is a new request, and this one goes through.
        Settle();
        // The count is taken here and not assumed to be 1, since transport retries may have sent
        // the failed claim several times. If 3 were seen, the check below expects 4.
        const int claims = Claims();
        ASSERT_TRUE(TapNamed("ClaimBtn"));
        ASSERT_TRUE(Pump([&] { return controller->GetPopup() == nullptr; }));
        EXPECT_EQ(Claims(), claims + 1);
        EXPECT_EQ(scene->headerRefreshes, 1);
        // The counter lives on the scene, which both cases share, and the next case expects it to
        // start at 0.
        scene->headerRefreshes = 0;
        CloseAll();
    }
}

TEST_F(DailyBonusPopupTest, OnlyTheClaimButtonSendsAndOnlyTheClaimsReplyIsRead)
{
    Poco::AutoPtr<CDailyBonusPopupControllerAbstract> controller = Show();
    engine::SoundEngine::getInstance()->clear();
    engine::Node* dayCell = engine::Node::create();
    dayCell->setTag(3);
    // Two presses that must not send: a tag that is not the claim's, and then the claim's tag
    // without a sender. No sound and no overlay show that neither got through.
    controller->OnButtonPressed(dayCell, 3);
    controller->OnButtonPressed(nullptr, CDailyBonusPopupControllerAbstract::kClaimTag);
    EXPECT_TRUE(Effects().empty());
    EXPECT_EQ(Overlays(), 0);

    ASSERT_TRUE(TapNamed("ClaimBtn"));
    // A reply of another operation: ignored, the overlay stays.
    controller->OnServerCompleted(0, 27, nullptr, nullptr);
    EXPECT_EQ(Overlays(), 1);
    EXPECT_NE(controller->GetPopup(), nullptr);
    ASSERT_TRUE(Pump([&] { return controller->GetPopup() == nullptr; }));
    // Covers the whole test, so it also proves that the two direct presses above sent nothing.
    EXPECT_EQ(Claims(), 1);
    EXPECT_EQ(Overlays(), 0);
}

TEST_F(DailyBonusPopupTest, AClaimPaysWhatThePopupShowsForToday)
{
    // The world's own plan, on a chips day and on a gold day.
    Poco::SharedPtr<std::vector<Poco::SharedPtr<storage::CBonus>>> plan(new std::vector<Poco::SharedPtr<storage::CBonus>>());
    const Json::Value& table = s_world->catalogue()["base_daily_bonus_list"];
    // The catalogue is keyed by the strings "1" to "7". Filling in that order puts day d at index
    // d - 1, so day 5 is plan entry 4.
    for (int day = 1; day <= 7; ++day)
    {
        Poco::SharedPtr<storage::CBonus> b(new storage::CBonus());
        b->SetRwdType(table[std::to_string(day)]["rwd"].asInt());
        b->SetRwdQty(table[std::to_string(day)]["rwd_qty"].asInt());
        plan->push_back(b);
    }
    for (int today : {2, 5})
    {
        SCOPED_TRACE(today);
        // The server pays by its own day and the popup shows the bonus object's day, so both are
        // set to the same value.
        s_world->social(pid).conDay = today;
        s_world->social(pid).dailyActive = true;
        Poco::SharedPtr<storage::CUserBonus> bonus = new storage::CUserBonus();
        bonus->SetActive(true);
        bonus->SetConDay(today);
        Poco::AutoPtr<CDailyBonusPopupControllerAbstract> controller = new CDailyBonusPopupControllerAbstract(bonus, plan);
        Queue(controller.get());
        Settle();
        ASSERT_NE(controller->GetPopup(), nullptr);
        // A day's holder carries the day number as its tag, and the cell with the amount is the
        // holder's first child.
        engine::Node* holder = controller->GetPopup()->GetAllBonusLayer()->getChildByTag(today);
        ASSERT_NE(holder, nullptr);
        auto* cell = dynamic_cast<ui::CDailyBonusCellLayerAbstract*>(holder->getChildren().front());
        ASSERT_NE(cell, nullptr);
        const std::string shown = cell->GetPlanAmtLabel()->getString(); // "2000 Chips", "1 Gold"
        // A reference, so reading it after the claim gives the new balance. The starting chips and
        // gold are copied out next, because the differences below need the old values.
        const testserver::GameApiPlayer& account = *s_api->world().findByPid(pid);
        const long long chips = account.chips, gold = account.gold;
        ASSERT_TRUE(TapNamed("ClaimBtn"));
        ASSERT_TRUE(Pump([&] { return controller->GetPopup() == nullptr; }));
        // stoll reads the leading digits and stops at the first other character: "2000 Chips"
        // gives 2000. A label with a separator, such as "2,000 Chips", would give 2.
        const long long qty = std::stoll(shown);
        const bool inGold = shown.find(" Gold") != std::string::npos;
        // Both currencies are compared, so paying the right quantity in the wrong one fails too.
        EXPECT_EQ(account.chips - chips, inGold ? 0 : qty) << shown;
        EXPECT_EQ(account.gold - gold, inGold ? qty : 0) << shown;
        // The client's own user must match the server's account after the claim, not just have
        // grown by the right amount.
        EXPECT_EQ(User()->GetChip(), account.chips) << "the header shows the server's count";
        EXPECT_EQ(User()->GetGold(), account.gold);
        CloseAll();
    }
}
